#include "app/input_fields/pick_list_items.h"

#include "engine/tag_expansion.h"
#include "platform/ansi_text.h"

namespace app {
namespace {

constexpr std::string_view kRemarkWord = "{@REM ";

bool TakeOption(std::string& prompt, std::string_view option) {
  const std::size_t at = prompt.find(option);
  if (at == std::string::npos) return false;
  prompt.erase(at, option.size());
  return true;
}

// The prompt reaches the form trimmed, so an option right after the tag word or the variable
// (a tag without a prompt, as "{@INPUT(X) @SINGLE") has lost the blank it starts with. The
// blank is put back for the look-up; where no option took it, it goes again.
struct TrimmedBlankRestored {
  std::string prompt;
  explicit TrimmedBlankRestored(std::string_view trimmed) : prompt(" ") { prompt += trimmed; }
  std::string WithoutIt() const {
    return !prompt.empty() && prompt.front() == ' ' && !taken ? prompt.substr(1) : prompt;
  }
  bool Take(std::string_view option) {
    const bool at_start = !taken && prompt.compare(0, option.size(), option) == 0;
    if (!TakeOption(prompt, option)) return false;
    taken = taken || at_start;
    return true;
  }
  bool taken = false;
};

// The text's lines as a string list reads them: a line ends at CR LF, CR or LF, and a line
// end at the very end makes no empty line after it.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

}  // namespace

PickListOptions ParsePickListOptions(std::string_view prompt) {
  PickListOptions options;
  TrimmedBlankRestored looked_up(prompt);
  options.single = looked_up.Take(" @SINGLE");
  options.group = looked_up.Take(" @GROUP");
  options.autonumber = looked_up.Take(" @AUTONUMBER");
  options.prompt = looked_up.WithoutIt();
  return options;
}

std::vector<PickListItem> PickListItemsFromTag(std::string_view tag_text,
                                               const PickListOptions& options) {
  std::vector<std::string> lines =
      Lines(tag_text.empty() ? tag_text : tag_text.substr(0, tag_text.size() - 1));
  if (lines.size() < 2) lines.emplace_back();
  lines.erase(lines.begin());

  std::vector<PickListItem> items;
  int counter = 0;
  for (std::string& line : lines) {
    const std::string prefix = options.autonumber ? std::to_string(++counter) + ". " : "";
    PickListItem item;
    const std::string upper = platform::AnsiUpperCase(line);
    const std::size_t remark = upper.find(kRemarkWord);
    const char* end =
        remark == std::string::npos ? nullptr : engine::FindTagEnd(upper.c_str() + remark);
    if (end != nullptr) {
      const std::size_t close = static_cast<std::size_t>(end - upper.c_str());
      const std::size_t text_start = remark + kRemarkWord.size();
      item.shown = prefix + line.substr(text_start, close - text_start);
      line.erase(remark, close - remark + 1);
    } else {
      item.shown = prefix + line;
    }
    item.typed = line;
    item.header = options.group && !item.typed.empty() && item.typed.front() == '*';
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace app
