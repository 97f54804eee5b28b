// The items of a pick-list tag: the options after its prompt, and per item line the text the
// list shows and the text the answer types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PickListOptions {
  bool single = false;      // " @SINGLE": one choice only
  bool group = false;       // " @GROUP": lines starting with "*" are group headers
  bool autonumber = false;  // " @AUTONUMBER": the shown texts are numbered
  std::string prompt;       // the prompt without the options found
};
// Each option is looked up once, exactly as written (case counts), and removed where found.
PickListOptions ParsePickListOptions(std::string_view prompt);

struct PickListItem {
  std::string shown;  // with its number, or the remark in place of the item
  std::string typed;  // the line without any remark tag
  bool header = false;
};
// The tag's second and following lines (the closing brace left out), at least one item.
std::vector<PickListItem> PickListItemsFromTag(std::string_view tag_text,
                                               const PickListOptions& options);

}  // namespace app
