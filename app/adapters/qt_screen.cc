/*
 * Measures the primary screen and centres a window on it by the window's size without its frame,
 * halving each length as an integer.
 */
#include "app/adapters/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace app {

QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize();
}

void CenterOnScreen(QWidget& window) {
  const QSize screen = ScreenSize();
  window.move(screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2);
}

}  // namespace app
