// The link library's questions to the main window, as window messages. An answer that points
// into the main window's memory is copied at once, before the next message is sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/key_names.h"
#include "platform/win_types.h"

namespace linklib {

// An entry as the lookup messages answer it.
struct EntryAnswer {
  std::string preview;
  std::string text;  // up to its first zero byte
};

class MainWindowRequests {
 public:
  void SetMainWindow(platform::HWND window) { main_window_ = window; }
  platform::HWND MainWindow() const { return main_window_; }

  std::optional<EntryAnswer> EntryByKeyword(std::string_view word) const;
  // A word followed by two or more commas.
  std::optional<EntryAnswer> EntryByPrefix(std::string_view word_with_commas) const;
  platform::HWND CallingWindow() const;
  platform::HWND InputFieldWindow() const;
  // wParam 0 the prefix, 1 the suffix; nothing (nil) empties it.
  void SetPrefixSuffix(int which, const std::optional<std::string>& text) const;
  bool IsProgramKey(engine::KeyCode code) const;
  void PostKey(std::uint8_t key, platform::HWND window) const;
  // text must stay valid until the main window handles the posted message; nullptr for nil.
  void PostAddEntryFromText(const char* text) const;

 private:
  std::optional<EntryAnswer> AskForEntry(platform::UINT message, std::string_view word) const;

  platform::HWND main_window_ = platform::kNoWindow;
};

}  // namespace linklib
