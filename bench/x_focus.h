// The X input focus: which window has it, and asking for it for a window as the user's click
// would, through the window manager when there is one.
#pragma once

#include <X11/Xlib.h>

namespace app_bench {

// The window with the input focus; None for none or the pointer's root.
Window FocusedWindow(Display* display);

// Whether a window manager runs (it names its check window on the root).
bool HasWindowManager(Display* display);

// With a window manager: _NET_ACTIVE_WINDOW as a pager sends it (a manager that guards the
// focus against programs grants it to the user's tools). Without one: the focus directly.
void RequestFocus(Display* display, Window window);

}  // namespace app_bench
