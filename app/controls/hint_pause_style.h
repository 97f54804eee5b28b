// The pause before a control's hint appears: the style of the program's windows with that
// delay, everything else as the desktop's style draws it.
#pragma once

#include <QProxyStyle>

namespace app {

constexpr int kHintPauseMs = 400;

class HintPauseStyle : public QProxyStyle {
 public:
  explicit HintPauseStyle(int pause_ms = kHintPauseMs) : pause_ms_(pause_ms) {}

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* return_data = nullptr) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return pause_ms_;
    return QProxyStyle::styleHint(hint, option, widget, return_data);
  }

 private:
  int pause_ms_;
};

}  // namespace app
