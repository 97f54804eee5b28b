// Switches a widget's drawing off while its text is rewritten, and back as it was however the
// scope is left.
#pragma once

#include <QWidget>

namespace app {

class NoRedraw {
 public:
  explicit NoRedraw(QWidget& widget) : widget_(widget), was_(widget.updatesEnabled()) {
    widget_.setUpdatesEnabled(false);
  }
  ~NoRedraw() { widget_.setUpdatesEnabled(was_); }
  NoRedraw(const NoRedraw&) = delete;
  NoRedraw& operator=(const NoRedraw&) = delete;

 private:
  QWidget& widget_;
  bool was_;
};

}  // namespace app
