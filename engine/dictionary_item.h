// One dictionary entry: keyword, description, shortcut key, flags and the Text To Type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/key_names.h"
#include "platform/edit_control.h"
#include "platform/streams.h"

namespace engine {

// Keywords and descriptions hold at most this many characters (a counted string).
constexpr std::size_t kMaxEntryStringLength = 255;

// The clipboard format that carries one entry as a version 7 entry record.
constexpr int kEntryRecordVersion = 7;
constexpr std::string_view kEntryClipboardFormatPrefix = "Quillmark Dictionary Entry ";
// "Quillmark Dictionary Entry 7".
std::string EntryClipboardFormatName();

// The form in which keywords are stored and searched: blanks and tabs removed at both ends,
// ANSI lower case, at most 255 characters.
std::string NormalizeKeyword(std::string_view text);

class TDictionaryItem {
 public:
  TDictionaryItem() = default;
  TDictionaryItem(const TDictionaryItem&) = delete;
  TDictionaryItem& operator=(const TDictionaryItem&) = delete;

  // Empties keyword, description, shortcut and Text; Flags keep their value.
  void Clear();

  const std::string& Keyword() const { return keyword_; }
  void SetKeyword(std::string_view text);
  const std::string& Description() const { return description_; }
  // Blanks and tabs removed at both ends, case kept, at most 255 characters.
  void SetDescription(std::string_view text);
  // The description, or when it is blank the first 80 characters of the Text with every
  // control character shown as a blank. Moves the Text's position behind the bytes read.
  std::string DisplayDescription();

  KeyCode ShortCut() const { return shortcut_; }
  void SetShortCut(KeyCode code) { shortcut_ = code; }
  std::uint16_t Flags() const { return flags_; }
  void SetFlags(std::uint16_t flags) { flags_ = flags; }

  // The Text To Type as typed: ANSI, CR LF line ends, normally ending with one zero byte.
  platform::TMemoryStream& Text() { return text_; }
  const platform::TMemoryStream& Text() const { return text_; }

  // Copies every field and the whole Text of source; leaves source's Text position at its end.
  void Assign(TDictionaryItem& source);

  // The control shows the Text up to its first zero byte (nothing for a Text of 0 or 1 byte).
  void TextToControl(platform::EditControl& control) const;
  // The Text becomes the control's characters and one zero byte; empty for an empty control.
  void TextFromControl(const platform::EditControl& control);
  // The Text becomes a copy of the whole stream, from its start.
  void TextFromStream(platform::TStream& stream);
  // Writes the whole Text at the stream's position.
  void AppendTextToStream(platform::TStream& stream);
  // Puts the Text on the clipboard as CF_TEXT; false when the Text is empty or that fails.
  bool TextToClipboard();

  // The entry as one version 7 entry record at the stream's position; false on a short write.
  bool WriteToStream(platform::TStream& stream) const;
  // Reads one entry record: version 7 when old_format is false, a version 5 or 6 record when
  // it is true. False, with the entry cleared, when the record cannot be read. The keyword is
  // kept as read; adding the entry to a list normalises it.
  bool ReadRecord(platform::TStream& stream, bool old_format);
  // One version 7 record, as a clipboard paste holds it.
  bool ReadFromStream(platform::TStream& stream) { return ReadRecord(stream, false); }

 private:
  KeyCode shortcut_ = 0;
  std::uint16_t flags_ = 0;
  platform::TMemoryStream text_;
  std::string description_;
  std::string keyword_;
};

}  // namespace engine
