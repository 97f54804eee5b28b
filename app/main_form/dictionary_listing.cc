#include "app/main_form/dictionary_listing.h"

#include "engine/utilities.h"

namespace app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The text as the clipboard carries plain text: up to its first zero byte, each control
// character but TAB, LF and CR shown as a blank.
void AppendPlainText(const engine::TDictionaryItem& entry, std::string& out) {
  const platform::TMemoryStream& text = entry.Text();
  const std::string_view bytes(reinterpret_cast<const char*>(text.Memory()),
                               static_cast<std::size_t>(text.Length()));
  for (const char c : bytes.substr(0, bytes.find('\0'))) out.push_back(engine::PlainTextByte(c));
}

}  // namespace

std::string DictionaryListing(const engine::TDictionaryList& dictionary, std::string_view file_name,
                              std::string_view printed) {
  std::string out;
  out.append("File: ").append(file_name).append(kLineEnd);
  out.append("Printed: ").append(printed).append(kLineEnd);
  for (int i = 0; i < dictionary.Count(); ++i) {
    const engine::TDictionaryItem& entry = dictionary.Items(i);
    out.append(kLineEnd).append(kLineEnd);
    out.append("KEYWORD: ").append(entry.Keyword()).append(kLineEnd);
    out.append("DESCRIPTION: ").append(entry.Description()).append(kLineEnd);
    AppendPlainText(entry, out);
  }
  return out;
}

}  // namespace app
