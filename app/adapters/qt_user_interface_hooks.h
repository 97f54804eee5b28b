// Gives the platform layer the program's Qt windows: platform::MessageBox shows a Qt message
// box (owned by the active window), and the platform's screen cursor is the program's.
#pragma once

namespace app {

// Call once after the QApplication exists.
void InstallQtUserInterfaceHooks();

}  // namespace app
