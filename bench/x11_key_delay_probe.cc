/*
 * A thread with its own X connection notes two moments of a key: the raw press reported at the
 * root window, whose time joins a queue, and the KeyPress a watched window gets, which takes the
 * oldest time off that queue and yields a delay. The events are selected before the thread starts.
 * Callers read the delays through a copy made under the mutex, and FiguresOf reduces such a list
 * to its figures.
 */
#include "bench/x11_key_delay_probe.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/x11/x11_connection.h"

namespace platform::x11::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Covers the windows that exist at the time of the call; one created later is not watched. The
// mask belongs to this client alone, so the window's owner still gets its keys.
void SelectKeyPresses(Display* display, Window window) {
  XSelectInput(display, window, KeyPressMask);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) SelectKeyPresses(display, children[i]);
  if (children != nullptr) XFree(children);
}

}  // namespace

struct KeyDelayProbe::Watch {
  explicit Watch(HWND window) : connection(Connection::Open()), display(connection->display()) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    int event = 0;
    int error = 0;
    XQueryExtension(display, "XInputExtension", &opcode, &event, &error);
    SelectKeyPresses(display, static_cast<Window>(window));
    // The server has handled the selections once this returns, so presses made after construction
    // are reported.
    XSync(display, False);
    thread = std::thread([this] { Run(); });
  }

  ~Watch() {
    stopping = true;
    thread.join();
  }

  void Run() {
    while (!stopping) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == GenericEvent && event.xcookie.extension == opcode) {
          // Pairing goes by order, not by key: presses taken at 0 and 2 ms and got at 1 and 5 ms
          // give delays of 1 and 3 ms.
          taken.push_back(now);
        } else if (event.type == KeyPress && !taken.empty()) {
          const std::chrono::duration<double, std::milli> delay = now - taken.front();
          taken.pop_front();
          std::lock_guard lock(mutex);
          delays.push_back(delay.count());
        }
      }
      pollfd input{ConnectionNumber(display), POLLIN, 0};
      // The 20 ms limit lets the loop notice stopping when no event comes; the destructor's join
      // waits for that.
      poll(&input, 1, 20);
    }
  }

  std::unique_ptr<Connection> connection;
  Display* display;
  int opcode = 0;
  std::deque<Clock::time_point> taken;
  std::mutex mutex;
  std::vector<double> delays;
  std::atomic<bool> stopping{false};
  std::thread thread;
};

KeyDelayProbe::KeyDelayProbe(HWND window) : watch_(std::make_unique<Watch>(window)) {}

KeyDelayProbe::~KeyDelayProbe() = default;

std::vector<double> KeyDelayProbe::delays_ms() {
  std::lock_guard lock(watch_->mutex);
  return watch_->delays;
}

DelayFigures FiguresOf(std::vector<double> delays_ms) {
  if (delays_ms.empty()) return {};
  std::sort(delays_ms.begin(), delays_ms.end());
  const auto at = [&delays_ms](double share) {
    // With 1,000 delays the shares 0.5 and 0.99 read indexes 500 and 990; the cap keeps a share of
    // 1 inside the list.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(delays_ms.size()));
    return delays_ms[std::min(delays_ms.size() - 1, index)];
  };
  return {at(0.5), at(0.99), delays_ms.size()};
}

}  // namespace platform::x11::testing
