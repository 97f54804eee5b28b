#include "app/input_fields/hidden_tags.h"

#include <charconv>
#include <exception>

#include "app/input_fields/input_tag.h"
#include "engine/memo_search.h"
#include "engine/tag_expansion.h"

namespace app {
namespace {

int FirstHiddenNumber(const HiddenTagList& tags, int fallback) {
  if (tags.empty()) return fallback;
  const std::string& text = tags.front().number;
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

// Whether an offset lies strictly inside one of the placeholders that RestoreInputTags would
// find, so that an insertion there would break it.
bool IsInsidePlaceholder(std::string_view text, const HiddenTagList& tags, int offset) {
  int caret = 0;
  for (const HiddenTag& tag : tags) {
    const std::string placeholder = PlaceholderText(tag.number);
    const int found = engine::SearchTextBuffer(text, caret, 0, placeholder, engine::frDown);
    if (found < 0) continue;
    const int end = found + static_cast<int>(placeholder.size());
    if (offset > found && offset < end) return true;
    caret = end;
  }
  return false;
}

}  // namespace

std::string PlaceholderText(std::string_view number) {
  return "{@INPUT FIELD #" + std::string(number) + "}";
}

std::string PlaceholderText(int number) { return PlaceholderText(std::to_string(number)); }

void HideInputTags(platform::EditControl& edit, int first_number, HiddenTagList& tags) {
  tags.clear();
  int number = first_number;
  std::string search_copy = InputTagSearchCopy(edit.Text());
  std::size_t from = 0;
  while (const auto tag = FindInputTag(search_copy, from)) {
    const std::string text = edit.Text();
    edit.SetSelection(static_cast<int>(tag->start), static_cast<int>(tag->Length()));
    tags.push_back({std::to_string(number), text.substr(tag->start, tag->Length())});
    const std::string placeholder = PlaceholderText(number);
    edit.ReplaceSelection(placeholder);
    ++number;
    search_copy = InputTagSearchCopy(edit.Text());
    from = tag->start + placeholder.size();
  }
}

void RestoreInputTags(platform::EditControl& edit, HiddenTagList& tags) {
  const ClearHiddenTagsOnExit clear(tags);
  edit.SetSelection(0, 0);
  for (const HiddenTag& tag : tags) {
    if (engine::FindInMemo(edit, PlaceholderText(tag.number), engine::frDown)) {
      edit.ReplaceSelection(tag.text.value_or(""));
    }
  }
}

std::string WithInputTagsAsPlaceholders(std::string_view text, int first_number) {
  platform::MemoryEditControl copy(text);
  HiddenTagList discarded;
  HideInputTags(copy, first_number, discarded);
  return copy.Text();
}

bool InsertIntoInputText(platform::EditControl& edit, int first_number, HiddenTagList& tags,
                         std::string_view text) {
  const std::string backup_text = edit.Text();
  const HiddenTagList backup_tags = tags;
  const int backup_start = edit.SelStart();
  const int backup_length = edit.SelLength();
  const auto put_back = [&] {
    tags = backup_tags;
    edit.SetText(backup_text);
    edit.SetSelection(backup_start, backup_length);
  };

  // A bookmark set inside a placeholder would hide the placeholder from the restore below,
  // and its tag would be lost without a trace.
  if (IsInsidePlaceholder(backup_text, tags, backup_start) ||
      IsInsidePlaceholder(backup_text, tags, backup_start + backup_length)) {
    return false;
  }
  try {
    const int number = FirstHiddenNumber(tags, first_number);
    edit.ReplaceSelection("");
    const std::uint32_t before = engine::InsertBookmark(edit);
    RestoreInputTags(edit, tags);
    engine::GotoBookmark(edit, before);
    edit.ReplaceSelection(text);
    const std::uint32_t after = engine::InsertBookmark(edit);
    HideInputTags(edit, number, tags);
    // The bookmark behind the pasted text is gone when it was swallowed into a tag.
    if (!engine::GotoBookmark(edit, after)) {
      put_back();
      return false;
    }
  } catch (const std::exception&) {
    put_back();
    return false;
  }
  return true;
}

}  // namespace app
