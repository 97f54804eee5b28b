// The main window's splitter: a thin bar between two sibling windows, WindowA above (or left
// of) it and WindowB below (or right of) it. Dragging the bar with the left button shows a
// line across the parent; on release the bar moves there, WindowA is fitted to end at the bar
// and WindowB to begin after it, and OnMove fires. The bar keeps itself stretched across its
// parent by watching the parent's resizes.
#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

class QRubberBand;

namespace app {

// gbHorizontal: the bar lies across, the windows above and below it.
enum TGrabBarStyle : std::uint8_t { gbHorizontal = 0, gbVertical = 1 };
enum TBorderStyle : std::uint8_t { bsNone = 0, bsSingle = 1 };

class TGrabBar : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TGrabBar& sender)>;

  explicit TGrabBar(QWidget* parent = nullptr);
  ~TGrabBar() override;

  // Moves the bar to another parent (or none), watching the new parent's resizes instead.
  // QWidget::setParent does the same.
  void SetParent(QWidget* parent);
  // Sets the bar's bounds, then fits WindowA and WindowB to it.
  void SetBounds(int left, int top, int width, int height);

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style);
  TGrabBarStyle Style() const { return style_; }
  void SetStyle(TGrabBarStyle style);
  // The bar's height (horizontal) or width (vertical); a negative value is ignored.
  int Thickness() const;
  void SetThickness(int thickness);
  // Cleared by themselves when the window is destroyed.
  QWidget* WindowA() const { return window_a_; }
  void SetWindowA(QWidget* window);
  QWidget* WindowB() const { return window_b_; }
  void SetWindowB(QWidget* window);
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool ctl3d);
  QColor Color() const;
  void SetColor(const QColor& color);
  // Fired after every completed drag, also a click without movement.
  void SetOnMove(TNotifyEvent handler) { on_move_ = std::move(handler); }

  // The line shown during a drag, in the parent's coordinates; empty otherwise.
  QRect DragRect() const { return drag_rect_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Subclass();
  void Unsubclass();
  void Realign();
  void Relayout();
  void ShowDragLine(const QRect& line);
  void HideDragLine();
  // The point, in the parent's coordinates, kept at least half the thickness from the
  // parent's edges along the drag direction: the cursor's range during a drag.
  QPoint ConfineToDragRange(QPoint point) const;

  TBorderStyle border_style_ = bsSingle;
  TGrabBarStyle style_ = gbHorizontal;
  QPointer<QWidget> window_a_;
  QPointer<QWidget> window_b_;
  TNotifyEvent on_move_;
  QRect drag_rect_;
  bool ctl3d_ = true;
  QColor color_;  // invalid: the palette's button face
  QPointer<QWidget> subclassed_parent_;
  QPointer<QRubberBand> drag_line_;
  bool relayout_running_ = false;
};

}  // namespace app
