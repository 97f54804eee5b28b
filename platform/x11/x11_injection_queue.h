// The key events the program injects (keybd_event, the journal), on their way from the
// thread that injects them to the key watcher, which plays them on the X keyboard. Pushing
// never waits; the watcher is woken through a file descriptor it polls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::x11 {

struct InjectedKey {
  std::uint8_t vk = 0;
  bool down = true;
  // The release of the paste keystroke's key: the keys after it wait until the target has
  // read the selection, as a program on Windows has read the clipboard before it takes its
  // next key.
  bool ends_paste = false;
  // No key: the program's text ends here (its playback is over), so the burst need not wait
  // for more.
  bool ends_text = false;
};

class InjectionQueue {
 public:
  InjectionQueue();
  ~InjectionQueue();
  InjectionQueue(const InjectionQueue&) = delete;
  InjectionQueue& operator=(const InjectionQueue&) = delete;

  void Push(InjectedKey key);
  // Everything queued so far, in order.
  std::vector<InjectedKey> TakeAll();
  bool empty() const;
  // Keys pushed and not played on the X keyboard yet.
  std::size_t in_flight() const;
  // The watcher has played this many of the keys it took; the listener hears of it, on the
  // watcher's thread.
  void Played(std::size_t count);
  void SetPlayedListener(std::function<void()> listener);
  // Readable while something is queued; the watcher polls it.
  int wake_fd() const { return wake_fd_; }

 private:
  void Wake();

  mutable std::mutex mutex_;
  std::vector<InjectedKey> keys_;
  std::size_t in_flight_ = 0;
  std::mutex listener_mutex_;
  std::function<void()> played_listener_;
  int wake_fd_;
};

}  // namespace platform::x11
