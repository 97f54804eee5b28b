// The search behind the Find dialog and the variable and bookmark replacement: from the
// selection down or up, with or without case, optionally for whole words only.
#include "engine/memo_search.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/ansi_text.h"

namespace engine {
namespace {

// Each character code mapped to what the comparison sees: itself with match case, its upper
// case otherwise. Built once per search, so the text's characters are not converted one by
// one.
using CaseMap = std::array<char, 256>;

CaseMap MakeCaseMap(bool match_case) {
  std::string codes(256, '\0');
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<char>(i);
  if (!match_case) platform::AnsiUpperBuff(codes);
  CaseMap map{};
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = codes[i];
  return map;
}

// The positions a match may start at, and the text's word starts within them.
class Candidates {
 public:
  Candidates(std::string_view buffer, std::int64_t first, std::int64_t last)
      : buffer_(buffer), first_(first), last_(last) {}

  bool IsWordChar(std::int64_t at) const {
    return at >= 0 && at < static_cast<std::int64_t>(buffer_.size()) &&
           platform::IsCharAlphaNumeric(buffer_[static_cast<std::size_t>(at)]);
  }
  bool IsWordStart(std::int64_t at) const { return IsWordChar(at) && !IsWordChar(at - 1); }

  // Going down: a word that starts at c counts; otherwise the rest of the word at c and the
  // delimiters after it are skipped. Answers false when no word starts at or after c.
  bool NextWordStartDown(std::int64_t& c) const {
    if (IsWordStart(c)) return true;
    while (c <= last_ && IsWordChar(c)) ++c;
    while (c <= last_ && !IsWordChar(c)) ++c;
    return c <= last_;
  }
  // Going up: delimiters are skipped, then c moves back to the first character of the word it
  // is in, never further. Answers false when no word starts at or before c.
  bool NextWordStartUp(std::int64_t& c) const {
    while (c >= first_ && !IsWordChar(c)) --c;
    if (c < first_) return false;
    while (c > first_ && IsWordChar(c - 1)) --c;
    return true;
  }

 private:
  std::string_view buffer_;
  std::int64_t first_;
  std::int64_t last_;
};

}  // namespace

int SearchTextBuffer(std::string_view buffer, int sel_start, int sel_length, std::string_view text,
                     FindOptions options) {
  const auto len = static_cast<std::int64_t>(buffer.size());
  const auto l = static_cast<std::int64_t>(text.size());
  // Offsets are ints, as the edit control counts them.
  if (len <= 0 || l == 0 || len > std::numeric_limits<int>::max()) return -1;
  const bool down = (options & frDown) != 0;
  const bool whole_word = (options & frWholeWord) != 0;

  // Down: from just behind the selection to the last position a match fits at. Up: from the
  // last position at which a match ends before the selection, to the text's start.
  const std::int64_t p0 = down ? std::int64_t{sel_start} + sel_length : std::int64_t{sel_start} - l;
  if (p0 < 0 || p0 > len) return -1;
  const std::int64_t first = down ? p0 : 0;
  const std::int64_t last = down ? len - l : p0;
  if (last < first) return -1;
  const std::int64_t direction = down ? 1 : -1;

  const CaseMap map = MakeCaseMap((options & frMatchCase) != 0);
  std::string wanted(text);
  if ((options & frMatchCase) == 0) platform::AnsiUpperBuff(wanted);
  const Candidates candidates(buffer, first, last);
  auto matches_at = [&](std::int64_t c) {
    for (std::int64_t i = 0; i < l; ++i) {
      const auto byte = static_cast<unsigned char>(buffer[static_cast<std::size_t>(c + i)]);
      if (map[byte] != wanted[static_cast<std::size_t>(i)]) return false;
    }
    return true;
  };

  for (std::int64_t c = p0; c >= first && c <= last; c += direction) {
    if (whole_word) {
      const bool found = down ? candidates.NextWordStartDown(c) : candidates.NextWordStartUp(c);
      if (!found) return -1;
    }
    if (!matches_at(c)) continue;
    // A whole word also ends where the match ends: at the buffer's end or before a delimiter.
    if (!whole_word || !candidates.IsWordChar(c + l)) return static_cast<int>(c);
  }
  return -1;
}

bool FindInMemo(platform::EditControl& memo, std::string_view text, FindOptions options) {
  if (text.empty()) return false;
  const std::string buffer = memo.Text();
  if (buffer.empty()) return false;
  const int found = SearchTextBuffer(buffer, memo.SelStart(), memo.SelLength(), text, options);
  if (found < 0) return false;
  memo.SetSelection(found, static_cast<int>(text.size()));
  return true;
}

}  // namespace engine
