// The keyword box and the dictionary grid: what the grid shows, the key list, the incremental
// search and the box's navigation keys, Quick Keyword Input, and the panels' layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/adapters/qt_text.h"
#include "app/adapters/vcl_color.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "engine/main_window_messages.h"
#include "link_call_log.h"
#include "main_form_fixture.h"
#include "platform/clipboard.h"

namespace main_form_test {
namespace {

using ::testing::ElementsAre;

std::string Cell(app::TMainForm& form, int row, int column) {
  const QModelIndex index = form.Grid->Model().index(row - 1, column);
  return app::AnsiFromQString(form.Grid->Model().data(index, Qt::DisplayRole).toString());
}

std::string MemoText(app::TMainForm& form) { return form.Memo1Control().Text(); }

std::vector<std::string> KeyListTexts(const app::TMainForm& form) {
  std::vector<std::string> texts;
  for (const app::TKeyListItem& item : form.KeyList) texts.push_back(item.text);
  return texts;
}

class GridTest : public MainFormTest {
 protected:
  app::TMainForm& StartWith(const std::vector<TestEntry>& entries) {
    QueueFileAnswer(WriteDictionary("WORK.QMD", entries));
    return Start();
  }
  app::TMainForm& StartWithFruit() {
    return StartWith({{"apple", "", "An apple"},
                      {"banana", "Yellow", "A banana"},
                      {"cherry", "", "A cherry", engine::kCtrlBit | 'C'}});
  }
  // The keyword box has the focus, as after the hot key.
  void FocusKeywordBox() { platform::SetFocus(form_->KeywordEditWindow()); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form_->KeywordEdit, static_cast<Qt::Key>(key), modifiers);
  }
};

TEST_F(GridTest, AnEmptyDictionaryShowsTheTitlesAndOneBlankRow) {
  app::TMainForm& form = StartWith({});
  EXPECT_EQ(form.Grid->RowCount(), 2);
  EXPECT_EQ(Cell(form, 1, 0), "");
  form.FillGrid(5);
  EXPECT_EQ(form.Grid->Row(), 1);
  const auto title = [&form](int column) {
    return form.Grid->Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  };
  EXPECT_EQ(title(0), "Keyword");
  EXPECT_EQ(title(1), "Shortcut");
  EXPECT_EQ(title(2), "Description");
}

TEST_F(GridTest, FillGridMakesTheEntrysRowCurrent) {
  app::TMainForm& form = StartWithFruit();
  const struct {
    int index;
    int row;
  } kCases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {50, 3}};
  for (const auto& c : kCases) {
    form.FillGrid(c.index);
    EXPECT_EQ(form.Grid->Row(), c.row) << "index " << c.index;
  }
}

TEST_F(GridTest, KeywordsShowInCapitalsAndRedTheShortcutAndTheDescription) {
  app::TMainForm& form = StartWithFruit();
  EXPECT_EQ(form.Grid->RowCount(), 4);
  EXPECT_EQ(Cell(form, 1, 0), "APPLE");
  EXPECT_EQ(Cell(form, 1, 2), "An apple");  // no description: the text stands for it
  EXPECT_EQ(Cell(form, 2, 2), "Yellow");
  EXPECT_EQ(Cell(form, 3, 1), "Ctrl+C");
  EXPECT_EQ(Cell(form, 1, 1), "");
  const QVariant colour =
      form.Grid->Model().data(form.Grid->Model().index(0, 0), Qt::ForegroundRole);
  EXPECT_EQ(colour.value<QColor>(), QColor(255, 0, 0));

  // Without the shortcut column: two columns; the widths the user set come back with it.
  form.Grid->SetColWidth(0, 90);
  form.Grid->SetColWidth(1, 70);
  form.GridMouseUp();
  form.ShowShortcuts1->trigger();
  EXPECT_FALSE(form.DisplayShortCuts);
  EXPECT_EQ(form.Grid->ColCount(), 2);
  EXPECT_EQ(Cell(form, 2, 1), "Yellow");
  form.ShowShortcuts1->trigger();
  EXPECT_EQ(form.Grid->ColCount(), 3);
  EXPECT_EQ(form.Grid->ColWidth(0), 90);
  EXPECT_EQ(form.Grid->ColWidth(1), 70);
}

TEST_F(GridTest, TheKeyListHoldsTheHotKeyThenEveryShortcutInKeywordOrder) {
  app::TMainForm& form = StartWith({{"zulu", "", "Z", engine::kCtrlBit | 'Z'},
                                    {"alpha", "", "A", 0x75},
                                    {"mike", "", "M", 0x75},
                                    {"none", "", "N"},
                                    {"hot", "", "H", 0x79}});
  EXPECT_THAT(KeyListTexts(form), ElementsAre("121", "117", "121", "117", "16474"));
  EXPECT_EQ(form.KeyList[1].keyword, "alpha");
  EXPECT_EQ(form.KeyList[0].keyword, "");
}

// The key list names entries, it does not hold them: when the dictionary frees an entry before
// the list is built again (another entry put in its place, the dictionary cleared), the
// shortcut's release from another program finds what the dictionary holds now, never the
// freed entry.
TEST_F(GridTest, AnEntryShortcutFindsTheEntryTheDictionaryHoldsNow) {
  constexpr engine::KeyCode kCtrlQ = engine::kCtrlBit | 'Q';
  app::TMainForm& form = StartWith({{"addr", "", "1 Main Street", kCtrlQ}});
  const auto release_shortcut = [&] {
    form.ApplicationDeactivate();
    desktop_->SetForegroundWindow(target_);
    RunDesktop();
    form.Hook().HookSetFSMState(hook_library::FSM_HOTKEYUP);
    platform::SendMessage(form.Handle(), engine::UM_HOOKKEY, kCtrlQ,
                          hook_library::TriggerReleaseParam(target_));
    RunTypingTimer();
  };
  auto replacement = std::make_unique<engine::TDictionaryItem>();
  replacement->SetKeyword("addr");
  replacement->SetShortCut(kCtrlQ);
  platform::TMemoryStream text(std::string("2 New Street\0", 13));
  replacement->TextFromStream(text);
  form.Dictionary->AddItem(std::move(replacement));  // the old entry is freed
  release_shortcut();
  EXPECT_EQ(TargetText(), "2 New Street");

  form.Dictionary->Clear();
  release_shortcut();
  EXPECT_EQ(TargetText(), "2 New Street") << "a shortcut of no entry types nothing";
}

TEST_F(GridTest, TheSearchFollowsTheTypingAndMarksOnlyAPrefix) {
  app::TMainForm& form = StartWithFruit();
  FocusKeywordBox();
  TypeKeyword("b");
  EXPECT_EQ(form.Grid->Row(), 2);
  EXPECT_TRUE(form.Grid->RowSelect());
  EXPECT_EQ(MemoText(form), "A banana");

  TypeKeyword("bz");
  EXPECT_EQ(form.Grid->Row(), 2);
  EXPECT_FALSE(form.Grid->RowSelect());
  EXPECT_EQ(MemoText(form), "");

  // Down shows the current row's entry without moving; the next Down moves.
  Key(Qt::Key_Down);
  EXPECT_EQ(form.Grid->Row(), 2);
  EXPECT_EQ(app::AnsiFromQString(form.KeywordEdit->text()), "banana");
  EXPECT_EQ(MemoText(form), "A banana");
  EXPECT_TRUE(form.Grid->RowSelect());
  Key(Qt::Key_Down);
  EXPECT_EQ(form.Grid->Row(), 3);
  EXPECT_EQ(app::AnsiFromQString(form.KeywordEdit->text()), "cherry");
  EXPECT_EQ(form.KeywordEdit->selectedText(), "cherry");

  // At the ends the keys only select the box's text.
  Key(Qt::Key_Down);
  EXPECT_EQ(form.Grid->Row(), 3);
  form.FillGrid(0);
  TypeKeyword("apple");
  Key(Qt::Key_Up);
  EXPECT_EQ(form.Grid->Row(), 1);
  EXPECT_EQ(form.KeywordEdit->selectedText(), "apple");
}

TEST_F(GridTest, WithoutTheFocusTheBoxSearchesNothing) {
  app::TMainForm& form = StartWithFruit();
  TypeKeyword("b");
  EXPECT_EQ(form.Grid->Row(), 1);
  EXPECT_EQ(MemoText(form), "");
}

TEST_F(GridTest, ThePageAndEndKeysMoveOnlyTheCurrentRow) {
  app::TMainForm& form = StartWithFruit();
  FocusKeywordBox();
  TypeKeyword("apple");
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(form.Grid->Row(), 3);
  EXPECT_EQ(app::AnsiFromQString(form.KeywordEdit->text()), "apple");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form.Grid->Row(), 1);
  // Every row is in view: Page Down finds the end and selects the last row.
  Key(Qt::Key_PageDown);
  EXPECT_EQ(form.Grid->Row(), 3);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(form.Grid->Row(), 1);
  EXPECT_EQ(MemoText(form), "An apple");
}

TEST_F(GridTest, CtrlLeftAndRightChangeThePageRoundTheRow) {
  const std::string first = WriteDictionary("ONE.QMD", {{"one", "", "1"}});
  const std::string second = WriteDictionary("TWO.QMD", {{"two", "", "2"}});
  QueueFileAnswer(first);
  app::TMainForm& form = Start();
  QueueFileAnswer(second);
  form.AddFile1Click(nullptr);
  ASSERT_EQ(form.TabSet1->TabIndex(), 1);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(form.TabSet1->TabIndex(), 0);
  EXPECT_EQ(form.DictionaryFileName, first);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(form.TabSet1->TabIndex(), 1);
  EXPECT_EQ(form.DictionaryFileName, second);
  // With Shift as well it is the box's own key.
  Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form.TabSet1->TabIndex(), 1);
}

class QuickKeywordTest : public GridTest {
 protected:
  // The window came up by the hot key: Type It is possible.
  void BringUp() {
    form_->QuickKeywordInput = true;
    form_->TypeItBtn->setEnabled(true);
    FocusKeywordBox();
  }
  bool Typed() const { return form_->Timer1.isActive() || form_->TypingState == 4; }
};

TEST_F(QuickKeywordTest, AKeywordThatTheNextOneBeginsWithWaits) {
  StartWith({{"sig", "", "S1"}, {"sign", "", "S2"}});
  BringUp();
  TypeKeyword("sig");
  EXPECT_FALSE(Typed());
  TypeKeyword("sign");
  EXPECT_TRUE(Typed());
}

TEST_F(QuickKeywordTest, AKeywordNoOtherBeginsWithTypesAtOnce) {
  StartWith({{"sig", "", "S1"}, {"sun", "", "S2"}});
  BringUp();
  TypeKeyword("si");
  EXPECT_FALSE(Typed());
  TypeKeyword("sig");
  EXPECT_TRUE(Typed());
}

TEST_F(QuickKeywordTest, TheTextLeftInTheBoxWhenAPageIsOpenedNeverTypes) {
  const std::string other = WriteDictionary("OTHER.QMD", {{"sig", "", "S1"}});
  StartWith({{"other", "", "O"}});
  form_->QuickKeywordInput = true;
  {
    const QSignalBlocker quiet(form_->KeywordEdit);
    form_->KeywordEdit->setText("sig");
  }
  form_->TypeItBtn->setEnabled(true);
  FocusKeywordBox();
  QueueFileAnswer(other);
  form_->AddFile1Click(nullptr);
  EXPECT_EQ(form_->DictionaryFileName, other);
  EXPECT_FALSE(Typed());
}

TEST_F(GridTest, ALinkLibraryCanGiveTheClipboardsTextForEveryChange) {
  app::TMainForm& form = StartWithFruit();
  test_link::TheLinkLog().SetAnswer("QM_ONKEYWORDCHANGE", 1);
  FocusKeywordBox();
  platform::TheClipboard().SetData(platform::CF_TEXT, std::string("from the library\0", 17));
  TypeKeyword("ban");
  EXPECT_EQ(MemoText(form), "from the library");
  const test_link::Call& call = test_link::TheLinkLog().calls().back();
  EXPECT_EQ(call.name, "QM_ONKEYWORDCHANGE");
  EXPECT_EQ(call.texts, std::vector<std::string>{"ban"});
}

TEST_F(GridTest, TheDictionaryMenuEnablesWhatCanBeDone) {
  app::TMainForm& form = StartWithFruit();
  form.Dictionary1Click();
  EXPECT_TRUE(form.ShowShortcuts1->isChecked());
  EXPECT_TRUE(form.ShowShortcuts2->isChecked());
  EXPECT_TRUE(form.CloseFile2->isEnabled());
  // An entry is current and a page open; no entry is on the clipboard.
  for (QAction* command : {form.Add1, form.Modify1, form.Remove1, form.Copy1, form.Add2,
                           form.Modify2, form.Remove2, form.Copy2}) {
    EXPECT_TRUE(command->isEnabled()) << app::AnsiFromQString(command->text());
  }
  EXPECT_FALSE(form.Paste1->isEnabled());
  EXPECT_FALSE(form.Paste2->isEnabled());
  form.Copy1->trigger();
  form.Dictionary1Click();
  EXPECT_TRUE(form.Paste1->isEnabled());
  form.CloseFile1->trigger();
  form.Dictionary1Click();
  EXPECT_FALSE(form.CloseFile2->isEnabled());
}

TEST_F(GridTest, TheLayoutKeepsItsMinimumsAtTheSmallestSize) {
  app::TMainForm& form = StartWithFruit();
  form.resize(form.minimumSize());
  EXPECT_GE(form.Memo1->height(), 37);
  EXPECT_GE(form.Grid->height(), form.Grid->DefaultRowHeight());
  form.resize(1000, 500);
  const int m = QFontMetrics(form.font()).horizontalAdvance(QLatin1Char('m'));
  EXPECT_LE(form.KeywordEdit->width(), 32 * m);
  EXPECT_EQ(form.TypeItBtn->x(), form.InputPnl->width() - form.TypeItBtn->width() - 8);
  EXPECT_EQ(form.HideBtn->x(), form.TypeItBtn->x());
  EXPECT_EQ(form.HideBtn->y() - form.TypeItBtn->y(), 28);
  EXPECT_EQ(form.AutoReplaceChk->x() + form.AutoReplaceChk->width(),
            form.KeywordEdit->x() + form.KeywordEdit->width());
  EXPECT_EQ(form.Memo1->width(), form.InputPnl->width() - 16);
  EXPECT_EQ(form.Grid->width(), form.DictionaryPnl->width() - 8);
}

TEST_F(GridTest, ABackgroundColourColoursBothPanels) {
  app::TMainForm& form = StartWithFruit();
  form.SetBackgroundColor(0x0000FF);
  EXPECT_EQ(form.GetBackgroundColor(), 0x0000FF);
  EXPECT_EQ(form.DictionaryPnl->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST_F(GridTest, TenThousandEntriesFillTheGrid) {
  std::vector<TestEntry> entries;
  for (int i = 0; i < 10000; ++i) entries.push_back({"k" + std::to_string(100000 + i), "", "text"});
  app::TMainForm& form = StartWith(entries);
  EXPECT_EQ(form.Grid->RowCount(), 10001);
  EXPECT_EQ(Cell(form, 10000, 0), "K109999");
  FocusKeywordBox();
  TypeKeyword("k105000");
  EXPECT_EQ(form.Grid->Row(), 5001);
  EXPECT_EQ(form.Grid->TopRow(), 5001);
}

}  // namespace
}  // namespace main_form_test
