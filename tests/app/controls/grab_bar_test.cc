// TGrabBar: following the parent's resizes, dragging, the style and thickness rules, freed
// windows and painting.
#include "app/controls/grab_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QRubberBand>
#include <memory>

namespace app {
namespace {

// The main window's arrangement: the keyword panel above the bar, the dictionary panel below.
class GrabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_.resize(400, 300);
    window_a_ = new QWidget(&parent_);
    window_a_->setGeometry(0, 0, 400, 100);
    window_b_ = new QWidget(&parent_);
    window_b_->setGeometry(0, 106, 400, 194);
    bar_ = new TGrabBar(&parent_);
    bar_->SetThickness(6);
    bar_->SetBounds(0, 100, 400, 6);
    bar_->SetWindowA(window_a_);
    bar_->SetWindowB(window_b_);
    bar_->SetOnMove([this](TGrabBar& sender) {
      EXPECT_EQ(&sender, bar_);
      ++moves_;
    });
    parent_.show();
  }

  // Mouse events in the bar's coordinates.
  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), QPointF(bar_->mapToGlobal(point)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(bar_, &event);
  }
  void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonPress, point, button, button);
  }
  void MoveTo(QPoint point, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(QEvent::MouseMove, point, Qt::NoButton, held);
  }
  void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(QEvent::MouseButtonRelease, point, button, Qt::NoButton);
  }
  // A point of the parent in the bar's coordinates.
  QPoint FromParent(QPoint point) const { return bar_->mapFromParent(point); }
  QRubberBand* DragLine() const { return parent_.findChild<QRubberBand*>(); }

  QWidget parent_;
  QWidget* window_a_ = nullptr;
  QWidget* window_b_ = nullptr;
  TGrabBar* bar_ = nullptr;
  int moves_ = 0;
};

TEST(GrabBar, DefaultsOfTheControl) {
  const TGrabBar bar;
  EXPECT_EQ(bar.BorderStyle(), bsSingle);
  EXPECT_EQ(bar.Style(), gbHorizontal);
  EXPECT_EQ(bar.Thickness(), 8);
  EXPECT_EQ(bar.WindowA(), nullptr);
  EXPECT_EQ(bar.WindowB(), nullptr);
  EXPECT_EQ(bar.cursor().shape(), Qt::SplitVCursor);
  EXPECT_TRUE(bar.DragRect().isEmpty());
}

TEST_F(GrabBarTest, ResizingTheParentKeepsTheTopAndStretchesTheBar) {
  parent_.resize(520, 420);
  EXPECT_EQ(bar_->geometry(), QRect(0, 100, 520, 6));
  EXPECT_EQ(window_a_->height(), 100) << "the keyword panel ends at the bar";
  EXPECT_EQ(window_b_->y(), 106);
  EXPECT_EQ(window_b_->geometry().bottom(), 299) << "the dictionary panel keeps its bottom";
}

TEST_F(GrabBarTest, APanelParentsBevelIsKeptClear) {
  QFrame panel;
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel.setLineWidth(3);
  panel.resize(300, 200);
  auto* bar = new TGrabBar(&panel);
  panel.show();
  EXPECT_EQ(bar->x(), 3);
  EXPECT_EQ(bar->width(), 300 - 2 * 3);
  panel.resize(350, 200);
  EXPECT_EQ(bar->width(), 350 - 2 * 3);
}

TEST_F(GrabBarTest, MinimisingTheParentChangesNothing) {
  parent_.showMinimized();
  parent_.resize(640, 480);
  EXPECT_EQ(bar_->width(), 400);
  EXPECT_EQ(window_a_->height(), 100);
}

TEST_F(GrabBarTest, ADragMovesTheBarAndFitsBothWindows) {
  Press({20, 3});
  EXPECT_EQ(bar_->DragRect(), bar_->geometry());
  ASSERT_NE(DragLine(), nullptr);
  EXPECT_TRUE(DragLine()->isVisible());

  MoveTo(FromParent({20, 150}));
  EXPECT_EQ(bar_->DragRect(), QRect(0, 147, 400, 6));
  EXPECT_EQ(DragLine()->geometry(), QRect(0, 147, 400, 6));
  EXPECT_EQ(bar_->y(), 100) << "the bar stays until the release";

  Release(FromParent({20, 150}));
  EXPECT_EQ(bar_->y(), 147);
  EXPECT_EQ(window_a_->height(), 147);
  EXPECT_EQ(window_b_->y(), 153);
  EXPECT_EQ(window_b_->geometry().bottom(), 299);
  EXPECT_EQ(moves_, 1);
  EXPECT_TRUE(bar_->DragRect().isEmpty());
  EXPECT_EQ(DragLine(), nullptr) << "the line is gone";
}

TEST_F(GrabBarTest, TheLineStaysWithinTheParentHalfTheThicknessFromTheEdges) {
  Press({20, 3});
  MoveTo(FromParent({20, 1000}));
  EXPECT_EQ(bar_->DragRect(), QRect(0, 300 - 6, 400, 6));
  MoveTo(FromParent({20, -50}));
  EXPECT_EQ(bar_->DragRect(), QRect(0, 0, 400, 6));
  Release(FromParent({20, -50}));
  EXPECT_EQ(bar_->y(), 0);
  EXPECT_EQ(window_a_->height(), 0);
}

TEST_F(GrabBarTest, AClickWithoutMovementStillFiresOnMove) {
  Press({20, 3});
  Release({20, 3});
  EXPECT_EQ(moves_, 1);
  EXPECT_EQ(bar_->geometry(), QRect(0, 100, 400, 6));
  EXPECT_EQ(window_a_->height(), 100);
}

TEST_F(GrabBarTest, OnlyTheLeftButtonDrags) {
  Press({20, 3}, Qt::RightButton);
  MoveTo(FromParent({20, 200}), Qt::RightButton);
  Release(FromParent({20, 200}), Qt::RightButton);
  EXPECT_EQ(bar_->y(), 100);
  EXPECT_EQ(moves_, 0);
  EXPECT_EQ(DragLine(), nullptr);
}

TEST_F(GrabBarTest, ThicknessRules) {
  bar_->SetThickness(-1);
  EXPECT_EQ(bar_->Thickness(), 6);
  bar_->SetThickness(10);
  EXPECT_EQ(bar_->height(), 10);
  EXPECT_EQ(window_b_->y(), 110) << "the window below begins after the thicker bar";
  EXPECT_EQ(window_b_->geometry().bottom(), 299);
}

TEST_F(GrabBarTest, SettingTheStyleTurnsTheBar) {
  QWidget parent;
  parent.resize(300, 250);
  auto* bar = new TGrabBar(&parent);
  bar->SetBounds(0, 40, 200, 8);
  parent.show();
  bar->SetStyle(gbVertical);
  EXPECT_EQ(bar->width(), 8);
  EXPECT_EQ(bar->Thickness(), 8);
  EXPECT_EQ(bar->y(), 0);
  EXPECT_EQ(bar->height(), 250);
  EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);
  parent.resize(300, 280);
  EXPECT_EQ(bar->height(), 280) << "a vertical bar follows the parent's height";
  bar->SetStyle(gbHorizontal);
  EXPECT_EQ(bar->height(), 8);
  EXPECT_EQ(bar->width(), 300);
  EXPECT_EQ(bar->cursor().shape(), Qt::SplitVCursor);
}

TEST_F(GrabBarTest, AVerticalBarDragsSideways) {
  QWidget parent;
  parent.resize(400, 200);
  auto* left = new QWidget(&parent);
  left->setGeometry(0, 0, 150, 200);
  auto* right = new QWidget(&parent);
  right->setGeometry(158, 0, 242, 200);
  auto* bar = new TGrabBar(&parent);
  bar->SetStyle(gbVertical);
  bar->SetBounds(150, 0, 8, 200);
  bar->SetWindowA(left);
  bar->SetWindowB(right);
  parent.show();
  const auto send = [bar](QEvent::Type type, QPoint point, Qt::MouseButton button,
                          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), QPointF(bar->mapToGlobal(point)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  };
  send(QEvent::MouseButtonPress, {4, 50}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, bar->mapFromParent(QPoint(220, 50)), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(bar->DragRect(), QRect(216, 0, 8, 200));
  send(QEvent::MouseButtonRelease, bar->mapFromParent(QPoint(220, 50)), Qt::LeftButton,
       Qt::NoButton);
  EXPECT_EQ(bar->x(), 216);
  EXPECT_EQ(left->width(), 216);
  EXPECT_EQ(right->x(), 224);
  EXPECT_EQ(right->geometry().right(), 399) << "the right window keeps its right edge";
}

TEST_F(GrabBarTest, AFreedWindowIsForgottenAndLaterLayoutsLeaveItAlone) {
  delete window_a_;
  EXPECT_EQ(bar_->WindowA(), nullptr);
  bar_->SetBounds(0, 120, 400, 6);
  parent_.resize(450, 300);
  EXPECT_EQ(window_b_->y(), 126);
}

TEST_F(GrabBarTest, TheBarItselfOrTheSameWindowIsIgnored) {
  bar_->SetWindowA(bar_);
  EXPECT_EQ(bar_->WindowA(), window_a_);
  bar_->SetWindowB(bar_);
  EXPECT_EQ(bar_->WindowB(), window_b_);
}

TEST_F(GrabBarTest, ANewParentIsFollowedAndTheOldOneNoLonger) {
  QWidget other;
  other.resize(250, 180);
  other.show();
  bar_->SetWindowA(nullptr);
  bar_->SetWindowB(nullptr);
  bar_->SetParent(&other);
  EXPECT_TRUE(bar_->isVisible());
  EXPECT_EQ(bar_->width(), 250);
  parent_.resize(500, 300);
  EXPECT_EQ(bar_->width(), 250) << "the old parent is no longer followed";
  other.resize(270, 180);
  EXPECT_EQ(bar_->width(), 270);
  delete bar_;  // its watch on the parent ends with it
  other.resize(300, 180);
}

TEST_F(GrabBarTest, PaintsItsColourFrameAndBevel) {
  bar_->SetThickness(12);
  bar_->SetColor(QColor(0x20, 0x40, 0x60));
  QImage image = bar_->grab().toImage();
  const int right = bar_->width() - 1;
  const int bottom = bar_->height() - 1;
  EXPECT_EQ(image.pixelColor(0, 0), bar_->palette().color(QPalette::WindowText)) << "frame";
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)) << "light bevel";
  EXPECT_EQ(image.pixelColor(right - 1, bottom - 1), QColor(0x80, 0x80, 0x80)) << "shadow";
  EXPECT_EQ(image.pixelColor(right / 2, bottom / 2), QColor(0x20, 0x40, 0x60)) << "face";

  bar_->SetBorderStyle(bsNone);
  bar_->SetCtl3D(false);
  image = bar_->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0x20, 0x40, 0x60));
  EXPECT_EQ(image.pixelColor(right, bottom), QColor(0x20, 0x40, 0x60));
}

}  // namespace
}  // namespace app
