// The keyboards of the user's hands (every slave keyboard but XTest's) held with device
// grabs while a burst of the program's keys plays: the server then gives their keys to the
// key watcher, not to the program with the focus, so that none lands inside the text; the
// watcher types them after the burst. XTest's keyboards stay free, as the burst's own keys
// go that way (while none of them plays, XTest's keyboards may be held too). A keyboard some
// other client holds already is left alone.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "platform/x11/x11_keyboard_devices.h"
#include "platform/x11/x11_raw_keys.h"

namespace platform::x11 {

class HeldKeyboards {
 public:
  // The keyboards it holds: those of the hands unless told.
  explicit HeldKeyboards(Display* display, bool (*takes)(const XIDeviceInfo&) = IsHandKeyboard);
  ~HeldKeyboards() { LetGo(); }
  HeldKeyboards(const HeldKeyboards&) = delete;
  HeldKeyboards& operator=(const HeldKeyboards&) = delete;

  // Grabs every such keyboard; answers the device ids of those now held.
  const std::vector<int>& Hold();
  // On return the server has let them go, and every key they gave before is here.
  void LetGo();
  const std::vector<int>& devices() const { return held_; }
  // The key of an event from a held keyboard (also one held until just now), nothing for any
  // other event (whose data it leaves alone).
  std::optional<RawKey> Read(XEvent& event);

 private:
  Display* display_;
  bool (*takes_)(const XIDeviceInfo&);
  int opcode_ = 0;
  std::vector<int> held_;
};

}  // namespace platform::x11
