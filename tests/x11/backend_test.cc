// The backend is chosen at start: the X11 desktop when a display is set and answers, the
// simulated one otherwise.
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Sets DISPLAY for one test and puts it back afterwards.
class DisplayVariable {
 public:
  explicit DisplayVariable(const char* value) {
    if (const char* old = std::getenv("DISPLAY")) saved_ = old;
    if (value != nullptr) {
      setenv("DISPLAY", value, 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  ~DisplayVariable() {
    if (saved_) {
      setenv("DISPLAY", saved_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(Backend, TheX11DesktopWhenTheDisplayAnswers) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
  EXPECT_EQ(CreateDesktop()->BackendName(), "x11");
}

TEST(Backend, TheSimulatedDesktopOtherwise) {
  for (const char* display : {static_cast<const char*>(nullptr), "", ":9999"}) {
    const DisplayVariable variable(display);
    EXPECT_EQ(CreateDesktop()->BackendName(), "sim") << (display ? display : "unset");
  }
}

}  // namespace
}  // namespace platform
