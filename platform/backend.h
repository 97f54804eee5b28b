// The choice of the desktop backend, made once at start: the real X11 desktop when a
// display is set and a connection to it opens, else the simulated one.
#pragma once

#include <memory>

#include "platform/desktop.h"

namespace platform {

std::unique_ptr<Desktop> CreateDesktop();
// Creates the desktop and installs it; answers the one installed.
Desktop& InstallChosenDesktop();

}  // namespace platform
