#include "engine/dictionary_item.h"

#include <algorithm>
#include <array>

#include "engine/byte_layout.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"

namespace engine {
namespace {

// Trimmed, then cut to the capacity; a cut can leave a blank at the end, which is trimmed
// again so that normalising a stored value gives that value back.
std::string TrimmedToCapacity(std::string_view text) {
  std::string result = TrimBlanks(text);
  if (result.size() > kMaxEntryStringLength) {
    result.resize(kMaxEntryStringLength);
    result = TrimBlanks(result);
  }
  return result;
}

// DisplayDescription shows at most this many characters of the Text.
constexpr std::size_t kDisplayTextLength = 80;

}  // namespace

std::string EntryClipboardFormatName() {
  return std::string(kEntryClipboardFormatPrefix) + std::to_string(kEntryRecordVersion);
}

std::string NormalizeKeyword(std::string_view text) {
  std::string keyword = TrimmedToCapacity(text);
  platform::AnsiLowerBuff(keyword);
  return keyword;
}

void TDictionaryItem::Clear() {
  keyword_.clear();
  description_.clear();
  shortcut_ = 0;
  text_.Clear();
}

void TDictionaryItem::SetKeyword(std::string_view text) { keyword_ = NormalizeKeyword(text); }

void TDictionaryItem::SetDescription(std::string_view text) {
  description_ = TrimmedToCapacity(text);
}

std::string TDictionaryItem::DisplayDescription() {
  std::string shown = TrimBlanks(description_);
  if (!shown.empty() || text_.Length() == 0) return shown;
  std::array<char, kDisplayTextLength + 1> buffer{};
  text_.SetPosition(0);
  text_.Read(buffer.data(), kDisplayTextLength);
  shown = buffer.data();
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
  return shown;
}

void TDictionaryItem::Assign(TDictionaryItem& source) {
  if (&source == this) return;
  shortcut_ = source.shortcut_;
  flags_ = source.flags_;
  keyword_ = source.keyword_;
  description_ = source.description_;
  text_.LoadFromStream(source.text_);
}

void TDictionaryItem::TextToControl(platform::EditControl& control) const {
  control.SetText("");
  if (text_.Length() <= 1) return;
  const std::string_view bytes(reinterpret_cast<const char*>(text_.Memory()),
                               static_cast<std::size_t>(text_.Length()));
  control.SetText(UpToZero(bytes));
}

void TDictionaryItem::TextFromControl(const platform::EditControl& control) {
  text_.Clear();
  if (control.TextLength() <= 0) return;
  const std::string text = control.Text();
  text_.WriteString(text);
  text_.WriteString(std::string_view("\0", 1));
}

void TDictionaryItem::TextFromStream(platform::TStream& stream) { text_.LoadFromStream(stream); }

void TDictionaryItem::AppendTextToStream(platform::TStream& stream) {
  if (text_.Length() > 0) stream.CopyFrom(text_, 0);
}

bool TDictionaryItem::TextToClipboard() {
  if (text_.Length() == 0) return false;
  return StreamToClipboardText(text_);
}

}  // namespace engine
