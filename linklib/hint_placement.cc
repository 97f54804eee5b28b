#include "linklib/hint_placement.h"

#include <algorithm>

namespace linklib {

HintPoint PlaceHint(const std::optional<platform::RECT>& focus, HintPoint own, int width,
                    int height, platform::ScreenSize screen) {
  HintPoint at = focus ? HintPoint{focus->left + 2, focus->bottom + 2} : own;
  if (at.x + width > screen.width) at.x = screen.width - width - 2;
  if (focus && at.y + height >= screen.height) at.y = focus->top - height - 2;
  // At its own place the window stays whole on the screen.
  if (!focus && at.y + height > screen.height) at.y = screen.height - height - 2;
  at.x = std::max(at.x, 1);
  at.y = std::max(at.y, 1);
  return at;
}

}  // namespace linklib
