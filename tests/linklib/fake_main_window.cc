#include "fake_main_window.h"

#include <cstdint>

#include "engine/main_window_messages.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"

namespace linklib_test {
namespace {

std::string TextAt(platform::LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(lparam));
  return text != nullptr ? text : "";
}

}  // namespace

FakeMainWindow::FakeMainWindow(std::vector<Entry> entries) {
  for (Entry& entry : entries) {
    const std::string key = platform::AnsiLowerCase(entry.keyword);
    entries_[key] = std::move(entry);
  }
}

platform::LRESULT FakeMainWindow::Answer(const Entry& entry) {
  answer_buffer_ = entry.preview;
  answer_buffer_.push_back('\0');
  answer_buffer_ += entry.text;
  answer_buffer_.push_back('\0');
  answer_buffer_.push_back('\0');
  return static_cast<platform::LRESULT>(reinterpret_cast<std::intptr_t>(answer_buffer_.data()));
}

platform::LRESULT FakeMainWindow::HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                                platform::LPARAM lparam) {
  switch (message) {
    case engine::UM_GETENTRYBYKEYWORD: {
      ++keyword_lookups;
      const auto found = entries_.find(platform::AnsiLowerCase(engine::TrimBlanks(TextAt(lparam))));
      return found == entries_.end() ? 0 : Answer(found->second);
    }
    case engine::UM_GETENTRYBYPREFIX: {
      std::string text = TextAt(lparam);
      std::size_t commas = 0;
      while (commas < text.size() && text[text.size() - 1 - commas] == ',') ++commas;
      if (commas < text.size()) text.resize(text.size() - commas);
      const std::string word = platform::AnsiLowerCase(engine::TrimBlanks(text));
      int skip = commas > 2 ? static_cast<int>(commas) - 2 : 0;
      for (const auto& [keyword, entry] : entries_) {
        if (keyword.compare(0, word.size(), word) != 0) continue;
        if (skip-- == 0) return Answer(entry);
      }
      return 0;
    }
    case engine::UM_GETCALLINGWINDOW:
      return static_cast<platform::LRESULT>(calling_window);
    case engine::UM_GETINPUTFIELDWINDOW:
      return static_cast<platform::LRESULT>(input_field_window);
    case engine::UM_SETPREFIXSUFFIX: {
      ++prefix_suffix_messages;
      std::optional<std::string>& target = wparam == 0 ? prefix : suffix;
      target = lparam == 0 ? std::nullopt : std::optional<std::string>(TextAt(lparam));
      return 0;
    }
    case engine::UM_ISPROGRAMKEY:
      return program_keys.count(static_cast<engine::KeyCode>(wparam)) != 0 ? 1 : 0;
    case engine::UM_POSTKEY:
      posted_keys.emplace_back(wparam, static_cast<platform::HWND>(lparam));
      return 0;
    case engine::UM_ADDENTRYFROMTEXT:
      add_entry_texts.push_back(lparam == 0 ? std::nullopt
                                            : std::optional<std::string>(TextAt(lparam)));
      return 0;
    default:
      return 0;
  }
}

platform::LRESULT FakeInputField::HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                                platform::LPARAM) {
  if (message == platform::WM_CHAR && wparam == 8) ++backspaces;
  return 0;
}

}  // namespace linklib_test
