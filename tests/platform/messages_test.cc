#include "platform/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct Recorder : WindowProcedure {
  std::vector<UINT> received;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM) override {
    received.push_back(message);
    return static_cast<LRESULT>(wparam) + 1;
  }
};

TEST(Messages, SendAnswersAtOncePostWaitsForDispatch) {
  Recorder recorder;
  OwnWindow window(recorder);
  EXPECT_TRUE(IsOwnWindow(window.handle()));
  EXPECT_EQ(SendMessage(window.handle(), WM_USER + 100, 41, 0), 42);
  EXPECT_TRUE(PostMessage(window.handle(), WM_LBUTTONDOWN, 0, 0));
  EXPECT_TRUE(PostMessage(window.handle(), WM_LBUTTONUP, 0, 0));
  EXPECT_EQ(recorder.received, std::vector<UINT>{WM_USER + 100});
  EXPECT_EQ(DispatchPostedMessages(), 2);
  EXPECT_EQ(recorder.received, (std::vector<UINT>{WM_USER + 100, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(Messages, AGoneWindowReceivesNothing) {
  Recorder recorder;
  HWND handle;
  {
    OwnWindow window(recorder);
    handle = window.handle();
    PostMessage(handle, WM_COMMAND, 1, 0);
  }
  EXPECT_FALSE(IsOwnWindow(handle));
  EXPECT_EQ(DispatchPostedMessages(), 0);
  EXPECT_EQ(SendMessage(handle, WM_COMMAND, 1, 0), 0);
  EXPECT_FALSE(PostMessage(handle, WM_COMMAND, 1, 0));
  EXPECT_TRUE(recorder.received.empty());
  EXPECT_FALSE(IsOwnWindow(0x1234));  // a foreign window's id
}

TEST(Messages, WakeupFiresWhenTheQueueTurnsNonEmpty) {
  Recorder recorder;
  OwnWindow window(recorder);
  int wakeups = 0;
  SetPostedMessageWakeup([&wakeups] { ++wakeups; });
  PostMessage(window.handle(), WM_COMMAND, 0, 0);
  PostMessage(window.handle(), WM_COMMAND, 0, 0);
  EXPECT_EQ(wakeups, 1);
  DispatchPostedMessages();
  PostMessage(window.handle(), WM_COMMAND, 0, 0);
  EXPECT_EQ(wakeups, 2);
  SetPostedMessageWakeup(nullptr);
  DispatchPostedMessages();
}

}  // namespace
}  // namespace platform
