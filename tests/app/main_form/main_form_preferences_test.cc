// File > Preferences with the preferences dialog: it opens on its page filled from the main
// window, OK stores every option at once and writes the INI keys, Cancel changes nothing, and
// a hot key chosen in it is the hot key at once.
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app/adapters/qt_text.h"
#include "app/dialogs/prefs_dlg.h"
#include "engine/link_library_api.h"
#include "link_call_log.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "platform/modules.h"
#include "tests/app/dialogs/modal_box_script.h"

namespace main_form_test {
namespace {

using app::TPreferencesDlg;
using app::test_support::ModalBoxScript;
using ::testing::Contains;

constexpr engine::KeyCode kF6 = 0x75;
constexpr engine::KeyCode kF10 = 0x79;

class PreferencesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    windows_.execute_preferences = [this](app::TMainForm& form, int page) {
      return app::ExecutePreferences(form, page, choosers_);
    };
    choosers_.choose_key = [this](engine::KeyCode& code) {
      if (!next_key_) return false;
      code = *next_key_;
      return true;
    };
    choosers_.edit_file_shortcut = [this](std::string& file, engine::KeyCode& code,
                                          std::string& name) {
      shortcut_dialogs_.push_back({file, code, name});
      if (shortcut_answers_.empty()) return false;
      const std::optional<app::FileShortcutRow> answer = shortcut_answers_.front();
      shortcut_answers_.pop_front();
      if (!answer) return false;
      file = answer->file;
      code = answer->code;
      name = answer->display_name;
      return true;
    };
    choosers_.choose_color = [this](app::TColor) { return next_color_; };
    choosers_.choose_font = [this](const QFont&) { return next_font_; };
  }
  void TearDown() override {
    MainFormTest::TearDown();
    platform::SetSystemVariant(std::nullopt);
  }

  // File > Preferences with the user's hands on the dialog.
  void Preferences(const std::function<void(TPreferencesDlg&)>& user, QAction* command = nullptr) {
    const ModalBoxScript script({[&user](QDialog& box) {
      auto* dialog = qobject_cast<TPreferencesDlg*>(&box);
      ASSERT_NE(dialog, nullptr);
      user(*dialog);
    }});
    (command != nullptr ? command : form_->Preferences1)->trigger();
  }
  std::string Preference(const std::string& key) {
    return platform::TIniFile(File("QUILLMRK.INI")).ReadString("Preferences", key, "(none)");
  }

  app::PreferencesChoosers choosers_;
  std::optional<engine::KeyCode> next_key_;
  std::optional<app::TColor> next_color_;
  std::optional<QFont> next_font_;
  // The file-shortcut dialog: what it was opened with, and the user's answers in order
  // (nothing for Cancel; Cancel when none is left).
  std::vector<app::FileShortcutRow> shortcut_dialogs_;
  std::deque<std::optional<app::FileShortcutRow>> shortcut_answers_;
};

std::vector<app::FileShortcutRow> Rows(const TPreferencesDlg& dialog) {
  std::vector<app::FileShortcutRow> rows;
  for (int row = 0; row < dialog.FileGrid->rowCount(); ++row) {
    rows.push_back(dialog.FileShortcutAt(row));
  }
  return rows;
}

TEST_F(PreferencesTest, TheDialogOpensOnItsPageFilledFromTheMainWindow) {
  WriteIni(
      "[Preferences]\nHotKey=117\nClipboardCommand=Ctrl+V\nQuickKeywordInput=1\n"
      "BeepOnEmptyText=0\nUseClipboard=0\nAutoSave=1\nAutoReplaceHint=0\n"
      "AutoReplaceBeep=1\n[FileShortcuts]\n/apps/EDIT NOTES.TXT=8246\n");
  app::TMainForm& form = Start();
  ASSERT_TRUE(form.Preferences1->isEnabled());
  Preferences([](TPreferencesDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Quillmark Preferences");
    EXPECT_EQ(dialog.TabbedNotebook1->currentIndex(), 0);
    EXPECT_EQ(dialog.TabbedNotebook1->tabText(3), "&4. AutoReplace");
    EXPECT_EQ(dialog.HotKeyEdit->text(), "F6");
    EXPECT_EQ(dialog.PasteKeyEdit->text(), "Ctrl+V");
    EXPECT_TRUE(dialog.HotKeyEdit->isReadOnly());
    EXPECT_TRUE(dialog.QuickKeywordChk->isChecked());
    EXPECT_EQ(dialog.QuickKeywordChk->text(), "Enable &Quick Keyword Input ");
    EXPECT_FALSE(dialog.BeepEmptyChk->isChecked());
    EXPECT_TRUE(dialog.SimulateOpt->isChecked());
    EXPECT_TRUE(dialog.AutoSaveChk->isChecked());
    EXPECT_TRUE(dialog.AutoReplaceBeepChk->isChecked());
    EXPECT_TRUE(dialog.AutoCompleteChk->isChecked());
    EXPECT_TRUE(dialog.AutoHintHideOpt->isChecked());
    ASSERT_EQ(dialog.FileGrid->rowCount(), 1);
    EXPECT_EQ(dialog.FileGrid->item(0, 0)->text(), "Shift+6");
    EXPECT_EQ(dialog.FileGrid->item(0, 1)->text(), "EDIT");
    EXPECT_EQ(dialog.FileGrid->item(0, 2)->text(), "/apps/EDIT NOTES.TXT");
    dialog.CancelBtn->click();
  });
  Preferences(
      [](TPreferencesDlg& dialog) {
        EXPECT_EQ(dialog.TabbedNotebook1->currentIndex(), TPreferencesDlg::kFileShortcutsPage);
        dialog.CancelBtn->click();
      },
      form.EditShortcuts1);
  for (int page : {7, -1}) {
    const ModalBoxScript script({[](QDialog& box) {
      EXPECT_EQ(static_cast<TPreferencesDlg&>(box).TabbedNotebook1->currentIndex(), 0);
      box.reject();
    }});
    EXPECT_FALSE(app::ExecutePreferences(form, page, choosers_));
  }
}

TEST_F(PreferencesTest, CancelChangesNothing) {
  app::TMainForm& form = Start();
  const app::TColor color = form.GetBackgroundColor();
  const QFont editor = form.EditorFont;
  const std::string ini = ReadIni();
  next_key_ = kF6;
  next_color_ = 0x123456;
  QFont chosen("Serif", 17);
  next_font_ = chosen;
  shortcut_answers_.push_back(app::FileShortcutRow{"/usr/bin/editor", 0x76, "Editor"});
  Preferences([](TPreferencesDlg& dialog) {
    dialog.HotKeyBtn->click();
    dialog.BackgroundColorBtn->click();
    dialog.EditorFontBtn->click();
    dialog.GridFontBtn->click();
    for (QCheckBox* box : {dialog.QuickKeywordChk, dialog.RemainIconizedChk, dialog.AutoSaveChk,
                           dialog.AutoCompleteChk}) {
      box->toggle();
    }
    dialog.SimulateOpt->setChecked(true);
    dialog.AddFileBtn->click();
    dialog.CancelBtn->click();
  });
  EXPECT_EQ(shortcut_dialogs_.size(), 1u);
  EXPECT_TRUE(form.FileShortcutList.empty());
  EXPECT_EQ(form.HotKeyCode, kF10);
  EXPECT_EQ(form.KeyList.at(0).text, "121");
  EXPECT_TRUE(form.UseClipboard);
  EXPECT_FALSE(form.QuickKeywordInput || form.RemainIconized || form.AutoSave);
  EXPECT_NE(form.AutoReplaceOptions & engine::kAutoComplete, 0);
  EXPECT_EQ(form.GetBackgroundColor(), color);
  EXPECT_EQ(form.EditorFont, editor);
  EXPECT_EQ(ReadIni(), ini);
}

TEST_F(PreferencesTest, OkStoresEveryOptionAndWritesItsKeys) {
  app::TMainForm& form = Start();
  next_color_ = 0x123456;
  QFont chosen("Serif", 17);
  chosen.setBold(true);
  next_font_ = chosen;
  Preferences([](TPreferencesDlg& dialog) {
    for (QCheckBox* box : {dialog.QuickKeywordChk, dialog.RemainIconizedChk, dialog.BeepHotKeyChk,
                           dialog.BeepEmptyChk, dialog.BeepAfterTransferChk, dialog.RunMinimizedChk,
                           dialog.AutoSaveChk, dialog.DoNotConfirmExitChk,
                           dialog.AutoReplaceBeepChk, dialog.AutoCompleteChk}) {
      box->toggle();
    }
    dialog.SimulateOpt->setChecked(true);
    dialog.AutoHintShowOpt->setChecked(true);
    dialog.BackgroundColorBtn->click();
    dialog.EditorFontBtn->click();
    EXPECT_EQ(dialog.EditorFontLbl->text(), "Serif 17 pts");
    dialog.OKBtn->click();
  });
  EXPECT_TRUE(form.QuickKeywordInput && form.RemainIconized && form.BeepOnHotKey &&
              form.BeepAfterInsert && form.RunMinimized && form.AutoSave && form.NoConfirmExit);
  EXPECT_FALSE(form.BeepOnEmptyText || form.UseClipboard);
  EXPECT_EQ(form.AutoReplaceOptions, engine::kAutoReplace | engine::kAutoReplaceBeep |
                                         engine::kAutoReplaceHint | engine::kAutoReplaceAlwaysShow);
  EXPECT_EQ(form.GetBackgroundColor(), 0x123456);
  EXPECT_EQ(form.EditorFont.family(), "Serif");
  EXPECT_EQ(form.Memo1->font().pointSize(), 17);
  const std::pair<const char*, const char*> keys[] = {{"QuickKeywordInput", "1"},
                                                      {"RemainIconized", "1"},
                                                      {"BeepOnHotKey", "1"},
                                                      {"BeepOnEmptyText", "0"},
                                                      {"BeepAfterInsert", "1"},
                                                      {"UseClipboard", "0"},
                                                      {"RunMinimized", "1"},
                                                      {"AutoSave", "1"},
                                                      {"NoConfirmExit", "1"},
                                                      {"AutoReplaceBeep", "1"},
                                                      {"AutoComplete", "0"},
                                                      {"AutoReplaceHint", "1"},
                                                      {"AutoReplaceAlwaysShow", "1"},
                                                      {"BackgroundColor", "1193046"},
                                                      {"EditorFontName", "Serif"},
                                                      {"EditorFontSize", "17"},
                                                      {"EditorFontBold", "1"},
                                                      {"HotKey", "121"},
                                                      {"ClipboardCommand", "Shift+Ins"}};
  for (const auto& [key, value] : keys) EXPECT_EQ(Preference(key), value) << key;
}

// The hot key chosen in the dialog is the hot key as soon as OK is pressed, and after a
// restart: the new key brings up the keyword box, the old one reaches the program that has
// the focus.
TEST_F(PreferencesTest, AHotKeyChosenInTheDialogIsTheHotKeyAtOnce) {
  app::TMainForm& form = Start();
  next_key_ = kF6;
  Preferences([](TPreferencesDlg& dialog) {
    dialog.HotKeyBtn->click();
    EXPECT_EQ(dialog.HotKeyEdit->text(), "F6");
    dialog.OKBtn->click();
  });
  EXPECT_EQ(form.HotKeyCode, kF6);
  EXPECT_EQ(form.KeyList.at(0).text, "117");
  EXPECT_EQ(Preference("HotKey"), "117");
  form.HideBtnClick();
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  PressKey(platform::VK_F10);
  EXPECT_TRUE(form.isMinimized()) << "the old hot key is no longer the program's";
  PressKey(static_cast<std::uint8_t>(kF6));
  EXPECT_FALSE(form.isMinimized());
  EXPECT_EQ(form.TargetWindow, target_);

  // And after a restart.
  StopForm();
  app::TMainForm& again = Start();
  EXPECT_EQ(again.HotKeyCode, kF6);
  again.HideBtnClick();
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  PressKey(static_cast<std::uint8_t>(kF6));
  EXPECT_FALSE(again.isMinimized());
}

TEST_F(PreferencesTest, TheDelayBoxFollowsTheTypingEngine) {
  struct Case {
    platform::SystemVariant variant;
    int delay;
    bool tick;
    bool shown;
    int stored;
  };
  const Case cases[] = {
      {platform::SystemVariant::kWindowsNT, 250, false, false, 250},
      {platform::SystemVariant::kWindows95, 0, true, true, 100},
      {platform::SystemVariant::kWindows95, 250, true, true, 250},
      {platform::SystemVariant::kWindows95, 250, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    platform::SetSystemVariant(c.variant);
    WriteIni("[Preferences]\nDelay=" + std::to_string(c.delay) + "\n");
    StopForm();
    app::TMainForm& form = Start();
    Preferences([&c](TPreferencesDlg& dialog) {
      EXPECT_EQ(!dialog.AddDelayChk->isHidden(), c.shown);
      if (c.shown) EXPECT_EQ(dialog.AddDelayChk->isChecked(), c.delay > 0);
      dialog.AddDelayChk->setChecked(c.tick);
      dialog.OKBtn->click();
    });
    EXPECT_EQ(form.TypingDelay, c.stored);
    EXPECT_EQ(Preference("Delay"), std::to_string(c.stored));
  }
}

TEST_F(PreferencesTest, AFontKeepsOnlyRegularOrBold) {
  app::TMainForm& form = Start();
  QFont bold_italic("Serif", 12);
  bold_italic.setBold(true);
  bold_italic.setItalic(true);
  bold_italic.setUnderline(true);
  next_font_ = bold_italic;
  Preferences([this](TPreferencesDlg& dialog) {
    dialog.GridFontBtn->click();
    QFont italic("Sans", 9);
    italic.setItalic(true);
    next_font_ = italic;
    dialog.EditorFontBtn->click();
    dialog.OKBtn->click();
  });
  const std::vector<ShownBox> expected(
      2, ShownBox{"Warning", "The font style can only be Regular or Bold."});
  EXPECT_EQ(answers_->shown(), expected);
  const QFont grid = form.GetGridFont();
  EXPECT_TRUE(grid.bold());
  EXPECT_FALSE(grid.italic() || grid.underline());
  EXPECT_FALSE(form.EditorFont.bold() || form.EditorFont.italic());
}

// The AutoReplace options reach the loaded link library at once.
TEST_F(PreferencesTest, TheAutoReplaceOptionsReachTheLinkLibraryAtOnce) {
  folder_.Write("HISTORY.CFG", WriteDictionary("WORK.QMD", {{"a", "", "x"}}) + "\r\n");
  app::TMainForm& form = Start();
  ASSERT_TRUE(form.LinkLibrary().Loaded());
  test_link::TheLinkLog().Reset();
  Preferences([](TPreferencesDlg& dialog) {
    dialog.AutoHintShowOpt->setChecked(true);
    dialog.OKBtn->click();
  });
  EXPECT_THAT(test_link::TheLinkLog().CallNames(), Contains("QM_SETAUTOREPLACEOPTIONS"));
  EXPECT_EQ(form.AutoReplaceOptions & engine::kAutoReplaceAlwaysShow,
            engine::kAutoReplaceAlwaysShow);
}

// The file-shortcut page: Add, Edit and Remove through the file-shortcut dialog, the empty
// row of an empty list, and OK storing the list with its codes, the menu and the INI lines;
// the new shortcuts work at once.
TEST_F(PreferencesTest, TheFileShortcutPageEditsTheListAndOkStoresIt) {
  constexpr engine::KeyCode kF7 = 0x76;
  constexpr engine::KeyCode kF8 = 0x77;
  constexpr engine::KeyCode kCtrlF9 = 0x78 | engine::kCtrlBit;
  const std::string other = WriteDictionary("OTHER.QMD", {{"b", "", "y"}});
  app::TMainForm& form = Start();
  shortcut_answers_ = {app::FileShortcutRow{"/usr/bin/editor notes.txt", kF7, "editor"},
                       std::nullopt, app::FileShortcutRow{other, kF8, "Other"},
                       app::FileShortcutRow{"/usr/bin/mail", kCtrlF9, "Mail"},
                       app::FileShortcutRow{"/usr/bin/mailer", kCtrlF9, "Mail"}};
  answers_->Queue(app::mrNo);
  answers_->Queue(app::mrYes);
  Preferences([&](TPreferencesDlg& dialog) {
    EXPECT_TRUE(dialog.HoldsOnlyTheEmptyRow());
    EXPECT_EQ(dialog.FileGrid->rowCount(), 1);
    // Edit and Remove on the empty row do nothing.
    dialog.EditBtn->click();
    dialog.RemoveFileBtn->click();
    EXPECT_TRUE(shortcut_dialogs_.empty());
    EXPECT_TRUE(answers_->shown().empty());
    // Add on the empty row fills it.
    dialog.AddFileBtn->click();
    EXPECT_EQ(dialog.FileGrid->rowCount(), 1);
    EXPECT_EQ(dialog.FileGrid->item(0, 0)->text(), "F7");
    // An Add cancelled takes its row away again.
    dialog.AddFileBtn->click();
    EXPECT_EQ(dialog.FileGrid->rowCount(), 1);
    dialog.AddFileBtn->click();
    dialog.AddFileBtn->click();
    ASSERT_EQ(dialog.FileGrid->rowCount(), 3);
    EXPECT_EQ(dialog.FileGrid->item(2, 0)->text(), "Ctrl+F9");
    EXPECT_EQ(shortcut_dialogs_.back(), (app::FileShortcutRow{"", 0, ""})) << "a new row";
    // Edit opens the dialog on the current row, which keeps its own key.
    dialog.FileGrid->setCurrentCell(2, 0);
    dialog.EditBtn->click();
    EXPECT_EQ(shortcut_dialogs_.back(), (app::FileShortcutRow{"/usr/bin/mail", kCtrlF9, "Mail"}));
    // Remove asks first; No keeps the row.
    dialog.FileGrid->setCurrentCell(0, 0);
    dialog.RemoveFileBtn->click();
    EXPECT_EQ(dialog.FileGrid->rowCount(), 3);
    dialog.RemoveFileBtn->click();
    EXPECT_EQ(Rows(dialog), (std::vector<app::FileShortcutRow>{
                                {other, kF8, "Other"}, {"/usr/bin/mailer", kCtrlF9, "Mail"}}));
    dialog.OKBtn->click();
  });
  const std::vector<ShownBox> asked(
      2, ShownBox{"Confirm", "Remove the item\r\n\"/usr/bin/editor notes.txt\" ?"});
  EXPECT_EQ(answers_->shown(), asked);
  EXPECT_EQ(form.FileShortcutList,
            (app::TCodedStringList{{other, kF8}, {"/usr/bin/mailer", kCtrlF9}}));
  EXPECT_EQ(form.DisplayNameList, (app::TCodedStringList{{"Other", kF8}, {"Mail", kCtrlF9}}));
  const platform::TIniFile ini(File("QUILLMRK.INI"));
  EXPECT_EQ(ini.ReadString("FileShortcuts", other, ""), "119,Other");
  EXPECT_EQ(ini.ReadString("FileShortcuts", "/usr/bin/mailer", ""), "16504,Mail");
  ASSERT_EQ(form.Shortcuts1->actions().size(), 4);
  EXPECT_EQ(form.Shortcuts1->actions().at(3)->text(), "Mail");

  // The shortcuts work at once from another program.
  form.HideBtnClick();
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  PressKey(static_cast<std::uint8_t>(kF8));
  EXPECT_EQ(form.DictionaryFileName, other) << "the dictionary opens as a page";
}

// The list's three checks, each reopening the dialog with what the user last entered.
TEST_F(PreferencesTest, AFileShortcutIsCheckedBeforeItJoinsTheList) {
  constexpr engine::KeyCode kF7 = 0x76;
  constexpr engine::KeyCode kF8 = 0x77;
  WriteIni("[FileShortcuts]\n/usr/bin/editor=118\n");
  Start();
  struct Case {
    app::FileShortcutRow entered;
    ShownBox said;
  };
  const Case cases[] = {
      {{"A=B", kF8, "A"}, {"Error", "The filename cannot contain the '=' character."}},
      {{"/usr/bin/mail", kF6, "mail"},
       {"Error", "'F6' is defined as the hot key.\r\nPlease specify another shortcut"}},
      {{"/usr/bin/mail", kF7, "mail"}, {"Error", "'F7' is already in the list."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered.file);
    shortcut_dialogs_.clear();
    answers_->Clear();
    next_key_ = kF6;
    shortcut_answers_ = {c.entered, std::nullopt};
    Preferences([](TPreferencesDlg& dialog) {
      // The hot key chosen in the dialog counts before OK.
      dialog.HotKeyBtn->click();
      dialog.AddFileBtn->click();
      EXPECT_EQ(dialog.FileGrid->rowCount(), 1) << "refused, then cancelled";
      dialog.CancelBtn->click();
    });
    EXPECT_EQ(answers_->shown(), std::vector<ShownBox>{c.said});
    ASSERT_EQ(shortcut_dialogs_.size(), 2u);
    EXPECT_EQ(shortcut_dialogs_[1], c.entered) << "reopened with what was entered";
  }
}

// The list keeps each key as its code, whether or not its key text reads back as that code,
// and shows a shortcut without a name under its program's file name, which OK then stores
// unless it is the whole line.
TEST_F(PreferencesTest, OkKeepsTheCodesAndStoresTheNamesShown) {
  WriteIni(
      "[FileShortcuts]\n/apps/EDIT NOTES.TXT=118\nNOTEPAD=119\n/bin/odd=16391,Odd\n"
      "/bin/pad=8294,Pad\n");
  app::TMainForm& form = Start();
  Preferences([](TPreferencesDlg& dialog) {
    ASSERT_EQ(dialog.FileGrid->rowCount(), 4);
    EXPECT_EQ(dialog.FileGrid->item(0, 1)->text(), "EDIT");
    EXPECT_EQ(dialog.FileGrid->item(1, 1)->text(), "NOTEPAD");
    dialog.OKBtn->click();
  });
  EXPECT_EQ(form.FileShortcutList, (app::TCodedStringList{{"/apps/EDIT NOTES.TXT", 118},
                                                          {"NOTEPAD", 119},
                                                          {"/bin/odd", 16391},
                                                          {"/bin/pad", 8294}}));
  EXPECT_EQ(form.DisplayNameList,
            (app::TCodedStringList{{"EDIT", 118}, {"", 119}, {"Odd", 16391}, {"Pad", 8294}}));
  const platform::TIniFile ini(File("QUILLMRK.INI"));
  EXPECT_EQ(ini.ReadString("FileShortcuts", "/bin/odd", ""), "16391,Odd");
  EXPECT_EQ(ini.ReadString("FileShortcuts", "/bin/pad", ""), "8294,Pad");
  EXPECT_EQ(ini.ReadString("FileShortcuts", "NOTEPAD", ""), "119,");
}

// A row dragged with the left mouse button moves there; the rows between make room, and the
// selection stays on the row index it had.
TEST_F(PreferencesTest, ARowDraggedMovesAndTheOthersMakeRoom) {
  WriteIni("[FileShortcuts]\n/bin/one=118\n/bin/two=119\n/bin/three=120\n");
  Start();
  Preferences([](TPreferencesDlg& dialog) {
    dialog.TabbedNotebook1->setCurrentIndex(TPreferencesDlg::kFileShortcutsPage);
    QWidget* viewport = dialog.FileGrid->viewport();
    const auto centre = [&dialog](int row) {
      return QPoint(
          10, dialog.FileGrid->rowViewportPosition(row) + dialog.FileGrid->rowHeight(row) / 2);
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(2));
    for (int step = 1; step <= 4; ++step) {
      QMouseEvent move(QEvent::MouseMove, centre(2) - QPoint(0, step * 10),
                       viewport->mapToGlobal(centre(2) - QPoint(0, step * 10)), Qt::NoButton,
                       Qt::LeftButton, {});
      QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(0));
    std::vector<std::string> files;
    for (const app::FileShortcutRow& row : Rows(dialog)) files.push_back(row.file);
    EXPECT_EQ(files, (std::vector<std::string>{"/bin/three", "/bin/one", "/bin/two"}));
    EXPECT_EQ(dialog.FileGrid->currentRow(), 2);
    EXPECT_EQ(dialog.FileShortcutAt(0).code, 120) << "the code moves with its row";
    dialog.CancelBtn->click();
  });
}

// Files dropped on the dialog while the file-shortcut page shows: the first one becomes a new
// row through the file-shortcut dialog; on another page nothing happens.
TEST_F(PreferencesTest, AFileDroppedOnTheShortcutPageBecomesARow) {
  Start();
  shortcut_answers_ = {app::FileShortcutRow{"/home/user/a.qmd", 0x76, "a.qmd"}};
  Preferences(
      [this](TPreferencesDlg& dialog) {
        EXPECT_TRUE(dialog.acceptDrops()) << "opened on the page";
        dialog.FilesDropped({"/home/user/a.qmd", "/home/user/b.qmd"});
        ASSERT_EQ(shortcut_dialogs_.size(), 1u);
        EXPECT_EQ(shortcut_dialogs_[0].file, "/home/user/a.qmd");
        EXPECT_EQ(Rows(dialog).size(), 1u);
        dialog.TabbedNotebook1->setCurrentIndex(0);
        EXPECT_FALSE(dialog.acceptDrops());
        dialog.FilesDropped({"/home/user/c.qmd"});
        EXPECT_EQ(shortcut_dialogs_.size(), 1u);
        dialog.CancelBtn->click();
      },
      form_->EditShortcuts1);
}

// A new hot key that another program holds is not taken silently: OK asks, No goes back to
// the dialog with nothing changed, Yes takes it. A key nobody else holds, or the hot key
// kept as it was, asks nothing.
TEST_F(PreferencesTest, ANewHotKeyAnotherProgramHoldsIsConfirmedAtOk) {
  constexpr engine::KeyCode kCtrlF6 = kF6 | engine::kCtrlBit;
  desktop_->HoldKeyElsewhere(static_cast<std::uint8_t>(kF6), {.ctrl = true});
  desktop_->HoldKeyElsewhere(platform::VK_F10, {});
  app::TMainForm& form = Start();
  next_key_ = kCtrlF6;
  answers_->Queue(app::mrNo);
  answers_->Queue(app::mrYes);
  Preferences([&form](TPreferencesDlg& dialog) {
    dialog.HotKeyBtn->click();
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible()) << "No: the dialog stays";
    EXPECT_EQ(form.HotKeyCode, kF10);
    EXPECT_EQ(dialog.TabbedNotebook1->currentIndex(), 0);
    dialog.OKBtn->click();
  });
  const ShownBox said{"Warning",
                      "'Ctrl+F6' is taken by another program (often the window manager): that "
                      "program gets the key too whenever you press it.\r\nUse it as the hot "
                      "key anyway?"};
  EXPECT_EQ(answers_->shown(), std::vector<ShownBox>(2, said));
  EXPECT_EQ(form.HotKeyCode, kCtrlF6);
  EXPECT_EQ(Preference("HotKey"), std::to_string(kCtrlF6));

  answers_->Clear();
  for (const engine::KeyCode key : {kCtrlF6, kF6}) {
    next_key_ = key;
    Preferences([](TPreferencesDlg& dialog) {
      dialog.HotKeyBtn->click();
      dialog.OKBtn->click();
    });
    EXPECT_EQ(form.HotKeyCode, key);
  }
  EXPECT_TRUE(answers_->shown().empty()) << "F6 alone is free; Ctrl+F6 was the hot key already";
}

// The desktop tells of another program's activation while the preferences dialog is open (the
// focus went elsewhere between two of its dialogs), which keeps the hook quiet; the toolkit saw
// the program active all along and tells nothing more. Once the dialog has closed with the
// focus in another program, the hook listens: the new hot key works there at once.
TEST_F(PreferencesTest, AFocusLostWhileTheDialogWasOpenLeavesTheHookListeningAfterIt) {
  app::TMainForm& form = Start();
  next_key_ = kF6;
  Preferences([this, &form](TPreferencesDlg& dialog) {
    dialog.HotKeyBtn->click();
    desktop_->SetForegroundWindow(target_);
    // The toolkit sees the program active, as a desktop's toolkit does while the dialog is
    // in front.
    dialog.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    platform::SendMessage(form.Handle(), platform::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(HookState(), hook_library::FSM_QUIET) << "quiet while the dialog is open";
    dialog.OKBtn->click();
  });
  EXPECT_TRUE(QTest::qWaitFor([this] { return HookState() == hook_library::FSM_LISTEN; }, 3000))
      << "the hook stays quiet: no key is the program's any more";
  PressKey(static_cast<std::uint8_t>(kF6));
  EXPECT_EQ(form.TargetWindow, target_);
}

}  // namespace
}  // namespace main_form_test
