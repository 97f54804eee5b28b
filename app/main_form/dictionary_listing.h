// Print to File's listing of a dictionary: the file's name and the time of printing, then
// every entry in keyword order with its keyword, its description and its text as plain text.
#pragma once

#include <string>
#include <string_view>

#include "engine/dictionary_list.h"

namespace app {

// printed: the date and time of the "Printed: " line, as the user's settings show them.
std::string DictionaryListing(const engine::TDictionaryList& dictionary, std::string_view file_name,
                              std::string_view printed);

}  // namespace app
