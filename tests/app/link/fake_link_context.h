// A stand-in for the main window in the tests of the link-library messages: it holds the
// fields the messages use, records what they asked of the window, and is a window of its own
// that passes every message to HandleLinkLibraryMessage first and records the others.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/link/link_messages.h"
#include "engine/dictionary_item.h"
#include "engine/dictionary_list.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace link_test {

struct WindowMessage {
  platform::UINT message = 0;
  platform::WPARAM wparam = 0;
  platform::LPARAM lparam = 0;
  bool operator==(const WindowMessage&) const = default;
};

class FakeLinkContext : public app::LinkMessageContext, public platform::WindowProcedure {
 public:
  FakeLinkContext() : window_(*this) {}

  platform::HWND window() const { return window_.handle(); }

  void AddEntry(std::string_view keyword, std::string_view description, std::string_view text) {
    auto entry = std::make_unique<engine::TDictionaryItem>();
    entry->SetKeyword(keyword);
    entry->SetDescription(description);
    entry->Text().WriteString(text);
    dictionary.AddItem(std::move(entry));
  }

  // LinkMessageContext
  engine::TDictionaryList& Dictionary() override {
    if (fail_dictionary) throw std::runtime_error("dictionary unavailable");
    return dictionary;
  }
  engine::TDictionaryList* const* DictionaryVariable() override { return &dictionary_variable; }
  platform::TMemoryStream& PrefixStream() override { return prefix; }
  platform::TMemoryStream& SuffixStream() override { return suffix; }
  platform::TMemoryStream& AnswerBuffer() override { return answer_buffer; }
  std::string& AddEntryKeyword() override { return add_entry_keyword; }
  platform::TMemoryStream& AddEntryText() override { return add_entry_text; }
  platform::HWND HookCallingWindow() override { return calling_window; }
  std::uint32_t HookCaretScreenPos() override { return caret_position; }
  app::InputFieldWindows InputFields() override { return input_fields; }
  engine::ProgramKey ClassifyProgramKey(engine::KeyCode code) override {
    const auto found = program_keys.find(code);
    return found == program_keys.end() ? engine::ProgramKey::kNone : found->second;
  }
  void BringUpForAddEntry() override { events.push_back("bring up"); }
  void RunAddCommand() override {
    // What the entry editor would open with.
    events.push_back("add [" + add_entry_keyword + "] [" + add_entry_text.Bytes() + "]");
    if (add_command_failure) std::rethrow_exception(add_command_failure);
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  // WindowProcedure
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override {
    if (const auto answer = app::HandleLinkLibraryMessage(*this, message, wparam, lparam)) {
      return *answer;
    }
    other_messages.push_back({message, wparam, lparam});
    if (on_other_message) on_other_message(message);
    return 0;
  }

  engine::TDictionaryList dictionary;
  engine::TDictionaryList* dictionary_variable = &dictionary;
  bool fail_dictionary = false;
  platform::TMemoryStream prefix;
  platform::TMemoryStream suffix;
  platform::TMemoryStream answer_buffer;
  std::string add_entry_keyword;
  platform::TMemoryStream add_entry_text;
  platform::HWND calling_window = platform::kNoWindow;
  std::uint32_t caret_position = 0;
  app::InputFieldWindows input_fields;
  std::map<engine::KeyCode, engine::ProgramKey> program_keys;
  std::exception_ptr add_command_failure;

  std::vector<std::string> events;
  std::vector<std::string> errors;
  std::vector<WindowMessage> other_messages;
  std::function<void(platform::UINT message)> on_other_message;

 private:
  platform::OwnWindow window_;
};

// The bytes of a zero-terminated answer text and what follows it, as a library reads them.
inline const char* AnswerText(platform::LRESULT answer) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(answer));
}

inline platform::LPARAM TextParam(const char* text) {
  return static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(text));
}

}  // namespace link_test
