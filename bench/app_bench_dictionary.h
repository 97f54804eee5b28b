// The benchmark's dictionary: many entries of about 200 bytes, as a user's working dictionary
// holds, and the entry whose 1,000 characters the benchmark types.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/dictionary_item.h"

namespace app_bench {

// An entry with its keyword, description and text (without its zero byte).
std::unique_ptr<engine::TDictionaryItem> MakeItem(std::string_view keyword,
                                                  std::string_view description,
                                                  const std::string& text);

inline constexpr std::string_view kThousandKeyword = "thousand";

// 1,000 printable characters on one line: the terminal writes them as they are, whether
// pasted or typed.
std::string ThousandText();

// Writes the dictionary through the engine's own writer: `filler_count` entries and the
// thousand-character one. Raises platform::Exception when the file cannot be written.
void WriteBenchDictionary(const std::string& path, int filler_count);

}  // namespace app_bench
