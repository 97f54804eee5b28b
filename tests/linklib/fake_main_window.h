// A main window of the tests' own for the auto-replace engine: it answers the link-library
// messages from a small keyword table and records what the engine handed over. The prefix
// lookup is a plain "begins with" over the table, as a host that does not refuse an empty
// word would answer, so that the engine's own care shows.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/key_names.h"
#include "linklib/hint_view.h"
#include "platform/messages.h"

namespace linklib_test {

struct Entry {
  std::string keyword;
  std::string preview;
  std::string text;
};

class FakeMainWindow : public platform::WindowProcedure {
 public:
  explicit FakeMainWindow(std::vector<Entry> entries);

  platform::HWND handle() const { return window_.handle(); }
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override;

  // What the messages answer.
  platform::HWND calling_window = 1001;
  platform::HWND input_field_window = platform::kNoWindow;
  std::set<engine::KeyCode> program_keys;

  // What the engine set and sent.
  std::optional<std::string> prefix;
  std::optional<std::string> suffix;
  int prefix_suffix_messages = 0;
  std::vector<std::pair<platform::WPARAM, platform::HWND>> posted_keys;
  std::vector<std::optional<std::string>> add_entry_texts;
  int keyword_lookups = 0;

 private:
  platform::LRESULT Answer(const Entry& entry);

  std::map<std::string, Entry> entries_;  // by lower-cased keyword
  std::string answer_buffer_;
  platform::OwnWindow window_{*this};
};

// Records what the engine does with the hint window.
class FakeHint : public linklib::HintView {
 public:
  void SetKeywordText(const std::string& text) override { keyword = text; }
  void SetPreviewText(const std::string& text) override { preview = text; }
  const std::string& PreviewText() const override { return preview; }
  void SetDictionaryText(const std::string& text) override { dictionary = text; }
  void Hide() override { visible = false; }
  bool IsVisible() const override { return visible; }
  void Show(platform::HWND window, std::uint8_t) override {
    visible = true;
    ++shows;
    shown_below = window;
  }

  std::string keyword;
  std::string preview;
  std::string dictionary;
  bool visible = false;
  int shows = 0;
  platform::HWND shown_below = platform::kNoWindow;
};

// An input field of the main program: counts the backspaces it gets as WM_CHAR.
class FakeInputField : public platform::WindowProcedure {
 public:
  platform::HWND handle() const { return window_.handle(); }
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM) override;
  int backspaces = 0;

 private:
  platform::OwnWindow window_{*this};
};

}  // namespace linklib_test
