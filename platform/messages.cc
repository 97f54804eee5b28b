#include "platform/messages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct PostedMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A message sent from another thread, waiting for the window's thread to run it.
struct SentMessage {
  PostedMessage message;
  std::thread::id thread;
  enum class Phase { kQueued, kRunning, kDone, kDropped } phase = Phase::kQueued;
  LRESULT result = 0;
};

struct Registration {
  WindowProcedure* procedure;
  std::thread::id thread;  // the thread that registered the window and runs its messages
};

// Our own windows and their posted messages. Posting and sending may come from another
// thread (the desktop's key watcher); delivery happens on the thread that runs the message
// loop.
class WindowRegistry {
 public:
  HWND Register(WindowProcedure& procedure) {
    std::lock_guard lock(mutex_);
    const HWND handle = kOwnWindowTag | ++last_id_;
    windows_[handle] = {&procedure, std::this_thread::get_id()};
    return handle;
  }

  void Unregister(HWND window) {
    {
      std::lock_guard lock(mutex_);
      windows_.erase(window);
      std::erase_if(queue_, [window](const PostedMessage& m) { return m.window == window; });
      std::erase_if(sent_, [window](const std::shared_ptr<SentMessage>& m) {
        if (m->message.window != window) return false;
        m->phase = SentMessage::Phase::kDropped;
        return true;
      });
    }
    sent_done_.notify_all();
  }

  WindowProcedure* Find(HWND window) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.procedure;
  }

  // Runs the message at once when the caller is the window's thread; otherwise queues it for
  // that thread and waits for the answer at most timeout.
  std::optional<LRESULT> Send(const PostedMessage& message, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto it = windows_.find(message.window);
    if (it == windows_.end()) return std::nullopt;
    if (it->second.thread == std::this_thread::get_id()) {
      WindowProcedure* procedure = it->second.procedure;
      lock.unlock();
      return procedure->HandleMessage(message.message, message.wparam, message.lparam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->message = message;
    sent->thread = it->second.thread;
    std::function<void()> wakeup;
    if (queue_.empty() && sent_.empty()) wakeup = wakeup_;
    sent_.push_back(sent);
    lock.unlock();
    if (wakeup) wakeup();
    lock.lock();
    sent_done_.wait_for(lock, timeout, [&sent] {
      return sent->phase == SentMessage::Phase::kDone ||
             sent->phase == SentMessage::Phase::kDropped;
    });
    if (sent->phase == SentMessage::Phase::kDone) return sent->result;
    // Too late: a message still queued is dropped, so the window never sees it after the
    // sender has gone on without its answer.
    std::erase(sent_, sent);
    sent->phase = SentMessage::Phase::kDropped;
    return std::nullopt;
  }

  // Runs the next message another thread sent to one of this thread's windows.
  bool RunNextSent() {
    std::shared_ptr<SentMessage> sent;
    WindowProcedure* procedure = nullptr;
    {
      std::lock_guard lock(mutex_);
      const auto it = std::find_if(sent_.begin(), sent_.end(), [](const auto& m) {
        return m->thread == std::this_thread::get_id();
      });
      if (it == sent_.end()) return false;
      sent = *it;
      sent_.erase(it);
      const auto window = windows_.find(sent->message.window);
      if (window == windows_.end()) {
        sent->phase = SentMessage::Phase::kDropped;
      } else {
        sent->phase = SentMessage::Phase::kRunning;
        procedure = window->second.procedure;
      }
    }
    LRESULT result = 0;
    if (procedure != nullptr) {
      result = procedure->HandleMessage(sent->message.message, sent->message.wparam,
                                        sent->message.lparam);
    }
    {
      std::lock_guard lock(mutex_);
      if (sent->phase == SentMessage::Phase::kRunning) sent->phase = SentMessage::Phase::kDone;
      sent->result = result;
    }
    sent_done_.notify_all();
    return true;
  }

  bool Post(const PostedMessage& message) {
    std::function<void()> wakeup;
    {
      std::lock_guard lock(mutex_);
      if (windows_.count(message.window) == 0) return false;
      const bool was_empty = queue_.empty() && sent_.empty();
      queue_.push_back(message);
      if (was_empty) wakeup = wakeup_;
    }
    if (wakeup) wakeup();
    return true;
  }

  bool TakeNext(PostedMessage& message) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
  }

  void SetWakeup(std::function<void()> wakeup) {
    std::lock_guard lock(mutex_);
    wakeup_ = std::move(wakeup);
  }

 private:
  std::mutex mutex_;
  std::condition_variable sent_done_;
  std::map<HWND, Registration> windows_;
  std::deque<PostedMessage> queue_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  std::function<void()> wakeup_;
  HWND last_id_ = 0;
};

WindowRegistry& Registry() {
  static WindowRegistry registry;
  return registry;
}

}  // namespace

HWND RegisterWindow(WindowProcedure& procedure) { return Registry().Register(procedure); }

void UnregisterWindow(HWND window) { Registry().Unregister(window); }

bool IsOwnWindow(HWND window) { return Registry().Find(window) != nullptr; }

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowProcedure* procedure = Registry().Find(window);
  return procedure == nullptr ? 0 : procedure->HandleMessage(message, wparam, lparam);
}

std::optional<LRESULT> SendMessageTimeout(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                          unsigned timeout_ms) {
  return Registry().Send({window, message, wparam, lparam}, std::chrono::milliseconds(timeout_ms));
}

bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Registry().Post({window, message, wparam, lparam});
}

int DispatchPostedMessages() {
  int delivered = 0;
  PostedMessage m{};
  for (;;) {
    // Messages sent from other threads first: their senders are waiting.
    if (Registry().RunNextSent()) {
      ++delivered;
      continue;
    }
    if (!Registry().TakeNext(m)) break;
    // The window may have gone between posting and delivery.
    if (WindowProcedure* procedure = Registry().Find(m.window)) {
      procedure->HandleMessage(m.message, m.wparam, m.lparam);
      ++delivered;
    }
  }
  return delivered;
}

void SetPostedMessageWakeup(std::function<void()> wakeup) {
  Registry().SetWakeup(std::move(wakeup));
}

namespace {
std::atomic<HWND> activate_app_window{kNoWindow};
}  // namespace

void SetActivateAppWindow(HWND window) { activate_app_window = window; }

HWND ActivateAppWindow() { return activate_app_window; }

}  // namespace platform
