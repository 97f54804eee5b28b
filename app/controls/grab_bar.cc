#include "app/controls/grab_bar.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <algorithm>

namespace app {
namespace {

constexpr int kDefaultThickness = 8;
const QColor kBevelShadow(0x80, 0x80, 0x80);

// A panel parent's bevel lies inside its client area; the bar stays clear of it.
int BevelInset(const QWidget& parent) {
  const auto* frame = qobject_cast<const QFrame*>(&parent);
  return frame != nullptr ? frame->frameWidth() : 0;
}

// Keeps the parent's layout, if any, from moving the windows while they are fitted to the
// bar; the layout runs again when this ends.
class ParentLayoutPause {
 public:
  explicit ParentLayoutPause(QWidget& parent) : layout_(parent.layout()) {
    if (layout_ != nullptr) layout_->setEnabled(false);
  }
  ~ParentLayoutPause() {
    if (layout_ != nullptr) {
      layout_->setEnabled(true);
      layout_->activate();
    }
  }
  ParentLayoutPause(const ParentLayoutPause&) = delete;
  ParentLayoutPause& operator=(const ParentLayoutPause&) = delete;

 private:
  QLayout* layout_;
};

}  // namespace

TGrabBar::TGrabBar(QWidget* parent) : QWidget(parent) {
  resize(width(), kDefaultThickness);
  setCursor(Qt::SplitVCursor);
  if (parent != nullptr) {
    Subclass();
    Realign();
    Relayout();
  }
}

TGrabBar::~TGrabBar() {
  Unsubclass();
  delete drag_line_;
}

void TGrabBar::SetParent(QWidget* parent) {
  const bool explicitly_hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
  setParent(parent);  // the ParentChange event moves the watch to the new parent
  if (parent != nullptr && !explicitly_hidden) show();
}

bool TGrabBar::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange) {
    Unsubclass();
    Subclass();
    Realign();
    Relayout();
  }
  return handled;
}

void TGrabBar::Subclass() {
  if (QWidget* parent = parentWidget()) {
    parent->installEventFilter(this);
    subclassed_parent_ = parent;
  }
}

void TGrabBar::Unsubclass() {
  if (subclassed_parent_ != nullptr) subclassed_parent_->removeEventFilter(this);
  subclassed_parent_ = nullptr;
}

bool TGrabBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == subclassed_parent_ && event->type() == QEvent::Resize &&
      !subclassed_parent_->isMinimized()) {
    Realign();
    Relayout();
  }
  return false;  // the parent handles its resize as always
}

void TGrabBar::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, std::max(0, width), std::max(0, height));
  Relayout();
}

void TGrabBar::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  Realign();
  Relayout();
}

void TGrabBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Realign();
  Relayout();
}

void TGrabBar::Realign() {
  const QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  const int inset = BevelInset(*parent);
  if (style_ == gbHorizontal) {
    setGeometry(inset, y(), std::max(0, parent->width() - 2 * inset), Thickness());
  } else {
    setGeometry(x(), inset, Thickness(), std::max(0, parent->height() - 2 * inset));
  }
  update();
}

void TGrabBar::Relayout() {
  QWidget* parent = parentWidget();
  // Fitting the windows may resize the parent's layout and so come back here.
  if (parent == nullptr || relayout_running_) return;
  const QScopedValueRollback running(relayout_running_, true);
  const ParentLayoutPause pause(*parent);
  if (window_a_ != nullptr) {
    if (style_ == gbHorizontal) {
      window_a_->resize(window_a_->width(), std::max(0, y() - window_a_->y()));
    } else {
      window_a_->resize(std::max(0, x() - window_a_->x()), window_a_->height());
    }
  }
  if (window_b_ != nullptr) {
    const QRect old = window_b_->geometry();
    if (style_ == gbHorizontal) {
      const int start = y() + Thickness();
      window_b_->setGeometry(old.x(), start, old.width(),
                             std::max(0, old.y() + old.height() - start));
    } else {
      const int start = x() + Thickness();
      window_b_->setGeometry(start, old.y(), std::max(0, old.x() + old.width() - start),
                             old.height());
    }
  }
}

void TGrabBar::SetBorderStyle(TBorderStyle style) {
  if (style == border_style_) return;
  border_style_ = style;
  update();
}

void TGrabBar::SetStyle(TGrabBarStyle style) {
  if (style == style_) return;
  style_ = style;
  if (style == gbVertical) {
    setCursor(Qt::SplitHCursor);
    SetBounds(x(), y(), height(), height());
  } else {
    setCursor(Qt::SplitVCursor);
    SetBounds(x(), y(), width(), width());
  }
  Realign();
}

int TGrabBar::Thickness() const { return style_ == gbHorizontal ? height() : width(); }

void TGrabBar::SetThickness(int thickness) {
  if (thickness == Thickness() || thickness < 0) return;
  if (style_ == gbHorizontal) {
    SetBounds(x(), y(), width(), thickness);
  } else {
    SetBounds(x(), y(), thickness, height());
  }
}

void TGrabBar::SetWindowA(QWidget* window) {
  if (window == window_a_ || window == this) return;
  window_a_ = window;
  Relayout();
}

void TGrabBar::SetWindowB(QWidget* window) {
  if (window == window_b_ || window == this) return;
  window_b_ = window;
  Relayout();
}

void TGrabBar::SetCtl3D(bool ctl3d) {
  if (ctl3d == ctl3d_) return;
  ctl3d_ = ctl3d;
  update();
}

QColor TGrabBar::Color() const {
  return color_.isValid() ? color_ : palette().color(QPalette::Button);
}

void TGrabBar::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void TGrabBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int inset = border_style_ == bsSingle ? 1 : 0;
  painter.setBrush(Color());
  painter.setPen(border_style_ == bsSingle ? palette().color(QPalette::WindowText) : Color());
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!ctl3d_) return;
  const int right = width() - inset - 1;
  const int bottom = height() - inset - 1;
  painter.setPen(Qt::white);
  painter.drawLine(inset, bottom, inset, inset);
  painter.drawLine(inset, inset, right, inset);
  painter.setPen(kBevelShadow);
  painter.drawLine(right, inset, right, bottom);
  painter.drawLine(right, bottom, inset, bottom);
}

QPoint TGrabBar::ConfineToDragRange(QPoint point) const {
  const QWidget* parent = parentWidget();
  const int half = Thickness() / 2;
  const auto confine = [half](int value, int extent) {
    return std::max(half, std::min(value, extent - half));
  };
  if (style_ == gbHorizontal) {
    point.setY(confine(point.y(), parent->height()));
  } else {
    point.setX(confine(point.x(), parent->width()));
  }
  return point;
}

void TGrabBar::ShowDragLine(const QRect& line) {
  if (drag_line_ == nullptr) drag_line_ = new QRubberBand(QRubberBand::Line, parentWidget());
  drag_line_->setGeometry(line);
  drag_line_->raise();
  drag_line_->show();
}

void TGrabBar::HideDragLine() { delete drag_line_; }

void TGrabBar::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || parentWidget() == nullptr) return;
  drag_rect_ = geometry();
  ShowDragLine(drag_rect_);
}

void TGrabBar::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QWidget* parent = parentWidget();
  if (!event->buttons().testFlag(Qt::LeftButton) || parent == nullptr) return;
  const QPoint point = ConfineToDragRange(mapToParent(event->position().toPoint()));
  const int half = Thickness() / 2;
  const QRect line = style_ == gbHorizontal
                         ? QRect(0, point.y() - half, parent->width(), Thickness())
                         : QRect(point.x() - half, 0, Thickness(), parent->height());
  if (line == drag_rect_ || line.isEmpty()) return;
  drag_rect_ = line;
  ShowDragLine(drag_rect_);
}

void TGrabBar::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (!drag_rect_.isEmpty()) {
    HideDragLine();
    if (style_ == gbHorizontal) {
      SetBounds(x(), drag_rect_.top(), width(), height());
    } else {
      SetBounds(drag_rect_.left(), y(), width(), height());
    }
    update();
  }
  drag_rect_ = QRect();
  if (on_move_) on_move_(*this);
}

}  // namespace app
