#include "app/controls/panel.h"

#include <QPalette>

namespace app {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
}

void TPanel::SetColor(TColor color) {
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColorFromTColor(color));
  setPalette(palette);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (on_resize_) on_resize_();
}

}  // namespace app
