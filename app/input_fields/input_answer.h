// The answers of input fields, one byte stream per field, as the input-field form writes them
// and reads them back:
//   free form: the text, then a zero byte;
//   date:      the date text, a zero byte, "L" (long style) or "S" (short style), then the
//              date as its 8-byte value;
//   pick list: the chosen items' texts joined by ", ", a zero byte, then one 16-bit
//              little-endian position per chosen item that is not a group header.
// Only the text before the first zero byte goes into the text to type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/streams.h"

namespace app {

void WriteFreeFormAnswer(platform::TMemoryStream& answer, std::string_view text);

void WriteDateAnswer(platform::TMemoryStream& answer, std::string_view date_text, bool long_style,
                     platform::TDateTime date);
struct DateAnswer {
  bool long_style = false;
  platform::TDateTime date = 0;
};
// Nothing for an answer of 9 bytes or fewer (never given, or of another kind).
std::optional<DateAnswer> ReadDateAnswer(const platform::TMemoryStream& answer);

void WritePickListAnswer(platform::TMemoryStream& answer, const std::vector<std::string>& texts,
                         const std::vector<std::uint16_t>& positions);
// The positions stored after the text; a value that lies half beyond the end is not read.
std::vector<std::uint16_t> ReadPickListPositions(const platform::TMemoryStream& answer);

// The answer's text (up to its first zero byte) as it goes into the text to type: a brace
// that has no partner inside the answer is written as {@LEFTBRACE} or {@RIGHTBRACE}, so that
// it is typed as it stands and never joins the text around it into a tag. Paired braces, tags
// the answer holds, stay as they are.
std::string AnswerTextForText(const platform::TMemoryStream& answer);
std::string WithLoneBracesAsTags(std::string_view text);

}  // namespace app
