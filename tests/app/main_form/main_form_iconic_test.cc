// The keyword box of a window kept iconic (RemainIconized): the desktop gives it the keys the
// user presses as key and character messages, since its window is not on the screen; the
// keyword and Enter type the entry into the target, Esc puts the road away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/adapters/qt_text.h"
#include "main_form_fixture.h"
#include "platform/hooks.h"

namespace main_form_test {
namespace {

using hook_library::FSM_LISTEN;
using ::testing::IsEmpty;

class IconicKeywordBoxTest : public MainFormTest {
 protected:
  app::TMainForm& StartIconic() {
    return StartPutAway({{"sig", "", "Regards"}},
                        "[Preferences]\nRemainIconized=1\nUseClipboard=0\n");
  }
  // What the desktop sends the focused box for the user's keys.
  void Type(const std::string& text) {
    for (const char character : text) {
      platform::SendMessage(form_->KeywordEditWindow(), platform::WM_CHAR,
                            static_cast<unsigned char>(character), 1);
    }
  }
  void Press(int vk) {
    platform::SendMessage(form_->KeywordEditWindow(), platform::WM_KEYDOWN,
                          static_cast<platform::WPARAM>(vk), 1);
  }
};

TEST_F(IconicKeywordBoxTest, TheKeysTypeTheKeywordAndEnterTypesTheEntry) {
  app::TMainForm& form = StartIconic();
  PressHotKey();
  ASSERT_TRUE(form.isMinimized());
  ASSERT_EQ(platform::GetFocus(), form.KeywordEditWindow());
  Type("sx");
  Press(platform::VK_BACK);
  Type("ig");
  EXPECT_EQ(app::AnsiFromQString(form.KeywordEdit->text()), "sig");
  EXPECT_EQ(form.ApplicationTitle(), "sig");
  Press(platform::VK_RETURN);
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Regards");
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(IconicKeywordBoxTest, EscPutsTheRoadAwayWithoutTyping) {
  app::TMainForm& form = StartIconic();
  PressHotKey();
  Type("sig");
  Press(platform::VK_ESCAPE);
  RunTypingTimer();
  EXPECT_THAT(TargetText(), IsEmpty());
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

}  // namespace
}  // namespace main_form_test
