// TPickList: header items, the choice by the user's clicks, tab stops, the marks it draws and
// the texts shortened to their columns.
#include "app/controls/pick_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/exceptions.h"

namespace app {
namespace {

class PickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&form_);
    list_ = new TPickList(&form_);
    other_ = new QLineEdit(&form_);
    layout->addWidget(list_);
    layout->addWidget(other_);
    form_.resize(300, 240);
    list_->addItems({"*Fruit", "Apple", "Pear", "*Vegetables", "Leek"});
    list_->SetItemHeight(18);
    list_->SetItemHeader(0, true);
    list_->SetItemHeader(3, true);
    list_->SetOnChange([this](TPickList&) { ++changes_; });
    list_->SetOnClick([this](TPickList&) { ++clicks_; });
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }

  void ClickItem(int index) {
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list_->visualItemRect(list_->item(index)).center());
  }
  QImage Picture() { return list_->viewport()->grab().toImage(); }
  // Whether the text colour shows at a point of the viewport.
  bool Inked(const QImage& picture, QPoint at) {
    return picture.pixelColor(at) != list_->palette().color(QPalette::Base);
  }

  QWidget form_;
  TPickList* list_ = nullptr;
  QLineEdit* other_ = nullptr;
  int changes_ = 0;
  int clicks_ = 0;
};

TEST_F(PickListTest, DefaultsAndHeaderFlags) {
  const TPickList list;
  EXPECT_TRUE(list.HideSelection());
  EXPECT_FALSE(list.UseItemStyles());
  EXPECT_TRUE(list.UseTabStops());
  EXPECT_EQ(list.SelectedStyle(), psCheckbox);
  EXPECT_EQ(list.TabStops(), "");
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_TRUE(list_->IsItemHeader(0));
  EXPECT_FALSE(list_->IsItemHeader(1));
  list_->SetItemHeader(0, false);
  EXPECT_FALSE(list_->IsItemHeader(0));
  list_->clear();
  list_->addItem("new");
  EXPECT_FALSE(list_->IsItemHeader(0)) << "clearing the items clears their flags";
}

TEST_F(PickListTest, AHeaderCannotStayChosenInAListOfSeveralChoices) {
  list_->SetUseItemStyles(true);
  list_->SetMultiSelect(true);
  ClickItem(0);
  EXPECT_FALSE(list_->Selected(0));
  ClickItem(1);
  ClickItem(2);
  EXPECT_TRUE(list_->Selected(1));
  EXPECT_TRUE(list_->Selected(2));
  EXPECT_EQ(list_->SelCount(), 2);
  ClickItem(1);
  EXPECT_FALSE(list_->Selected(1)) << "a second click takes the choice back";

  // The program may choose headers (Select All); only the user's clicks are refused.
  list_->SetSelected(3, true);
  EXPECT_TRUE(list_->Selected(3));
}

TEST_F(PickListTest, InASingleChoiceListAHeaderStaysTheCurrentItem) {
  list_->SetUseItemStyles(true);
  ClickItem(3);
  EXPECT_EQ(list_->ItemIndex(), 3);
  EXPECT_TRUE(list_->Selected(3));
  ClickItem(4);
  EXPECT_EQ(list_->ItemIndex(), 4);
  EXPECT_FALSE(list_->Selected(3));
}

TEST_F(PickListTest, ChangeComesOncePerNewCurrentItem) {
  ClickItem(2);
  ClickItem(2);
  EXPECT_EQ(changes_, 1);
  ClickItem(1);
  EXPECT_EQ(changes_, 2);
  EXPECT_GE(clicks_, 2);
  const int clicks = clicks_;
  list_->SetItemIndex(4);
  EXPECT_EQ(clicks_, clicks) << "the program's own choice is no click";
  EXPECT_EQ(list_->ItemIndex(), 4);
  list_->SetItemIndex(-1);
  EXPECT_EQ(list_->ItemIndex(), -1);
}

TEST_F(PickListTest, TabStopsAreCheckedAsTheyAreSet) {
  list_->SetTabStops("10;20");
  EXPECT_EQ(list_->TabStops(), "10;20");
  const int average = QFontMetrics(list_->font()).averageCharWidth();
  EXPECT_EQ(list_->TabPositions(), (std::vector<int>{10 * average, 20 * average}));

  const std::pair<const char*, const char*> refused[] = {
      {"10;;20", " is an invalid tab stop"},
      {"10;", " is an invalid tab stop"},
      {"5;a", "a is an invalid tab stop"},
      {";5", ";5 is an invalid tab stop"},
  };
  for (const auto& [text, message] : refused) {
    try {
      list_->SetTabStops(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const platform::Exception& error) {
      EXPECT_EQ(std::string(error.what()), message) << text;
    }
  }
  EXPECT_THROW(list_->SetTabStops("7;x"), platform::Exception);
  EXPECT_EQ(list_->TabStops(), "7") << "the pieces before the bad one stay";
  list_->SetTabStops("");
  EXPECT_EQ(list_->TabStops(), "");
}

TEST_F(PickListTest, TabsLineUpAtTheTabStopsFromTheControlsLeftEdge) {
  list_->SetSelectedStyle(psBoldText);
  list_->clear();
  list_->addItems({"\tX", "\t\tX"});
  list_->SetTabStops("10;20");
  QApplication::processEvents();
  const QImage picture = Picture();
  const int average = QFontMetrics(list_->font()).averageCharWidth();
  // The first column with ink in an item's row.
  const auto first_ink = [&](int index) {
    const QRect rect = list_->visualItemRect(list_->item(index));
    for (int x = rect.left(); x <= rect.right(); ++x) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (Inked(picture, {x, y})) return x;
      }
    }
    return -1;
  };
  EXPECT_GE(first_ink(0), 10 * average);
  EXPECT_LT(first_ink(0), 11 * average);
  EXPECT_GE(first_ink(1), 20 * average);
  EXPECT_LT(first_ink(1), 21 * average);
}

TEST_F(PickListTest, ACheckboxGetsAnXWhenItsItemIsChosen) {
  list_->SetMultiSelect(true);
  list_->SetSelected(2, true);
  QApplication::processEvents();
  const QImage picture = Picture();
  const QRect chosen = list_->visualItemRect(list_->item(2));
  const QRect plain = list_->visualItemRect(list_->item(1));
  const int ih = list_->ItemHeight();
  const QPoint middle(ih / 2 + 1, ih / 2);  // the square's centre, on both lines of the X
  EXPECT_TRUE(Inked(picture, chosen.topLeft() + middle));
  EXPECT_FALSE(Inked(picture, plain.topLeft() + middle));
  EXPECT_TRUE(Inked(picture, plain.topLeft() + QPoint(2, ih / 2))) << "the square's left side";
}

TEST_F(PickListTest, BoldTextShowsACheckMarkAndLeavesTheOthersPlain) {
  list_->SetSelectedStyle(psBoldText);
  list_->SetItemIndex(1);
  QApplication::processEvents();
  const QImage picture = Picture();
  const auto inked_before = [&](int index, int right) {
    const QRect rect = list_->visualItemRect(list_->item(index));
    for (int x = rect.left(); x < rect.left() + right; ++x) {
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (Inked(picture, {x, y})) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked_before(1, 13)) << "the check mark";
  EXPECT_FALSE(inked_before(2, 15)) << "plain text begins 15 pixels from the left";
}

TEST_F(PickListTest, WithSeveralColumnsLongTextsEndInDots) {
  list_->addItem(QString(80, QLatin1Char('w')));
  EXPECT_EQ(list_->FittedText(5), QString(80, QLatin1Char('w'))) << "one column: never shortened";
  list_->SetColumns(2);
  const QString fitted = list_->FittedText(5);
  ASSERT_TRUE(fitted.endsWith(QStringLiteral("..")));
  const int available =
      (list_->width() + 2 - 3) / 2 - 1 - 3 * QFontMetrics(list_->font()).averageCharWidth();
  EXPECT_LT(QFontMetrics(list_->font()).horizontalAdvance(fitted), available);
  EXPECT_EQ(list_->FittedText(1), QStringLiteral("Apple"));
}

TEST_F(PickListTest, TheCaretKeepsAFocusRectangleWhenSelectionIsNotHidden) {
  list_->SetMultiSelect(true);
  list_->SetCaretIndex(2);
  other_->setFocus();
  QApplication::processEvents();
  const QRect caret = list_->visualItemRect(list_->item(2));
  const QRect other = list_->visualItemRect(list_->item(4));
  const auto edge_inked = [&](const QImage& picture, const QRect& rect) {
    for (int x = rect.left() + rect.width() / 2; x < rect.right(); ++x) {
      if (Inked(picture, {x, rect.bottom()})) return true;
    }
    return false;
  };
  EXPECT_FALSE(edge_inked(Picture(), caret)) << "hidden by default";
  list_->SetHideSelection(false);
  QApplication::processEvents();
  const QImage picture = Picture();
  EXPECT_TRUE(edge_inked(picture, caret));
  EXPECT_FALSE(edge_inked(picture, other));
}

}  // namespace
}  // namespace app
