// The screen the dialogs are placed on: the primary screen, as the system knew only one.
#pragma once

#include <QSize>

class QWidget;

namespace app {

QSize ScreenSize();
// Left := screen width div 2 - window width div 2; top likewise.
void CenterOnScreen(QWidget& window);

}  // namespace app
