// The clipboard's X side: a thread with its own connection and window. While the program's
// data is on the clipboard it owns the CLIPBOARD and PRIMARY selections (PRIMARY so that
// Shift+Insert pastes it in every client) and answers every client that asks, for as long
// as the program runs: a client pastes whenever it likes, long after the copy. When another
// client holds the clipboard it asks that owner for the data.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// What the program offers: its text (a CF_TEXT block) and its other formats by name.
struct SelectionOffer {
  std::optional<std::string> text;
  std::vector<std::pair<std::string, std::string>> formats;  // name, block
};

// What another client answered: the type it gave (an atom name) and the bytes.
struct SelectionData {
  std::string type;
  std::string bytes;
};

class SelectionThread {
 public:
  // How long a request of the program waits for another client to answer.
  static constexpr std::chrono::milliseconds kAnswerTime{1500};
  // A selection larger than this is not taken.
  static constexpr std::size_t kMaxBytes = 16u << 20;

  static std::unique_ptr<SelectionThread> Start(const char* display_name);
  ~SelectionThread();
  SelectionThread(const SelectionThread&) = delete;
  SelectionThread& operator=(const SelectionThread&) = delete;

  // Takes both selections with this offer; answers whether the clipboard is ours.
  bool Own(SelectionOffer offer);
  // Takes PRIMARY alone with this offer (our clipboard's, or a copy of another client's).
  bool OwnPrimary(SelectionOffer offer);
  bool owns_clipboard() const { return owns_clipboard_; }
  // The clipboard's data as that target (an atom name), from the client that owns it.
  std::optional<SelectionData> Read(const std::string& target);
  // The targets the clipboard's owner offers.
  std::vector<std::string> Targets();
  int connection_fd() const { return connection_->fd(); }

 private:
  explicit SelectionThread(std::unique_ptr<Connection> connection);

  void Run();
  // Runs a task on the thread and waits for its answer (the fallback when none comes).
  template <typename T>
  T Call(std::function<T()> task, T fallback);
  void Wake();
  void ProcessEvents();
  void Handle(const XEvent& event);
  void Serve(const XSelectionRequestEvent& request);
  bool ServeTarget(const XSelectionRequestEvent& request, Atom property);
  std::vector<Atom> OfferedTargets();
  // Waits until an event matches (the others are handled meanwhile), at most until the
  // deadline.
  std::optional<XEvent> WaitFor(const std::function<bool(const XEvent&)>& match,
                                std::chrono::steady_clock::time_point deadline);
  std::optional<std::string> Convert(Atom target, Atom& type);
  std::optional<std::string> ReadProperty(Atom& type);
  std::optional<std::string> ReadIncrementally(Atom& type);
  std::string NameOf(Atom atom);
  Time ServerTime();
  bool TakeSelections(SelectionOffer offer, bool clipboard_too);
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  std::unique_ptr<Connection> connection_;
  Display* display_;
  Window window_ = 0;
  int wake_fd_;
  struct Atoms {
    Atom clipboard, primary, targets, timestamp, utf8_string, string, text, text_plain_utf8, incr,
        atom, integer, property, time_probe;
  } atoms_{};

  std::mutex tasks_mutex_;
  std::vector<std::function<void()>> tasks_;

  SelectionOffer offer_;  // the thread's own copy
  Time owned_since_ = CurrentTime;
  bool owns_primary_ = false;
  std::atomic<bool> owns_clipboard_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform::x11
