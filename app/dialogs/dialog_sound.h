// Sounds of the dialogs: the system beeps go to the platform's MessageBeep; wave files go to
// sndPlaySound. Our desktops have no sound output, so sndPlaySound is a stand-in that plays
// nothing: it hands the call to the wave player installed here (none by default), which is
// where a real player would go and where tests record the calls.
#pragma once

#include <functional>

#include "platform/win_types.h"

namespace app {

constexpr platform::UINT SND_SYNC = 0x0000;
constexpr platform::UINT SND_ASYNC = 0x0001;
constexpr platform::UINT SND_NODEFAULT = 0x0002;

// file is a zero-terminated path, or nullptr to stop a wave sound that is still playing.
using WavePlayer = std::function<bool(const char* file, platform::UINT flags)>;

// Answers whether a sound was played.
bool sndPlaySound(const char* file, platform::UINT flags);
// Installs the player and answers the previous one.
WavePlayer SetWavePlayer(WavePlayer player);

}  // namespace app
