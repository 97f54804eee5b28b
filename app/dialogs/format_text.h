// The Format routine behind the dialogs' ExecuteFmt and the find dialog's message: "%s" takes
// a string argument, "%d" an integer, "%%" is a percent sign.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace app {

using FormatArg = std::variant<std::string_view, std::int64_t>;

// Raises platform::Exception with the class library's text when a placeholder is unknown,
// has no argument left, or does not match its argument's kind.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace app
