// Input tags hidden from editing: while a text is shown for editing, each complete input tag
// stands as the placeholder "{@INPUT FIELD #n}" and its text waits in a list until it is put
// back, so that the user cannot damage the tags by editing around them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit_control.h"

namespace app {

struct HiddenTag {
  std::string number;  // the placeholder's number as decimal text
  std::optional<std::string> text;
};
using HiddenTagList = std::vector<HiddenTag>;

// Empties the list when it goes out of scope, however the scope is left.
class ClearHiddenTagsOnExit {
 public:
  explicit ClearHiddenTagsOnExit(HiddenTagList& tags) : tags_(tags) {}
  ~ClearHiddenTagsOnExit() { tags_.clear(); }
  ClearHiddenTagsOnExit(const ClearHiddenTagsOnExit&) = delete;
  ClearHiddenTagsOnExit& operator=(const ClearHiddenTagsOnExit&) = delete;

 private:
  HiddenTagList& tags_;
};

std::string PlaceholderText(std::string_view number);
std::string PlaceholderText(int number);

// Empties the list, then replaces every complete input tag of the text, in text order, by a
// placeholder numbered from first_number on, keeping the tags in the list.
void HideInputTags(platform::EditControl& edit, int first_number, HiddenTagList& tags);
// Puts each listed tag back in place of its placeholder, searching on from the tag put back
// before; a placeholder that is no longer there (deleted, changed, or moved before an earlier
// one) loses its tag. The list is empty afterwards.
void RestoreInputTags(platform::EditControl& edit, HiddenTagList& tags);
// The text with each complete input tag replaced by a placeholder numbered from first_number
// on, as the preview shows the fields not asked yet.
std::string WithInputTagsAsPlaceholders(std::string_view text, int first_number);

// Inserts text (the clipboard's) at the caret, replacing the selection, in a control whose
// input tags are hidden: the tags come back for the paste, and afterwards the old and the
// pasted input tags are hidden alike, numbered in text order from the first hidden tag's number
// (first_number when none is hidden). Answers false, with the control and the list exactly as
// they were, when the paste would break a placeholder: the caret or an end of the selection
// lies inside one. The caller then warns the user.
bool InsertIntoInputText(platform::EditControl& edit, int first_number, HiddenTagList& tags,
                         std::string_view text);

}  // namespace app
