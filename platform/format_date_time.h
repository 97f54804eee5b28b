// The class library's date-time formatting routine.
#pragma once

#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace platform {

// Formats value with a pattern of FormatSettings' pattern letters; "c" is the short date
// and the long time, "ddddd" the short date, "dddddd" the long date, "t" the short time, "tt"
// the long time. Text in double or single quotes is copied; other characters are copied.
std::string FormatDateTime(std::string_view format, TDateTime value,
                           const FormatSettings& settings = CurrentFormatSettings());

}  // namespace platform
