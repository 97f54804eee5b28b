#include "app/dialogs/dialog_sound.h"

#include <utility>

namespace app {
namespace {

WavePlayer& InstalledPlayer() {
  static WavePlayer player;
  return player;
}

}  // namespace

bool sndPlaySound(const char* file, platform::UINT flags) {
  const WavePlayer& player = InstalledPlayer();
  return player ? player(file, flags) : false;
}

WavePlayer SetWavePlayer(WavePlayer player) {
  return std::exchange(InstalledPlayer(), std::move(player));
}

}  // namespace app
