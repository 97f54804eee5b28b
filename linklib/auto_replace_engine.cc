#include "linklib/auto_replace_engine.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace linklib {
namespace {

constexpr std::uint16_t kBackspace = 0x08;
constexpr std::uint16_t kTab = 0x09;
constexpr std::uint16_t kEnter = 0x0D;
constexpr std::uint16_t kCapsLock = 0x14;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kSpace = 0x20;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kNumLock = 0x90;
constexpr int kTriggerNotTypedAgain = -1;

bool IsWordChar(char ch) { return platform::IsCharAlphaNumeric(ch) || ch == '_'; }
bool IsUpperChar(char ch) { return platform::AnsiLowerChar(ch) != ch; }
bool IsLowerChar(char ch) { return platform::AnsiUpperChar(ch) != ch; }

engine::KeyCode MakeKeyCode(std::uint16_t key, int shift_state) {
  if (key > 255) return 0;
  engine::KeyCode code = key;
  if ((shift_state & kShiftStateShift) != 0) code |= engine::kShiftBit;
  if ((shift_state & kShiftStateCtrl) != 0) code |= engine::kCtrlBit;
  if ((shift_state & kShiftStateAlt) != 0) code |= engine::kAltBit;
  return code;
}

// Leading characters that are neither word characters nor blanks become blanks, so that a
// word typed after "(" or a quote is found; answers how many were blanked.
std::size_t BlankLeadingPunctuation(std::string& word) {
  std::size_t blanked = 0;
  while (blanked < word.size()) {
    const char ch = word[blanked];
    if (ch == '\0' || IsWordChar(ch) || engine::IsBlankChar(ch)) break;
    word[blanked++] = ' ';
  }
  return blanked;
}

std::string FileNameWithoutFolder(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

AutoReplaceEngine::AutoReplaceEngine(HintView* hint) : hint_(hint) {
  typed_word_.reserve(kMaxWordLength);
  key_chars_.Build();
  ResetWord(false);
  RefreshHint();
}

// ---- The callbacks

std::int16_t AutoReplaceEngine::OnKeyDown(std::uint16_t key, bool shift, bool ctrl, bool alt) {
  std::int16_t result = 0;
  const int shift_state = MakeShiftState(shift, ctrl, alt);
  const engine::KeyCode code = MakeKeyCode(key, shift_state);
  // A key of the user's own ends whatever transfer a key to re-send belonged to.
  resend_window_ = platform::kNoWindow;
  bool word_logic = false;
  try {
    CheckWindow(main_window_.CallingWindow());
    if ((options_ & engine::kAutoReplace) == 0 || hint_ == nullptr ||
        main_window_.IsProgramKey(code)) {
      if (!typed_word_.empty()) {
        ResetWord(false);
        RefreshHint();
      }
    } else if (code != last_key_ && key != kCapsLock && key != kNumLock) {
      word_logic = true;
      result = WordLogic(key, shift_state, code);
    }
  } catch (...) {
    // The closing steps run all the same.
  }
  if (word_logic) {
    last_key_ = code;
    try {
      RefreshHint();
      preview_shown_ = hint_ != nullptr && !hint_->PreviewText().empty();
    } catch (...) {
    }
  }
  previous_key_ = code;
  return result;
}

void AutoReplaceEngine::OnKeyUp() {
  last_key_ = 0;
  const platform::HWND window = main_window_.CallingWindow();
  CheckWindow(window);
  PlaceHintWindow(window);
}

std::int16_t AutoReplaceEngine::OnHotKeyUp() {
  last_key_ = 0;
  resend_window_ = platform::kNoWindow;
  if (!has_replacement_) {
    const bool key_was_taken = trigger_ != 0;
    ResetWord(false);
    RefreshHint();
    return key_was_taken ? engine::kHotKeyUpHandledByLibrary : engine::kHotKeyUpHandleItself;
  }
  std::int16_t answer = engine::kHotKeyUpHandledByLibrary;
  try {
    HandOver();
    answer = engine::kHotKeyUpTypeClipboard;
  } catch (...) {
    // Nothing of a half-made hand-over may be typed later: the clipboard stays the user's
    // and the main window forgets the prefix and the suffix.
    resend_window_ = platform::kNoWindow;
    try {
      main_window_.SetPrefixSuffix(0, std::nullopt);
      main_window_.SetPrefixSuffix(1, std::nullopt);
    } catch (...) {
    }
  }
  try {
    ResetWord(false);
  } catch (...) {
  }
  return answer;
}

void AutoReplaceEngine::OnOpenDictionary(const char* file_name, platform::HWND main_window) {
  main_window_.SetMainWindow(main_window);
  if (hint_ == nullptr) return;
  hint_->SetDictionaryText("Quillmark: " + FileNameWithoutFolder(file_name ? file_name : ""));
  hint_->SetKeywordText("");
  hint_->SetPreviewText("");
}

void AutoReplaceEngine::OnMouseClicked() {
  ResetWord(false);
  RefreshHint();
}

void AutoReplaceEngine::OnTransferDone() {
  if (resend_window_ != platform::kNoWindow) {
    const platform::HWND window = resend_window_;
    resend_window_ = platform::kNoWindow;
    // Only to the field the replacement went to, while it is still the one being filled.
    if (main_window_.InputFieldWindow() == window) main_window_.PostKey(resend_key_, window);
  }
  RefreshHint();
  preview_shown_ = hint_ != nullptr && !hint_->PreviewText().empty();
  PlaceHintWindow(last_window_);
}

void AutoReplaceEngine::SetAutoReplaceOptions(std::uint8_t options) {
  options_ = options;
  if ((options_ & engine::kAutoReplaceAlwaysShow) != 0) PlaceHintWindow(platform::kNoWindow);
}

// ---- The word logic

void AutoReplaceEngine::CheckWindow(platform::HWND window) {
  if (window == last_window_) return;
  // Characters carried over from the last replacement were typed in the old window: they do
  // not start a word in the new one, where a replacement would erase them.
  pending_text_.clear();
  ResetWord(false);
  RefreshHint();
  last_window_ = window;
}

std::int16_t AutoReplaceEngine::WordLogic(std::uint16_t key, int shift_state,
                                          engine::KeyCode code) {
  const char ch = key_chars_.KeyToChar(key, shift_state);
  const bool ctrl_or_alt = (shift_state & (kShiftStateCtrl | kShiftStateAlt)) != 0;
  if (!ctrl_or_alt && IsWordChar(ch)) return OnWordChar(ch);
  if (static_cast<unsigned char>(ch) > ' ' && !IsWordChar(ch)) return OnPunctuation(ch);
  return OnOtherKey(key, shift_state, code);
}

bool AutoReplaceEngine::Append(char ch) {
  if (typed_word_.size() >= kMaxWordLength) return false;
  typed_word_.push_back(ch);
  return true;
}

std::int16_t AutoReplaceEngine::TakeWithSuffix(char ch) {
  trigger_ = kTriggerNotTypedAgain;
  if (suffix_text_.size() < kMaxWordLength) suffix_text_.push_back(ch);
  pending_text_ = suffix_text_;
  return 1;
}

std::int16_t AutoReplaceEngine::OnWordChar(char ch) {
  const std::size_t old = typed_word_.size();
  Append(ch);
  if (old == 0 || main_window_.EntryByKeyword(typed_word_)) return 0;
  typed_word_.resize(old);
  if (IsWordChar(typed_word_.back())) {
    Append(ch);
    return 0;
  }
  // A word character after punctuation: the word before it may be a keyword ("btw.x").
  if (FindReplacement()) return TakeWithSuffix(ch);
  pending_text_ = std::string(1, typed_word_.back()) + ch;
  typed_word_.pop_back();
  if (typed_word_.empty()) {
    ResetWord(true);
  } else {
    PushWord();
  }
  return 0;
}

std::int16_t AutoReplaceEngine::OnPunctuation(char ch) {
  const std::size_t old = typed_word_.size();
  const bool appended = Append(ch);
  if ((options_ & engine::kAutoComplete) != 0 && ch == ',') return 0;
  if (old > 0 && typed_word_[old - 1] == ch) return 0;
  if (appended && main_window_.EntryByKeyword(typed_word_)) return 0;
  typed_word_.resize(old);
  if (FindReplacement()) return TakeWithSuffix(ch);
  pending_text_ = std::string(1, ch);
  PushWord();
  return 0;
}

std::int16_t AutoReplaceEngine::OnOtherKey(std::uint16_t key, int shift_state,
                                           engine::KeyCode code) {
  const bool alt = (shift_state & kShiftStateAlt) != 0;
  const bool shift = (shift_state & kShiftStateShift) != 0;
  if (key == kBackspace && shift_state == 0) {
    if (typed_word_.empty()) {
      PopWord();
    } else {
      const char removed = typed_word_.back();
      typed_word_.pop_back();
      if (typed_word_.empty() && !IsWordChar(removed)) PopWord();
    }
    return 0;
  }
  if (key == kEnter && shift_state == kShiftStateShift) {
    FindReplacement();
    trigger_ = kTriggerNotTypedAgain;
    return 1;
  }
  if (key == kSpace && shift_state == kShiftStateCtrl) {
    ResetWord(false);
    replacement_ = "{@KEY SPACE}";
    has_replacement_ = true;
    trigger_ = kTriggerNotTypedAgain;
    return 1;
  }
  if (((key == kTab || key == kEnter) && !alt && !shift) || (key == kSpace && !alt)) {
    if (FindReplacement()) {
      trigger_ = code;
      return 1;
    }
    PushWord();
    return 0;
  }
  if (key == kInsert && shift_state == kShiftStateAlt) {
    const std::size_t length = typed_word_.copy(add_entry_buffer_.data(), kMaxWordLength);
    add_entry_buffer_[length] = '\0';
    main_window_.PostAddEntryFromText(add_entry_buffer_.data());
    ResetWord(false);
    trigger_ = kTriggerNotTypedAgain;
    return 1;
  }
  if (key == kInsert && shift_state == kShiftStateCtrl && previous_key_ == code) {
    main_window_.PostAddEntryFromText(nullptr);
    ResetWord(false);
    trigger_ = kTriggerNotTypedAgain;
    return 1;
  }
  if (key == kEscape && HintVisible() && !typed_word_.empty()) {
    ResetWord(false);
    trigger_ = kTriggerNotTypedAgain;
    return 1;
  }
  ResetWord(false);
  return 0;
}

void AutoReplaceEngine::ClearReplacement() {
  has_replacement_ = false;
  std::string().swap(replacement_);
}

void AutoReplaceEngine::ResetWord(bool keep_history) {
  previous_key_ = 0;
  ClearReplacement();
  typed_word_.clear();
  trigger_ = 0;
  suffix_text_.clear();
  erase_count_ = 0;
  if (!keep_history) word_history_.clear();
  if (!pending_text_.empty()) {
    SetTypedWord(pending_text_);
    pending_text_.clear();
  }
}

void AutoReplaceEngine::PushWord() {
  word_history_.push_back(typed_word_);
  if (word_history_.size() > kMaxHistory) word_history_.pop_front();
  ResetWord(true);
}

void AutoReplaceEngine::PopWord() {
  ResetWord(true);
  if (word_history_.empty()) return;
  SetTypedWord(word_history_.back());
  word_history_.pop_back();
}

void AutoReplaceEngine::SetTypedWord(const std::string& text) {
  typed_word_.assign(text, 0, kMaxWordLength);
}

// ---- Lookups

bool AutoReplaceEngine::LookupWord(WordMatch& match, bool with_text) const {
  match = WordMatch{};
  if (typed_word_.empty()) return false;
  const std::size_t typed_length = typed_word_.size();
  std::string word = typed_word_;
  std::optional<EntryAnswer> answer;
  bool erase_count_set = false;
  const bool auto_complete =
      (options_ & engine::kAutoComplete) != 0 && typed_length > 1 && word.back() == ',';
  if (auto_complete) {
    answer = main_window_.EntryByKeyword(word);
    if (!answer && typed_length > 2 && word[typed_length - 2] == ',') {
      // Two or more trailing commas: the first, second, ... entry beginning with the word.
      answer = main_window_.EntryByPrefix(word);
      if (!answer) {
        const std::size_t blanked = BlankLeadingPunctuation(word);
        if (blanked > 0) answer = main_window_.EntryByPrefix(word);
        if (answer) {
          match.erase_count = static_cast<std::uint16_t>(typed_length - blanked);
          erase_count_set = true;
        } else {
          word = typed_word_;
        }
      }
    } else if (!answer) {
      // One trailing comma: the word before it, the comma typed again after the text.
      word.pop_back();
      match.suffix += ',';
      answer = main_window_.EntryByKeyword(word);
    }
  } else {
    answer = main_window_.EntryByKeyword(word);
  }
  if (!answer) {
    const std::size_t blanked = BlankLeadingPunctuation(word);
    if (blanked == 0) return false;
    answer = main_window_.EntryByKeyword(std::string_view(word).substr(blanked));
    if (!answer) return false;
    match.keyword = engine::TrimBlanks(word);
    match.erase_count = static_cast<std::uint16_t>(typed_length - blanked);
  } else {
    match.keyword = word;
    if (!erase_count_set) match.erase_count = static_cast<std::uint16_t>(typed_length);
  }
  match.preview = answer->preview;
  if (with_text) match.text = std::move(answer->text);
  return true;
}

bool AutoReplaceEngine::FindReplacement() {
  ClearReplacement();
  WordMatch match;
  const bool found = LookupWord(match, true);
  matched_keyword_ = match.keyword;
  suffix_text_ = match.suffix;
  erase_count_ = match.erase_count;
  if (!found || matched_keyword_.empty()) return false;
  replacement_ = std::move(match.text);
  has_replacement_ = true;
  if (IsUpperChar(matched_keyword_[0])) ApplyCapitalisation();
  return true;
}

// A keyword typed with a capital first letter types the text with a capital first character;
// typed all in capitals it types the text in capitals, unless the text already begins with
// the typed capitals.
void AutoReplaceEngine::ApplyCapitalisation() {
  const std::string_view text = std::string_view(replacement_).substr(0, kMaxWordLength);
  int differ = 0;
  bool lower_seen = false;
  for (std::size_t j = 1; j < matched_keyword_.size(); ++j) {
    const char ch = matched_keyword_[j];
    if (IsUpperChar(ch)) {
      if (text.size() > j && text[j] != ch) ++differ;
    } else if (IsLowerChar(ch)) {
      lower_seen = true;
      break;
    }
  }
  if (!lower_seen && differ > 0) {
    platform::AnsiUpperBuff(replacement_);
  } else if (!replacement_.empty()) {
    replacement_[0] = platform::AnsiUpperChar(replacement_[0]);
  }
}

// ---- The hand-over of a replacement

void AutoReplaceEngine::HandOver() {
  const platform::HWND field = main_window_.InputFieldWindow();
  std::string out;
  if (field != platform::kNoWindow) {
    // One of the main program's own input fields: erased there directly, the ending key
    // posted to it once the text is in.
    for (std::uint16_t i = 0; i < erase_count_; ++i) {
      platform::SendMessage(field, platform::WM_CHAR, kBackspace, 0);
    }
    out = replacement_ + suffix_text_;
    if (trigger_ != kTriggerNotTypedAgain) {
      resend_key_ = static_cast<std::uint8_t>(trigger_ & 0xFF);
      resend_window_ = field;
    }
  } else {
    std::string prefix;
    prefix.reserve(erase_count_ * 11u);
    for (std::uint16_t i = 0; i < erase_count_; ++i) prefix += "{@KEY BKSP}";
    main_window_.SetPrefixSuffix(0, prefix);
    out = replacement_ + suffix_text_;
    // The suffix is always set, so that none is left from an earlier hand-over.
    if (trigger_ != kTriggerNotTypedAgain) {
      main_window_.SetPrefixSuffix(
          1, "{@KEY " + engine::KeyCodeToText(static_cast<engine::KeyCode>(trigger_)) + "}");
    } else {
      main_window_.SetPrefixSuffix(1, std::nullopt);
    }
  }
  platform::TMemoryStream stream(out);
  if (!engine::StreamToClipboardText(stream)) throw std::runtime_error("clipboard");
}

// ---- The hint window

void AutoReplaceEngine::RefreshHint() {
  if (hint_ == nullptr) return;
  hint_->SetKeywordText(typed_word_);
  hint_->SetPreviewText("");
  if ((options_ & engine::kAutoReplaceAlwaysShow) == 0) hint_->Hide();
  if (typed_word_.empty() || has_replacement_) return;
  WordMatch match;
  if (LookupWord(match, false)) hint_->SetPreviewText(match.preview);
}

void AutoReplaceEngine::PlaceHintWindow(platform::HWND window) {
  const bool always_show = (options_ & engine::kAutoReplaceAlwaysShow) != 0;
  const bool preview = hint_ != nullptr && !hint_->PreviewText().empty();
  if (!(preview_shown_ && preview) && !always_show) return;
  preview_shown_ = false;
  if ((options_ & engine::kAutoReplaceBeep) != 0 && preview) platform::MessageBeep(0xFFFFFFFF);
  if ((options_ & (engine::kAutoReplaceHint | engine::kAutoReplaceAlwaysShow)) == 0) return;
  if (hint_ != nullptr) hint_->Show(window, options_);
}

}  // namespace linklib
