// Every top-level window the program shows gets on the screen: a window manager that is
// starting while the program maps a window can miss the request, and the window then stays
// unmapped for good (the user sees nothing of a message box that waits for an answer). A
// shown window that has not been exposed yet is asked for again from the desktop, until it
// is on the screen or hidden.
#pragma once

class QApplication;

namespace app {

// Watches the application's windows from now on.
void KeepShownWindowsOnScreen(QApplication& application);

}  // namespace app
