#include "platform/backend.h"

#include <cstdlib>

#include "platform/sim/sim_desktop.h"
#include "platform/x11/x11_desktop.h"

namespace platform {

std::unique_ptr<Desktop> CreateDesktop() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    if (std::unique_ptr<Desktop> x11 = x11::X11Desktop::Open(display)) return x11;
  }
  return std::make_unique<sim::SimDesktop>();
}

Desktop& InstallChosenDesktop() {
  std::unique_ptr<Desktop> desktop = CreateDesktop();
  Desktop& installed = *desktop;
  InstallDesktop(std::move(desktop));
  return installed;
}

}  // namespace platform
