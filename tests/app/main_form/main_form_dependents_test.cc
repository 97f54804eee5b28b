// The main window and the windows that depend on it: what they ask it is answered from the
// main window's own state and from the windows themselves.
#include <gtest/gtest.h>

#include "app/main_form/main_window_queries.h"
#include "main_form_fixture.h"

namespace main_form_test {
namespace {

class DependentWindowsTest : public MainFormTest {};

TEST_F(DependentWindowsTest, TheQueriesFollowTheRoadAndTheInputFieldWindows) {
  WriteIni("[Preferences]\nAutoReplace=0\n");
  QueueFileAnswer(WriteDictionary("WORK.QMD", {{"a", "", "x"}, {"b", "", "y"}}));
  app::TMainForm& form = Start();
  const app::MainWindowQueries& queries = form;
  EXPECT_EQ(queries.LoadedDictionary().Count(), 2);
  EXPECT_EQ(queries.TypingTarget(), platform::kNoWindow);
  EXPECT_FALSE(queries.IsInInputFieldMode());
  EXPECT_EQ(queries.TextToTypeDialogPresence(), app::WindowPresence{});

  form.ApplicationDeactivate();
  PressHotKey();
  EXPECT_EQ(queries.TypingTarget(), target_);

  windows_.text_to_type_dialog = {true, true, true};
  windows_.input_field_form = {true, false, false};
  form.SetInputFieldMode(true);
  EXPECT_TRUE(queries.IsInInputFieldMode());
  EXPECT_EQ(queries.TextToTypeDialogPresence(), (app::WindowPresence{true, true, true}));
  EXPECT_EQ(queries.InputFieldFormPresence(), (app::WindowPresence{true, false, false}));
  form.SetInputFieldMode(false);
}

TEST_F(DependentWindowsTest, ATextWithInputTagsGoesToTheTextToTypeDialogFirst) {
  int opened = 0;
  windows_.show_text_to_type_dialog = [&opened](app::TMainForm&) {
    ++opened;
    return true;
  };
  WriteIni("[Preferences]\nAutoReplace=0\n");
  QueueFileAnswer(WriteDictionary("WORK.QMD", {{"form", "", "Dear {@input name}"}}));
  app::TMainForm& form = Start();
  form.ApplicationDeactivate();
  PressHotKey();
  TypeKeyword("form");
  form.TypeItBtnClick();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(form.InputFieldMode);
  EXPECT_FALSE(form.Timer1.isActive()) << "the dialog starts the typing itself";
  form.SetInputFieldMode(false);
}

}  // namespace
}  // namespace main_form_test
