// The user's hands for the tests, on an X connection of their own. Their keys are made with
// XTest either as another program makes them (they wait while some client has grabbed the
// server), or on a keyboard of the server's own (a slave keyboard that is not XTest's, as a
// real keyboard is): XTest's device events on that keyboard, from a client impervious to
// server grabs, come as a real keyboard's keys come, whoever has grabbed the server. Xvfb
// has such a keyboard, which otherwise never types.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

namespace platform::x11::testing {

class Hands {
 public:
  enum class Keyboard { kXTest, kServers };
  // Nothing without a display, or without a keyboard of the server's when that is asked.
  static std::unique_ptr<Hands> Open(Keyboard keyboard);
  ~Hands();
  Hands(const Hands&) = delete;
  Hands& operator=(const Hands&) = delete;

  // Presses or lets go of the key of the keysym; false when the keymap lacks it.
  bool Key(unsigned long keysym, bool down);
  // Taps the key of each letter (or digit), with the delay after each; false when the keymap
  // lacks one.
  bool Type(std::string_view letters, std::chrono::milliseconds delay);

 private:
  struct Connection;  // Xlib's, kept out of this header (its macros clash with names)
  explicit Hands(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace platform::x11::testing
