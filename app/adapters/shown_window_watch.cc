#include "app/adapters/shown_window_watch.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/desktop.h"

namespace app {
namespace {

// The first look comes when a window manager has had its time to map the window; later
// looks keep coming while the window is shown and still unseen.
constexpr int kFirstLookMs = 300;
constexpr int kNextLookMs = 1000;

bool IsUnseen(const QWidget& widget) {
  const QWindow* window = widget.windowHandle();
  return widget.isVisible() && !widget.isMinimized() && window != nullptr && !window->isExposed();
}

void LookAt(QPointer<QWidget> widget, int delay_ms) {
  QTimer::singleShot(delay_ms, widget, [widget] {
    if (widget == nullptr || !IsUnseen(*widget)) return;
    platform::CurrentDesktop().ShowAgainIfUnseen(static_cast<platform::HWND>(widget->winId()));
    LookAt(widget, kNextLookMs);
  });
}

class ShownWindowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && widget->isWindow()) LookAt(widget, kFirstLookMs);
    }
    return false;
  }
};

}  // namespace

void KeepShownWindowsOnScreen(QApplication& application) {
  application.installEventFilter(new ShownWindowWatch(&application));
}

}  // namespace app
