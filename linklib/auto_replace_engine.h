// The word logic of the default link library: it follows every key the user types, keeps
// the word being typed and its history, and when a keyword ends it takes the ending key and
// hands the replacement over to the main window in three pieces (a prefix of backspaces,
// the text on the clipboard, a suffix with the ending key). One instance lives in the
// library; the exported callbacks call it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/key_names.h"
#include "linklib/hint_view.h"
#include "linklib/key_char_table.h"
#include "linklib/main_window_requests.h"
#include "platform/win_types.h"

namespace linklib {

// What a lookup of the typed word found.
struct WordMatch {
  std::string keyword;
  std::string suffix;
  std::string preview;
  std::uint16_t erase_count = 0;
  std::string text;  // the entry's text, up to its first zero byte
};

class AutoReplaceEngine {
 public:
  static constexpr std::size_t kMaxWordLength = 255;
  static constexpr std::size_t kMaxHistory = 32;

  // hint may be null: without a hint window nothing is replaced.
  explicit AutoReplaceEngine(HintView* hint);

  // The callbacks.
  std::int16_t OnKeyDown(std::uint16_t key, bool shift, bool ctrl, bool alt);
  void OnKeyUp();
  std::int16_t OnHotKeyUp();
  void OnOpenDictionary(const char* file_name, platform::HWND main_window);
  void OnMouseClicked();
  void OnTransferDone();
  void SetAutoReplaceOptions(std::uint8_t options);

  // For the hint window and the tests.
  const std::string& TypedWord() const { return typed_word_; }
  std::uint8_t Options() const { return options_; }
  bool LookupWord(WordMatch& match, bool with_text) const;

 private:
  std::int16_t WordLogic(std::uint16_t key, int shift_state, engine::KeyCode code);
  std::int16_t OnWordChar(char ch);
  std::int16_t OnPunctuation(char ch);
  std::int16_t OnOtherKey(std::uint16_t key, int shift_state, engine::KeyCode code);
  std::int16_t TakeWithSuffix(char ch);
  void ClearReplacement();
  void CheckWindow(platform::HWND window);
  bool FindReplacement();
  void ApplyCapitalisation();
  void HandOver();
  bool Append(char ch);
  void ResetWord(bool keep_history);
  void PushWord();
  void PopWord();
  void SetTypedWord(const std::string& text);
  void RefreshHint();
  void PlaceHintWindow(platform::HWND window);
  bool HintVisible() const { return hint_ != nullptr && hint_->IsVisible(); }

  HintView* hint_;
  MainWindowRequests main_window_;
  KeyCharTable key_chars_;
  std::uint8_t options_ = 0x0D;
  platform::HWND last_window_ = platform::kNoWindow;
  // At most kMaxWordLength characters.
  std::string typed_word_;
  std::deque<std::string> word_history_;
  std::string pending_text_;
  std::string matched_keyword_;
  std::string suffix_text_;
  std::uint16_t erase_count_ = 0;
  int trigger_ = 0;
  // The replacement text, up to its first zero byte; has_replacement_ false while none is
  // pending.
  bool has_replacement_ = false;
  std::string replacement_;
  engine::KeyCode last_key_ = 0;
  engine::KeyCode previous_key_ = 0;
  std::uint8_t resend_key_ = 0;
  platform::HWND resend_window_ = platform::kNoWindow;
  bool preview_shown_ = false;
  std::array<char, kMaxWordLength + 1> add_entry_buffer_{};
};

}  // namespace linklib
