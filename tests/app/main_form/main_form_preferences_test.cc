// File > Preferences with the preferences dialog: it opens on its page filled from the main
// window, OK stores every option at once and writes the INI keys, Cancel changes nothing, and
// a hot key chosen in it is the hot key at once.
#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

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
};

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
    dialog.CancelBtn->click();
  });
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

}  // namespace
}  // namespace main_form_test
