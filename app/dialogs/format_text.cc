#include "app/dialogs/format_text.h"

#include "platform/exceptions.h"

namespace app {
namespace {

[[noreturn]] void RaiseFormatError(std::string_view format) {
  throw platform::Exception("Format '" + std::string(format) +
                            "' invalid or incompatible with argument");
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size());
  const FormatArg* next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (++i == format.size()) RaiseFormatError(format);
    const char kind = format[i];
    if (kind == '%') {
      out += '%';
      continue;
    }
    if (next == args.end()) RaiseFormatError(format);
    const FormatArg& arg = *next++;
    if ((kind == 's' || kind == 'S') && std::holds_alternative<std::string_view>(arg)) {
      out += std::get<std::string_view>(arg);
    } else if ((kind == 'd' || kind == 'D') && std::holds_alternative<std::int64_t>(arg)) {
      out += std::to_string(std::get<std::int64_t>(arg));
    } else {
      RaiseFormatError(format);
    }
  }
  return out;
}

}  // namespace app
