// The entry commands: Add, Modify and Paste refuse a keyword or shortcut in use and reopen the
// editor; Remove and Paste carry an entry through the clipboard record; Search Again goes
// through the entries' texts; Print to File writes the listing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/adapters/qt_text.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"
#include "app/dialogs/xfind_dlg.h"
#include "main_form_fixture.h"
#include "platform/clipboard.h"

namespace main_form_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string TextOf(const engine::TDictionaryItem& entry) {
  const std::string bytes(reinterpret_cast<const char*>(entry.Text().Memory()),
                          static_cast<std::size_t>(entry.Text().Length()));
  return bytes.substr(0, bytes.find('\0'));
}

void SetText(engine::TDictionaryItem& entry, const std::string& text) {
  entry.Text().Clear();
  entry.Text().WriteString(text);
  entry.Text().WriteString(std::string_view("\0", 1));
}

// One pass of the editor as the user makes it.
struct EditorPass {
  std::function<void(engine::TDictionaryItem& entry)> change;
  bool ok = true;
};

class EntryCommandsTest : public MainFormTest {
 protected:
  app::TMainForm& StartWithFruit() {
    QueueFileAnswer(WriteDictionary("WORK.QMD", {{"apple", "", "An apple"},
                                                 {"banana", "Yellow", "A banana"},
                                                 {"cherry", "", "A cherry", 0x4043}}));
    return Start();
  }
  // The editor's passes, in order; the modes and flags it was opened with are recorded.
  void ScriptEditor(std::vector<EditorPass> passes) {
    passes_ = std::move(passes);
    windows_.edit_entry = [this](engine::TDictionaryItem& entry, std::uint16_t flags,
                                 std::string_view mode) {
      opened_.push_back(std::string(mode) + "/" + std::to_string(flags) + "/" + entry.Keyword());
      if (passes_.empty()) return false;
      EditorPass pass = passes_.front();
      passes_.erase(passes_.begin());
      if (pass.change) pass.change(entry);
      return pass.ok;
    };
  }
  std::vector<std::string> Keywords() const {
    std::vector<std::string> keywords;
    for (int i = 0; i < form_->Dictionary->Count(); ++i) {
      keywords.push_back(form_->Dictionary->Items(i).Keyword());
    }
    return keywords;
  }
  void SelectRow(int row) {
    form_->Grid->SetRow(row);
    form_->ShowEntryAtRow(row);
  }

  std::vector<EditorPass> passes_;
  std::vector<std::string> opened_;
};

TEST_F(EntryCommandsTest, AddRefusesAKeywordInUseAndReopensWithTheUsersValues) {
  StartWithFruit();
  ScriptEditor({{[](engine::TDictionaryItem& e) {
                  e.SetKeyword("banana");
                  e.SetDescription("mine");
                }},
                {[](engine::TDictionaryItem& e) { EXPECT_EQ(e.Description(), "mine"); }, false}});
  form_->Add1->trigger();
  EXPECT_THAT(opened_, ElementsAre("Add/1/", "Add/1/banana"));
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark", "The keyword \"banana\" is already in use."}));
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "cherry"));
  EXPECT_FALSE(form_->Modified);
  EXPECT_TRUE(form_->isVisible()) << "the window shows again after the editor";
}

TEST_F(EntryCommandsTest, AddRefusesTheHotKeyThenAddsTheEntryInKeywordOrder) {
  StartWithFruit();
  ScriptEditor({{[](engine::TDictionaryItem& e) {
                  e.SetKeyword("blueberry");
                  e.SetShortCut(0x0079);
                  SetText(e, "Blue");
                }},
                {[](engine::TDictionaryItem& e) { e.SetShortCut(0x0078); }}});
  form_->Add1->trigger();
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "The shortcut \"F10\" is already assigned to the hot key.\r\n"
                                   "Please specify another shortcut."}));
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "blueberry", "cherry"));
  EXPECT_TRUE(form_->Modified);
  EXPECT_EQ(form_->Grid->Row(), 3);
  EXPECT_EQ(form_->KeyList.back().keyword, "cherry");
  EXPECT_EQ(form_->KeyList.at(1).keyword, "blueberry") << "KeyList follows the refill";
}

TEST_F(EntryCommandsTest, AProposalFillsTheFirstPassOnly) {
  StartWithFruit();
  form_->AddEntryKeyword = "damson";
  form_->AddEntryText.WriteString("Plum");
  ScriptEditor({{[](engine::TDictionaryItem& e) { e.SetKeyword("apple"); }}, {nullptr, false}});
  form_->Add1->trigger();
  EXPECT_THAT(opened_, ElementsAre("Add/65/damson", "Add/1/apple"));
  EXPECT_TRUE(form_->AddEntryKeyword.empty());
  EXPECT_EQ(form_->AddEntryText.Size(), 0);
}

// An entry added while a text's input fields are filled in: when the editor closes, OK or
// Cancel, the focus goes back to the input-field form while it asks a field, else to the
// Text To Type dialog; without them the main window keeps it.
TEST_F(EntryCommandsTest, AddGivesTheFocusBackToTheInputFieldWindowBeingFilledIn) {
  enum class Focus { kMainWindow, kTextToTypeDialog, kInputFieldForm };
  struct Case {
    const char* what;
    bool dialog_open;
    bool form_open;
    bool ok;
    Focus expected;
  };
  const Case cases[] = {
      {"a field is asked, OK", true, true, true, Focus::kInputFieldForm},
      {"a field is asked, Cancel", true, true, false, Focus::kInputFieldForm},
      {"the dialog shows the text, OK", true, false, true, Focus::kTextToTypeDialog},
      {"the dialog shows the text, Cancel", true, false, false, Focus::kTextToTypeDialog},
      {"nothing is filled in, Cancel", false, false, false, Focus::kMainWindow},
  };
  StartWithFruit();
  QWidget dialog;
  QWidget input_form;
  QWidget editor;
  int added = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    windows_.text_to_type_dialog = {test.dialog_open, test.dialog_open, false};
    windows_.input_field_form = {test.form_open, test.form_open, false};
    windows_.text_to_type_dialog_window = &dialog;
    windows_.input_field_form_window = &input_form;
    dialog.setVisible(test.dialog_open && !test.form_open);
    input_form.setVisible(test.form_open);
    form_->SetInputFieldMode(test.dialog_open);
    form_->showNormal();
    form_->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form_.get()) << "Add is chosen in the main window";
    // The editor takes the focus while it is open.
    windows_.edit_entry = [&](engine::TDictionaryItem& entry, std::uint16_t, std::string_view) {
      editor.show();
      editor.activateWindow();
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeWindow(), &editor);
      entry.SetKeyword("date" + std::to_string(++added));
      editor.hide();
      return test.ok;
    };
    form_->Add1->trigger();
    QApplication::processEvents();
    const QWidget* expected = test.expected == Focus::kInputFieldForm     ? &input_form
                              : test.expected == Focus::kTextToTypeDialog ? &dialog
                                                                          : form_.get();
    EXPECT_EQ(QApplication::activeWindow(), expected);
    form_->SetInputFieldMode(false);
  }
}

TEST_F(EntryCommandsTest, ModifyKeepsItsOwnShortcutAndRefusesAnothers) {
  StartWithFruit();
  SelectRow(3);
  ScriptEditor({{[](engine::TDictionaryItem& e) { SetText(e, "Red"); }}});
  form_->Modify1->trigger();
  EXPECT_THAT(answers_->shown(), IsEmpty()) << "its own shortcut is no conflict";
  EXPECT_EQ(TextOf(form_->Dictionary->Items(2)), "Red");

  SelectRow(1);
  ScriptEditor({{[](engine::TDictionaryItem& e) { e.SetShortCut(0x4043); }}, {nullptr, false}});
  form_->Modify1->trigger();
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "The shortcut \"Ctrl+C\" is already assigned to another "
                                   "keyword.\r\nPlease specify another shortcut."}));
  EXPECT_EQ(form_->Dictionary->Items(0).ShortCut(), 0) << "Cancel changed nothing";
}

TEST_F(EntryCommandsTest, ModifyThatRenamesMovesTheEntryToItsNewPlace) {
  StartWithFruit();
  SelectRow(1);
  ScriptEditor({{[](engine::TDictionaryItem& e) { e.SetKeyword("zucchini"); }}});
  form_->Modify1->trigger();
  EXPECT_THAT(Keywords(), ElementsAre("banana", "cherry", "zucchini"));
  EXPECT_EQ(form_->Grid->Row(), 3);
  EXPECT_EQ(TextOf(form_->Dictionary->Items(2)), "An apple");
}

TEST_F(EntryCommandsTest, RemoveThenPasteGivesTheSameEntryBack) {
  StartWithFruit();
  form_->Dictionary->Items(2).SetFlags(0x0005);
  SelectRow(3);
  answers_->Queue(app::mrYes);
  form_->Remove1->trigger();
  ASSERT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "The entry with the keyword \"cherry\" will be deleted.\r\n"
                                   "Are you sure?"}));
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana"));
  EXPECT_EQ(form_->KeyList.size(), 1u) << "no line names the removed entry";
  EXPECT_EQ(form_->Grid->Row(), 2);

  form_->Paste1->trigger();
  ASSERT_THAT(Keywords(), ElementsAre("apple", "banana", "cherry"));
  const engine::TDictionaryItem& back = form_->Dictionary->Items(2);
  EXPECT_EQ(back.ShortCut(), 0x4043);
  EXPECT_EQ(back.Flags(), 0x0005);
  EXPECT_EQ(TextOf(back), "A cherry");
}

TEST_F(EntryCommandsTest, RemoveAnsweredNoOrNotCopiedKeepsTheEntry) {
  StartWithFruit();
  SelectRow(2);
  answers_->Queue(app::mrNo);
  form_->Remove1->trigger();
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "cherry"));
  // Without the entry format the entry cannot go to the clipboard: it stays.
  form_->EntryClipboardFormat = 0;
  answers_->Queue(app::mrYes);
  form_->Remove1->trigger();
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "cherry"));
  EXPECT_FALSE(form_->Modified);
}

TEST_F(EntryCommandsTest, PasteOfAKeywordInUseOpensTheEditorInAddMode) {
  StartWithFruit();
  SelectRow(2);
  form_->Copy1->trigger();
  ScriptEditor({{[](engine::TDictionaryItem& e) { e.SetKeyword("banana2"); }}});
  form_->Paste1->trigger();
  EXPECT_THAT(opened_, ElementsAre("Add/1/banana"));
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "banana2", "cherry"));
  EXPECT_EQ(form_->Dictionary->Items(2).Description(), "Yellow");
}

TEST_F(EntryCommandsTest, ADamagedEntryOnTheClipboardIsRefused) {
  StartWithFruit();
  SelectRow(2);
  form_->Copy1->trigger();
  std::string block = *platform::TheClipboard().GetData(form_->EntryClipboardFormat);
  block.resize(block.size() - 3);
  platform::TheClipboard().Empty();
  platform::TheClipboard().SetData(form_->EntryClipboardFormat, block);
  form_->Paste1->trigger();
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "The entry on the clipboard is damaged or incomplete.\r\n"
                                   "Nothing was pasted."}));
  EXPECT_THAT(Keywords(), ElementsAre("apple", "banana", "cherry"));
  EXPECT_FALSE(form_->Modified);
}

TEST_F(EntryCommandsTest, SearchAgainGoesThroughTheTextsAndAsksAtTheEnd) {
  StartWithFruit();
  form_->XFindDialog1->SetFindText("an");
  SelectRow(1);
  const auto found = [this] {
    return std::make_pair(form_->Grid->Row(), form_->Memo1Control().SelStart());
  };
  form_->FindNext1Click(nullptr);
  EXPECT_EQ(found(), std::make_pair(1, 0));  // "An apple"
  form_->FindNext1Click(nullptr);
  EXPECT_EQ(found(), std::make_pair(2, 3));  // "A banana"
  form_->FindNext1Click(nullptr);
  EXPECT_EQ(found(), std::make_pair(2, 5));
  answers_->Queue(app::mrYes);
  form_->FindNext1Click(nullptr);
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Not Found",
                                   "The search text was not found.\r\nDo you want to restart "
                                   "the search\r\nfrom the beginning of the dictionary?"}));
  EXPECT_EQ(found(), std::make_pair(1, 0));
}

// The rows between the current one and the match are passed over with the dialog's options:
// near misses (another case, part of a longer word) do not stop the search; a miss ends on the
// last row, its text shown, before the question.
TEST_F(EntryCommandsTest, SearchAgainPassesOverRowsWithTheOptionsAndEndsOnTheLastRow) {
  QueueFileAnswer(WriteDictionary("WORK.QMD", {{"a1", "", "Start here"},
                                               {"a2", "", "A Plum tree"},
                                               {"a3", "", "plums and plumage"},
                                               {"a4", "", "nothing"},
                                               {"a5", "", "Sweet\r\nplum, ripe"},
                                               {"a6", "", "the last"}}));
  Start();
  form_->XFindDialog1->SetFindText("plum");
  form_->XFindDialog1->SetOptions(engine::frDown | engine::frMatchCase | engine::frWholeWord);
  SelectRow(1);
  form_->FindNext1Click(nullptr);
  EXPECT_EQ(form_->Grid->Row(), 5);
  EXPECT_EQ(form_->KeywordEdit->text(), "a5");
  EXPECT_EQ(form_->Memo1Control().SelStart(), 7) << "CR LF counts as two";
  EXPECT_EQ(form_->Memo1Control().SelLength(), 4);

  answers_->Queue(app::mrNo);
  int row_asked = 0;
  std::string text_asked;
  QTimer::singleShot(0, [&] {
    row_asked = form_->Grid->Row();
    text_asked = form_->Memo1Control().Text();
  });
  form_->FindNext1Click(nullptr);
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_EQ(answers_->shown()[0].title, "Not Found");
  EXPECT_EQ(row_asked, 6);
  EXPECT_EQ(text_asked, "the last");
  EXPECT_EQ(form_->Grid->Row(), 6) << "No leaves the last row shown";
  EXPECT_EQ(form_->KeywordEdit->text(), "a6");
  EXPECT_EQ(form_->Memo1Control().SelStart(), 0);
}

TEST_F(EntryCommandsTest, SearchAgainWithoutATextOpensTheFindDialog) {
  StartWithFruit();
  form_->FindNext1Click(nullptr);
  EXPECT_FALSE(form_->XFindDialog1->isVisible()) << "the Find command is posted";
  QApplication::processEvents();
  EXPECT_TRUE(form_->XFindDialog1->isVisible());
  form_->XFindDialog1->close();
}

TEST_F(EntryCommandsTest, PrintToFileWritesTheListingAndLeavesTheClipboardAlone) {
  QueueFileAnswer(WriteDictionary(
      "LIST.QMD", {{"a", "first", "Hello"}, {"b", "", std::string("x\ty\x1bz", 5)}}));
  Start();
  platform::TheClipboard().Empty();
  platform::TheClipboard().SetData(platform::CF_TEXT, std::string("mine\0", 5));
  QueueFileAnswer(File("out.txt"));
  form_->PrinttoFile1->trigger();
  const std::string listing = folder_.Read("out.txt");
  const std::string head = "File: " + File("LIST.QMD") + "\r\nPrinted: ";
  ASSERT_EQ(listing.substr(0, head.size()), head);
  const std::size_t entries = listing.find("\r\n", head.size()) + 2;
  EXPECT_EQ(listing.substr(entries),
            "\r\n\r\nKEYWORD: a\r\nDESCRIPTION: first\r\nHello"
            "\r\n\r\nKEYWORD: b\r\nDESCRIPTION: \r\nx\ty z");
  EXPECT_EQ(*platform::TheClipboard().GetData(platform::CF_TEXT), std::string("mine\0", 5));
  EXPECT_TRUE(form_->isVisible());
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

TEST_F(EntryCommandsTest, TheHookStaysQuietWhileTheEditorReadsKeys) {
  StartWithFruit();
  // A late deactivation may have left the hook listening while the window was in front.
  form_->Hook().HookSetFSMState(hook_library::FSM_LISTEN);
  std::vector<int> states;
  windows_.edit_entry = [this, &states](engine::TDictionaryItem&, std::uint16_t, std::string_view) {
    states.push_back(HookState());
    // The program loses the focus while the editor is open: the hook stays quiet.
    form_->ApplicationDeactivate();
    states.push_back(HookState());
    return false;
  };
  form_->Add1->trigger();
  EXPECT_THAT(states, ElementsAre(hook_library::FSM_QUIET, hook_library::FSM_QUIET));
}

}  // namespace
}  // namespace main_form_test
