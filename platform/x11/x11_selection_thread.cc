#include "platform/x11/x11_selection_thread.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/trace_steps.h"
#include "platform/x11/x11_clipboard_text.h"
#include "platform/x11/x11_errors.h"

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Room for the rest of a ChangeProperty request besides its data.
constexpr long kRequestHeaderBytes = 64;

void WaitForInput(int fd, Clock::duration timeout) {
  pollfd input{fd, POLLIN, 0};
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  poll(&input, 1, static_cast<int>(milliseconds));
}

}  // namespace

std::unique_ptr<SelectionThread> SelectionThread::Start(const char* display_name) {
  std::unique_ptr<Connection> connection = Connection::Open(display_name);
  if (!connection) return nullptr;
  std::unique_ptr<SelectionThread> selections(new SelectionThread(std::move(connection)));
  selections->thread_ = std::thread([self = selections.get()] { self->Run(); });
  return selections;
}

SelectionThread::SelectionThread(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  window_ = XCreateSimpleWindow(display_, connection_->root(), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display_, window_, PropertyChangeMask);
  atoms_ = {
      Intern("CLIPBOARD"),     XA_PRIMARY, Intern("TARGETS"), Intern("TIMESTAMP"),
      Intern("UTF8_STRING"),   XA_STRING,  Intern("TEXT"),    Intern("text/plain;charset=utf-8"),
      Intern("INCR"),          XA_ATOM,    XA_INTEGER,        Intern("QUILLMARK_SELECTION"),
      Intern("QUILLMARK_TIME")};
  XFlush(display_);
}

SelectionThread::~SelectionThread() {
  stopping_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  XDestroyWindow(display_, window_);
  if (wake_fd_ >= 0) close(wake_fd_);
}

void SelectionThread::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

template <typename T>
T SelectionThread::Call(std::function<T()> task, T fallback) {
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> answer = promise->get_future();
  {
    std::lock_guard lock(tasks_mutex_);
    tasks_.push_back([promise, task = std::move(task)] { promise->set_value(task()); });
  }
  Wake();
  // A task waits for another client at most kAnswerTime at each step.
  if (answer.wait_for(kAnswerTime * 4) != std::future_status::ready) return fallback;
  return answer.get();
}

void SelectionThread::Run() {
  while (!stopping_) {
    ProcessEvents();
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(tasks_mutex_);
      tasks.swap(tasks_);
    }
    for (const auto& task : tasks) task();
    if (give_back_due_) {
      // The paste has been served: the clipboard returns to what it held before.
      give_back_due_ = false;
      if (give_back_) {
        SelectionOffer offer = std::move(*give_back_);
        give_back_.reset();
        TakeSelections(std::move(offer), true);
        ++given_back_;
        TraceStep("clipboard given back");
      }
    }
    XFlush(display_);
    if (XEventsQueued(display_, QueuedAlready) > 0 || !tasks.empty()) continue;
    pollfd fds[] = {{connection_->fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    poll(fds, std::size(fds), -1);
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read_bytes = read(wake_fd_, &count, sizeof count);
    }
  }
}

void SelectionThread::ProcessEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Handle(event);
  }
}

void SelectionThread::Handle(const XEvent& event) {
  if (event.type == SelectionRequest) {
    Serve(event.xselectionrequest);
  } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
    OnPropertyDeleted(event.xproperty);
  } else if (event.type == SelectionClear) {
    primary_as_clipboard_ = false;
    if (event.xselectionclear.selection == atoms_.clipboard) owns_clipboard_ = false;
    if (event.xselectionclear.selection == atoms_.primary) owns_primary_ = false;
    if (!owns_clipboard_ && !owns_primary_) offer_ = {};
    // Another client copied: what it put there stays.
    if (!owns_clipboard_) give_back_.reset();
  }
}

void SelectionThread::SetPasteReadListener(std::function<void()> listener) {
  Call<bool>(
      [this, listener = std::move(listener)]() mutable {
        paste_read_ = std::move(listener);
        return true;
      },
      false);
}

void SelectionThread::WatchRead(Window requestor, Atom property) {
  // A client asks for one text at a time; one it never read is forgotten with its next.
  std::erase_if(reads_due_, [&](const auto& due) { return due.first == requestor; });
  constexpr std::size_t kMostWatched = 16;
  if (reads_due_.size() >= kMostWatched) reads_due_.erase(reads_due_.begin());
  // The requestor's window, not ours: its property changes come here too from now on.
  XSelectInput(display_, requestor, PropertyChangeMask);
  reads_due_.emplace_back(requestor, property);
}

void SelectionThread::OnPropertyDeleted(const XPropertyEvent& event) {
  const auto due = std::find(reads_due_.begin(), reads_due_.end(),
                             std::pair<Window, Atom>{event.window, event.atom});
  if (due == reads_due_.end()) return;
  reads_due_.erase(due);
  {
    ErrorTrap trap(display_);
    XSelectInput(display_, event.window, NoEventMask);
  }
  TraceStep("selection read by the target");
  if (paste_read_) paste_read_();
}

void SelectionThread::GiveBackAfterPaste(SelectionOffer offer) {
  Call<bool>(
      [this, offer = std::move(offer)]() mutable {
        give_back_ = std::move(offer);
        return true;
      },
      false);
}

bool SelectionThread::Own(SelectionOffer offer) {
  return Call<bool>(
      [this, offer = std::move(offer)]() mutable { return TakeSelections(offer, true); }, false);
}

bool SelectionThread::OwnPrimary(SelectionOffer offer) {
  return Call<bool>(
      [this, offer = std::move(offer)]() mutable { return TakeSelections(offer, false); }, false);
}

bool SelectionThread::OwnPrimaryAsClipboard() {
  // Without a request to the server: the paste key may be on its way while the program's
  // keys hold the server.
  if (primary_as_clipboard_) return true;
  return Call<bool>(
      [this] {
        if (!owns_clipboard_) return false;
        SelectionOffer same = offer_;
        const bool taken = TakeSelections(std::move(same), false);
        primary_as_clipboard_ = taken;
        return taken;
      },
      false);
}

bool SelectionThread::TakeSelections(SelectionOffer offer, bool clipboard_too) {
  if (clipboard_too) give_back_.reset();
  offer_ = std::move(offer);
  const Time time = ServerTime();
  if (clipboard_too) XSetSelectionOwner(display_, atoms_.clipboard, window_, time);
  XSetSelectionOwner(display_, atoms_.primary, window_, time);
  owned_since_ = time;
  owns_primary_ = XGetSelectionOwner(display_, atoms_.primary) == window_;
  owns_clipboard_ = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
  // Taken alone, PRIMARY holds the clipboard's offer only when OwnPrimaryAsClipboard gave it.
  primary_as_clipboard_ = clipboard_too && owns_clipboard_ && owns_primary_;
  return clipboard_too ? owns_clipboard_.load() : owns_primary_;
}

Time SelectionThread::ServerTime() {
  // A property change carries the server's time.
  XChangeProperty(display_, window_, atoms_.time_probe, XA_STRING, 8, PropModeAppend, nullptr, 0);
  const std::optional<XEvent> change = WaitFor(
      [this](const XEvent& event) {
        return event.type == PropertyNotify && event.xproperty.window == window_ &&
               event.xproperty.atom == atoms_.time_probe;
      },
      Clock::now() + kAnswerTime);
  return change ? change->xproperty.time : CurrentTime;
}

void SelectionThread::Serve(const XSelectionRequestEvent& request) {
  if (TracingSteps()) TraceStep("selection request: " + NameOf(request.target));
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Clients older than ICCCM name no property: the target stands for it.
  const Atom property = request.property != None ? request.property : request.target;
  // The requestor may be gone by now.
  ErrorTrap trap(display_);
  if (request.owner == window_ && ServeTarget(request, property)) reply.property = property;
  const bool text_sent = reply.property != None && IsTextTarget(request.target);
  if (text_sent) WatchRead(request.requestor, property);
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display_);
  TraceStep(reply.property != None ? "selection sent" : "selection refused");
  // A client has taken the text: a paste. Giving back waits until this event is done.
  if (text_sent && give_back_) give_back_due_ = true;
}

bool SelectionThread::IsTextTarget(Atom target) const {
  return target == atoms_.utf8_string || target == atoms_.text_plain_utf8 ||
         target == atoms_.string || target == atoms_.text;
}

std::vector<Atom> SelectionThread::OfferedTargets() {
  std::vector<Atom> targets = {atoms_.targets, atoms_.timestamp};
  if (offer_.text) {
    targets.insert(targets.end(),
                   {atoms_.utf8_string, atoms_.text_plain_utf8, atoms_.string, atoms_.text});
  }
  for (const auto& [name, block] : offer_.formats) targets.push_back(Intern(name.c_str()));
  for (const KeptTarget& kept : offer_.kept) {
    const Atom atom = Intern(kept.target.c_str());
    if (std::find(targets.begin(), targets.end(), atom) == targets.end()) targets.push_back(atom);
  }
  return targets;
}

bool SelectionThread::ServeTarget(const XSelectionRequestEvent& request, Atom property) {
  const Atom target = request.target;
  if (target == atoms_.targets) {
    const std::vector<Atom> targets = OfferedTargets();
    XChangeProperty(display_, request.requestor, property, atoms_.atom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()),
                    static_cast<int>(targets.size()));
    return true;
  }
  if (target == atoms_.timestamp) {
    const long time = static_cast<long>(owned_since_);
    XChangeProperty(display_, request.requestor, property, atoms_.integer, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&time), 1);
    return true;
  }
  std::optional<std::string> bytes;
  Atom type = target;
  // Another client's data goes back exactly as that client gave it.
  for (const KeptTarget& kept : offer_.kept) {
    if (!bytes && Intern(kept.target.c_str()) == target) {
      bytes = kept.bytes;
      type = Intern(kept.type.c_str());
    }
  }
  if (bytes) {
    // Served below.
  } else if (offer_.text && (target == atoms_.utf8_string || target == atoms_.text_plain_utf8 ||
                             target == atoms_.text)) {
    bytes = ClipboardTextToUtf8(*offer_.text);
    if (target == atoms_.text) type = atoms_.utf8_string;
  } else if (offer_.text && target == atoms_.string) {
    bytes = ClipboardTextToLatin1(*offer_.text);
  } else {
    for (const auto& [name, block] : offer_.formats) {
      if (Intern(name.c_str()) == target) bytes = block;
    }
  }
  const long max_request = XExtendedMaxRequestSize(display_) > 0 ? XExtendedMaxRequestSize(display_)
                                                                 : XMaxRequestSize(display_);
  // Larger data would need the incremental protocol, which we do not offer.
  if (!bytes || static_cast<long>(bytes->size()) > max_request * 4 - kRequestHeaderBytes) {
    return false;
  }
  XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes->data()),
                  static_cast<int>(bytes->size()));
  return true;
}

std::optional<XEvent> SelectionThread::WaitFor(const std::function<bool(const XEvent&)>& match,
                                               Clock::time_point deadline) {
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (match(event)) return event;
      Handle(event);
    }
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return std::nullopt;
    WaitForInput(connection_->fd(), left);
  }
}

std::optional<SelectionData> SelectionThread::Read(const std::string& target) {
  return Call<std::optional<SelectionData>>(
      [this, target]() -> std::optional<SelectionData> {
        const Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
        if (owner == None || owner == window_) return std::nullopt;
        Atom type = None;
        std::optional<std::string> bytes = Convert(Intern(target.c_str()), type);
        if (!bytes) return std::nullopt;
        return SelectionData{NameOf(type), std::move(*bytes)};
      },
      std::nullopt);
}

std::vector<KeptTarget> SelectionThread::ReadAll() {
  return Call<std::vector<KeptTarget>>(
      [this] {
        std::vector<KeptTarget> kept;
        const Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
        if (owner == None || owner == window_) return kept;
        Atom type = None;
        const std::optional<std::string> atoms = Convert(atoms_.targets, type);
        if (!atoms || type != atoms_.atom) return kept;
        std::size_t total = 0;
        for (std::size_t i = 0; i + sizeof(Atom) <= atoms->size(); i += sizeof(Atom)) {
          Atom target = None;
          atoms->copy(reinterpret_cast<char*>(&target), sizeof target, i);
          const std::string name = NameOf(target);
          // What describes the selection rather than holding its data.
          if (target == atoms_.targets || target == atoms_.timestamp || name == "MULTIPLE" ||
              name == "DELETE" || name == "SAVE_TARGETS" || name.rfind("INSERT_", 0) == 0) {
            continue;
          }
          int format = 0;
          std::optional<std::string> bytes = Convert(target, type, &format);
          if (!bytes || format != 8 || total + bytes->size() > kMaxBytes) continue;
          total += bytes->size();
          kept.push_back({name, NameOf(type), std::move(*bytes)});
        }
        return kept;
      },
      {});
}

std::vector<std::string> SelectionThread::Targets() {
  return Call<std::vector<std::string>>(
      [this] {
        std::vector<std::string> names;
        const Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
        if (owner == None || owner == window_) return names;
        Atom type = None;
        const std::optional<std::string> atoms = Convert(atoms_.targets, type);
        if (!atoms || type != atoms_.atom) return names;
        for (std::size_t i = 0; i + sizeof(Atom) <= atoms->size(); i += sizeof(Atom)) {
          Atom atom = None;
          atoms->copy(reinterpret_cast<char*>(&atom), sizeof atom, i);
          names.push_back(NameOf(atom));
        }
        return names;
      },
      {});
}

std::string SelectionThread::NameOf(Atom atom) {
  if (atom == None) return "";
  ErrorTrap trap(display_);
  char* name = XGetAtomName(display_, atom);
  if (name == nullptr) return "";
  std::string result = name;
  XFree(name);
  return result;
}

std::optional<std::string> SelectionThread::Convert(Atom target, Atom& type, int* format) {
  XDeleteProperty(display_, window_, atoms_.property);
  XConvertSelection(display_, atoms_.clipboard, target, atoms_.property, window_, CurrentTime);
  const std::optional<XEvent> answer = WaitFor(
      [this](const XEvent& event) {
        return event.type == SelectionNotify && event.xselection.requestor == window_ &&
               event.xselection.selection == atoms_.clipboard;
      },
      Clock::now() + kAnswerTime);
  if (!answer || answer->xselection.property == None) return std::nullopt;
  std::optional<std::string> bytes = ReadProperty(type, format);
  if (bytes && type == atoms_.incr) return ReadIncrementally(type, format);
  return bytes;
}

std::optional<std::string> SelectionThread::ReadProperty(Atom& type, int* item_format) {
  int format = 0;
  unsigned long items = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window_, atoms_.property, 0, kMaxBytes / 4, True,
                         AnyPropertyType, &type, &format, &items, &bytes_after, &data) != Success) {
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs.
  const std::size_t item_size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  std::optional<std::string> bytes;
  if (bytes_after == 0 && data != nullptr) {
    bytes.emplace(reinterpret_cast<const char*>(data), items * item_size);
  } else if (bytes_after == 0) {
    bytes.emplace();
  }
  if (data != nullptr) XFree(data);
  if (bytes_after != 0) XDeleteProperty(display_, window_, atoms_.property);
  if (item_format != nullptr) *item_format = format;
  return bytes;
}

std::optional<std::string> SelectionThread::ReadIncrementally(Atom& type, int* format) {
  // The owner writes the data chunk by chunk, each after we took the one before; an empty
  // chunk ends it.
  std::string data;
  for (;;) {
    const std::optional<XEvent> chunk_written = WaitFor(
        [this](const XEvent& event) {
          return event.type == PropertyNotify && event.xproperty.window == window_ &&
                 event.xproperty.atom == atoms_.property &&
                 event.xproperty.state == PropertyNewValue;
        },
        Clock::now() + kAnswerTime);
    if (!chunk_written) return std::nullopt;
    const std::optional<std::string> chunk = ReadProperty(type, format);
    if (!chunk) return std::nullopt;
    if (chunk->empty()) return data;
    if (data.size() + chunk->size() > kMaxBytes) return std::nullopt;
    data += *chunk;
  }
}

}  // namespace platform::x11
