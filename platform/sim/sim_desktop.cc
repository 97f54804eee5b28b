#include "platform/sim/sim_desktop.h"

namespace platform::sim {

std::optional<std::string> SimClipboard::GetData(UINT format) {
  const auto it = blocks_.find(format);
  if (it == blocks_.end()) return std::nullopt;
  return it->second;
}

UINT SimClipboard::RegisterFormat(std::string_view name) {
  const auto it = registered_.find(name);
  if (it != registered_.end()) return it->second;
  const UINT id = 0xC000 + static_cast<UINT>(registered_.size());
  registered_.emplace(std::string(name), id);
  return id;
}

SimDesktop& InstallSimDesktop() {
  auto desktop = std::make_unique<SimDesktop>();
  SimDesktop& ref = *desktop;
  InstallDesktop(std::move(desktop));
  return ref;
}

}  // namespace platform::sim
