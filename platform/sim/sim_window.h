// A window on the simulated desktop: a window of another program (or one of the program's own
// windows described to the desktop), with its thread, owner, caret and place on the screen.
// A window keeps what is typed into it as a multi-line edit control does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hooks.h"

namespace platform::sim {

struct SimWindowOptions {
  std::uint32_t thread = 0;  // 0: a thread of its own
  HWND owner = kNoWindow;
  POINT caret{};   // client coordinates
  POINT origin{};  // screen position of the client area
  // The handle of a window that has gone, given to the new one as an X server reuses ids;
  // kNoWindow: a handle never used before.
  HWND reused_handle = kNoWindow;
};

// A key message as it reached a window.
struct SimKeyMessage {
  UINT message = 0;
  std::uint8_t vk = 0;
  std::uint32_t key_data = 0;
};

class SimWindow {
 public:
  SimWindow(HWND handle, const SimWindowOptions& options) : handle_(handle), options_(options) {}

  HWND handle() const { return handle_; }
  std::uint32_t thread() const { return options_.thread; }
  HWND owner() const { return options_.owner; }
  POINT caret() const { return options_.caret; }
  POINT origin() const { return options_.origin; }
  void SetOwner(HWND owner) { options_.owner = owner; }
  void SetThread(std::uint32_t thread) { options_.thread = thread; }
  void SetCaret(POINT caret) { options_.caret = caret; }
  void SetOrigin(POINT origin) { options_.origin = origin; }

  // The text as an edit control holds it: Enter inserts CR LF, Backspace erases the
  // character before it (a CR LF as one), other control characters insert nothing.
  const std::string& text() const { return text_; }
  // Every character message, in order (Enter 13, Backspace 8, Ctrl+A 1, ...).
  const std::string& characters() const { return characters_; }
  const std::vector<SimKeyMessage>& key_messages() const { return key_messages_; }
  void Clear();

  void ReceiveKeyMessage(const SimKeyMessage& message) { key_messages_.push_back(message); }
  void ReceiveCharacter(std::uint8_t character);
  void ReceivePaste(std::string_view text) { text_ += text; }

 private:
  HWND handle_;
  SimWindowOptions options_;
  std::string text_;
  std::string characters_;
  std::vector<SimKeyMessage> key_messages_;
};

}  // namespace platform::sim
