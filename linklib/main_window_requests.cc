#include "linklib/main_window_requests.h"

#include <cstdint>
#include <cstring>

#include "engine/main_window_messages.h"
#include "engine/utilities.h"
#include "platform/messages.h"

namespace linklib {
namespace {

platform::LPARAM AddressParam(const char* text) {
  return static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(text));
}

}  // namespace

std::optional<EntryAnswer> MainWindowRequests::AskForEntry(platform::UINT message,
                                                           std::string_view word) const {
  const std::string text(word);
  const platform::LRESULT answer =
      platform::SendMessage(main_window_, message, 0, AddressParam(text.c_str()));
  if (answer == 0) return std::nullopt;
  const char* preview = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(answer));
  EntryAnswer entry;
  entry.preview = preview;
  entry.text = preview + entry.preview.size() + 1;
  return entry;
}

// An empty word (blanks, or only the commas of AutoComplete) is no keyword and begins none:
// it is never looked up, whatever a main window would answer for it.
std::optional<EntryAnswer> MainWindowRequests::EntryByKeyword(std::string_view word) const {
  if (engine::TrimBlanks(word).empty()) return std::nullopt;
  return AskForEntry(engine::UM_GETENTRYBYKEYWORD, word);
}

std::optional<EntryAnswer> MainWindowRequests::EntryByPrefix(
    std::string_view word_with_commas) const {
  const std::size_t last_word_char = word_with_commas.find_last_not_of(',');
  if (last_word_char == std::string_view::npos ||
      engine::TrimBlanks(word_with_commas.substr(0, last_word_char + 1)).empty()) {
    return std::nullopt;
  }
  return AskForEntry(engine::UM_GETENTRYBYPREFIX, word_with_commas);
}

platform::HWND MainWindowRequests::CallingWindow() const {
  return static_cast<platform::HWND>(
      platform::SendMessage(main_window_, engine::UM_GETCALLINGWINDOW, 0, 0));
}

platform::HWND MainWindowRequests::InputFieldWindow() const {
  return static_cast<platform::HWND>(
      platform::SendMessage(main_window_, engine::UM_GETINPUTFIELDWINDOW, 0, 0));
}

void MainWindowRequests::SetPrefixSuffix(int which, const std::optional<std::string>& text) const {
  platform::SendMessage(main_window_, engine::UM_SETPREFIXSUFFIX,
                        static_cast<platform::WPARAM>(which),
                        text ? AddressParam(text->c_str()) : 0);
}

bool MainWindowRequests::IsProgramKey(engine::KeyCode code) const {
  return platform::SendMessage(main_window_, engine::UM_ISPROGRAMKEY, code, 0) != 0;
}

void MainWindowRequests::PostKey(std::uint8_t key, platform::HWND window) const {
  platform::SendMessage(main_window_, engine::UM_POSTKEY, key,
                        static_cast<platform::LPARAM>(window));
}

void MainWindowRequests::PostAddEntryFromText(const char* text) const {
  platform::PostMessage(main_window_, engine::UM_ADDENTRYFROMTEXT, 0, AddressParam(text));
}

}  // namespace linklib
