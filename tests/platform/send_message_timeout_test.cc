// Sending to one of the program's windows from another thread: the window's own thread runs
// the message, and a sender that gets no answer in time goes on without it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/messages.h"

namespace platform {
namespace {

struct Answering : WindowProcedure {
  std::thread::id ran_on;
  int calls = 0;
  LRESULT HandleMessage(UINT, WPARAM wparam, LPARAM) override {
    ran_on = std::this_thread::get_id();
    ++calls;
    return static_cast<LRESULT>(wparam) * 2;
  }
};

TEST(SendMessageTimeout, FromTheWindowsOwnThreadItIsAPlainSend) {
  Answering procedure;
  OwnWindow window(procedure);
  EXPECT_EQ(SendMessageTimeout(window.handle(), WM_USER, 21, 0, 0), 42);
  EXPECT_EQ(procedure.ran_on, std::this_thread::get_id());
}

TEST(SendMessageTimeout, FromAnotherThreadTheWindowsThreadAnswers) {
  Answering procedure;
  OwnWindow window(procedure);
  int wakeups = 0;
  SetPostedMessageWakeup([&wakeups] { ++wakeups; });
  std::atomic<bool> done{false};
  std::optional<LRESULT> answer;
  std::thread sender([&] {
    answer = SendMessageTimeout(window.handle(), WM_USER, 5, 0, 60'000);
    done = true;
  });
  while (!done) DispatchPostedMessages();
  sender.join();
  SetPostedMessageWakeup(nullptr);
  EXPECT_EQ(answer, 10);
  EXPECT_EQ(procedure.ran_on, std::this_thread::get_id());
  EXPECT_EQ(wakeups, 1);
}

TEST(SendMessageTimeout, NoAnswerInTimeDropsTheMessage) {
  Answering procedure;
  OwnWindow window(procedure);
  std::optional<LRESULT> answer = 0;
  std::thread sender([&] { answer = SendMessageTimeout(window.handle(), WM_USER, 5, 0, 10); });
  sender.join();  // this thread never dispatched
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(DispatchPostedMessages(), 0);
  EXPECT_EQ(procedure.calls, 0);
}

TEST(SendMessageTimeout, AWindowThatIsNotThereAnswersNothing) {
  EXPECT_EQ(SendMessageTimeout(0x1234, WM_USER, 0, 0, 10), std::nullopt);
  HWND gone;
  {
    Answering procedure;
    OwnWindow window(procedure);
    gone = window.handle();
  }
  EXPECT_EQ(SendMessageTimeout(gone, WM_USER, 0, 0, 10), std::nullopt);
}

}  // namespace
}  // namespace platform
