// Where the hint window goes: just below the focus window (above it when it would leave the
// bottom of the screen), or at its own place; always whole on the screen horizontally and
// never above or left of its top-left pixel.
#pragma once

#include <optional>

#include "platform/desktop.h"
#include "platform/hooks.h"

namespace linklib {

struct HintPoint {
  int x = 0;
  int y = 0;
  bool operator==(const HintPoint&) const = default;
};

// focus: the focus window's rectangle on the screen, none for the window's own place.
HintPoint PlaceHint(const std::optional<platform::RECT>& focus, HintPoint own, int width,
                    int height, platform::ScreenSize screen);

}  // namespace linklib
