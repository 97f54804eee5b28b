#include "platform/messages.h"

#include <deque>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct PostedMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// Our own windows and their posted messages. Posting may come from another thread (the
// desktop's key watcher); delivery happens on the thread that runs the message loop.
class WindowRegistry {
 public:
  HWND Register(WindowProcedure& procedure) {
    std::lock_guard lock(mutex_);
    const HWND handle = kOwnWindowTag | ++last_id_;
    windows_[handle] = &procedure;
    return handle;
  }

  void Unregister(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.erase(window);
    std::erase_if(queue_, [window](const PostedMessage& m) { return m.window == window; });
  }

  WindowProcedure* Find(HWND window) {
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second;
  }

  bool Post(const PostedMessage& message) {
    std::function<void()> wakeup;
    {
      std::lock_guard lock(mutex_);
      if (windows_.count(message.window) == 0) return false;
      const bool was_empty = queue_.empty();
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
  std::map<HWND, WindowProcedure*> windows_;
  std::deque<PostedMessage> queue_;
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

bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Registry().Post({window, message, wparam, lparam});
}

int DispatchPostedMessages() {
  int delivered = 0;
  PostedMessage m{};
  while (Registry().TakeNext(m)) {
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

}  // namespace platform
