#include "engine/dictionary_list.h"

#include <algorithm>

#include "engine/dictionary_format.h"
#include "platform/ansi_text.h"
#include "platform/exceptions.h"

namespace engine {
namespace {

using Entry = std::unique_ptr<TDictionaryItem>;

// The one order of the keywords: sorting, insertion and lookup all use it.
int CompareKeywords(std::string_view a, std::string_view b) { return platform::lstrcmpi(a, b); }

bool KeywordLess(const Entry& entry, std::string_view keyword) {
  return CompareKeywords(entry->Keyword(), keyword) < 0;
}

bool EntryLess(const Entry& a, const Entry& b) { return KeywordLess(a, b->Keyword()); }

bool SameKeyword(const Entry& a, const Entry& b) {
  return CompareKeywords(a->Keyword(), b->Keyword()) == 0;
}

constexpr std::uint16_t kHeaderFlagBit0 = 0x0001;

}  // namespace

void TDictionaryList::Clear() {
  items_.clear();
  header_.Reset();
}

TDictionaryItem& TDictionaryList::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw platform::Exception("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *items_[static_cast<std::size_t>(index)];
}

int TDictionaryList::AddItem(std::unique_ptr<TDictionaryItem> entry) {
  entry->SetKeyword(entry->Keyword());
  const auto place = std::lower_bound(items_.begin(), items_.end(), entry->Keyword(), KeywordLess);
  const auto index = static_cast<int>(place - items_.begin());
  if (place != items_.end() && SameKeyword(*place, entry)) {
    *place = std::move(entry);
  } else {
    items_.insert(place, std::move(entry));
  }
  return index;
}

std::unique_ptr<TDictionaryItem> TDictionaryList::RemoveItem(const TDictionaryItem& entry) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&entry](const Entry& held) { return held.get() == &entry; });
  if (found == items_.end()) return nullptr;
  Entry removed = std::move(*found);
  items_.erase(found);
  return removed;
}

int TDictionaryList::IndexOfKeyword(std::string_view text) const {
  const std::string keyword = NormalizeKeyword(text);
  const auto place = std::lower_bound(items_.begin(), items_.end(), keyword, KeywordLess);
  if (place == items_.end() || CompareKeywords((*place)->Keyword(), keyword) != 0) return -1;
  return static_cast<int>(place - items_.begin());
}

// The keywords that begin with a prefix need not be neighbours in the list ("ea", "\xE9a",
// "eb": an accent only breaks ties), but none is below the prefix itself, and once a keyword's
// start is above the prefix by its base letters no later keyword begins with it.
int TDictionaryList::IndexOfPrefix(std::string_view text, int skip) const {
  const std::string prefix = NormalizeKeyword(text);
  for (auto place = std::lower_bound(items_.begin(), items_.end(), prefix, KeywordLess);
       place != items_.end(); ++place) {
    const std::string_view start = std::string_view((*place)->Keyword()).substr(0, prefix.size());
    if (platform::ComparePrimaryWeights(start, prefix) > 0) break;
    if (start == prefix && skip-- == 0) return static_cast<int>(place - items_.begin());
  }
  return -1;
}

// The keyword box's rule is a walk from the top that stops at the first keyword not below the
// text by lstrcmp. The list is ordered by lstrcmpi without two equal keywords, and lstrcmp
// only breaks lstrcmpi's ties, so "below the text" holds for a leading run of the list and
// bisection finds the same stop line.
int TDictionaryList::NearestKeyword(std::string_view text) const {
  if (items_.empty()) return -1;
  const std::string typed = NormalizeKeyword(text);
  if (typed.empty()) return 0;
  const auto below = [&typed](const Entry& entry) {
    return platform::lstrcmp(entry->Keyword(), typed) < 0;
  };
  const auto stop = std::partition_point(items_.begin(), items_.end(), below);
  if (stop == items_.end()) return Count() - 1;
  const auto index = static_cast<int>(stop - items_.begin());
  const std::string& keyword = (*stop)->Keyword();
  const bool above = platform::lstrcmp(keyword, typed) > 0;
  if (above && index > 0 && !keyword.empty() &&
      static_cast<unsigned char>(typed[0]) < static_cast<unsigned char>(keyword[0])) {
    return index - 1;
  }
  return index;
}

void SortKeepingLastOfEachKeyword(std::vector<std::unique_ptr<TDictionaryItem>>& entries) {
  for (const Entry& entry : entries) entry->SetKeyword(entry->Keyword());
  // A saved file holds its entries in keyword order, each keyword once: nothing to sort or drop.
  const auto out_of_order = [](const Entry& a, const Entry& b) { return !EntryLess(a, b); };
  if (std::adjacent_find(entries.begin(), entries.end(), out_of_order) == entries.end()) return;
  std::stable_sort(entries.begin(), entries.end(), EntryLess);
  // Of a run of equal keywords the last one read stays, as AddItem replaces the earlier.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool replaced_later = i + 1 < entries.size() && SameKeyword(entries[i], entries[i + 1]);
    if (!replaced_later) entries[kept++] = std::move(entries[i]);
  }
  entries.resize(kept);
}

void TDictionaryList::AdoptEntries(std::vector<std::unique_ptr<TDictionaryItem>> entries) {
  SortKeepingLastOfEachKeyword(entries);
  items_ = std::move(entries);
}

std::array<std::string, 3> TDictionaryList::Lines() const {
  return {header_.Line1(), header_.Line2(), header_.Line3()};
}

void TDictionaryList::SetLines(std::string_view line1, std::string_view line2,
                               std::string_view line3) {
  header_.SetLine1(line1);
  header_.SetLine2(line2);
  header_.SetLine3(line3);
}

void TDictionaryList::SetHeaderFlagBit0(bool on) {
  const std::uint16_t flags = header_.HeaderFlags();
  header_.SetHeaderFlags(on ? static_cast<std::uint16_t>(flags | kHeaderFlagBit0)
                            : static_cast<std::uint16_t>(flags & ~kHeaderFlagBit0));
}

}  // namespace engine
