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

// Data of another client's, kept as it gave it: the target it answered, the type and the bytes
// (8-bit items).
struct KeptTarget {
  std::string target;
  std::string type;
  std::string bytes;
};

// What the program offers: its text (a CF_TEXT block), its other formats by name, and data it
// gives back for another client exactly as that client gave it.
struct SelectionOffer {
  std::optional<std::string> text;
  std::vector<std::pair<std::string, std::string>> formats;  // name, block
  std::vector<KeptTarget> kept;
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
  // Takes PRIMARY with what the clipboard offers now (ours).
  bool OwnPrimaryAsClipboard();
  bool owns_clipboard() const { return owns_clipboard_; }
  // Runs on the thread each time a client has read the text it asked for: it has taken the
  // data from the property we wrote (ICCCM: the requestor deletes it once read).
  void SetPasteReadListener(std::function<void()> listener);
  // Once a client has taken the text offered now (a paste), both selections are taken again
  // with this offer. Taking the clipboard with another offer first cancels it.
  void GiveBackAfterPaste(SelectionOffer offer);
  // How many times an offer has been given back so.
  std::uint64_t given_back() const { return given_back_; }
  // Every target the clipboard's owner offers, with its data as given (not the program's own
  // clipboard; meta targets and data in 16- or 32-bit items left out).
  std::vector<KeptTarget> ReadAll();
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
  std::optional<std::string> Convert(Atom target, Atom& type, int* format = nullptr);
  std::optional<std::string> ReadProperty(Atom& type, int* item_format = nullptr);
  bool IsTextTarget(Atom target) const;
  std::optional<std::string> ReadIncrementally(Atom& type, int* format);
  std::string NameOf(Atom atom);
  Time ServerTime();
  bool TakeSelections(SelectionOffer offer, bool clipboard_too);
  // A text was written to this requestor's property: its deletion is the read.
  void WatchRead(Window requestor, Atom property);
  void OnPropertyDeleted(const XPropertyEvent& event);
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
  // PRIMARY holds what the clipboard offers (both taken together, or PRIMARY again with it).
  std::atomic<bool> primary_as_clipboard_{false};
  // The texts written and not yet read: requestor and property.
  std::vector<std::pair<Window, Atom>> reads_due_;
  std::function<void()> paste_read_;
  std::optional<SelectionOffer> give_back_;  // the thread's own
  bool give_back_due_ = false;
  std::atomic<std::uint64_t> given_back_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace platform::x11
