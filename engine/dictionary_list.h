// A dictionary in memory: the header of its file and its entries in keyword order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary_header.h"
#include "engine/dictionary_item.h"
#include "platform/streams.h"

namespace engine {

// What this program writes into a saved dictionary's CreatedWith field.
constexpr std::string_view kCreatedWithText = "Quillmark/Linux";
static_assert(kCreatedWithText.size() <= header_v7::kCreatedWith.capacity);

// How far reading a dictionary got. Its entries normally end where the stream ends; a record
// that cannot be read, or that cannot be an entry, ends them earlier, and then the rest of the
// file is damaged: what was read is only a part of what the file holds.
struct DictionaryReadResult {
  // The entries reached the end of the stream.
  bool complete = true;
  // Records read before the entries ended (a repeated keyword counts each time).
  int records = 0;
  // Where the first record that could not be read starts; -1 when complete.
  std::int64_t damaged_at = -1;
};

class TDictionaryList {
 public:
  TDictionaryList() = default;
  TDictionaryList(const TDictionaryList&) = delete;
  TDictionaryList& operator=(const TDictionaryList&) = delete;

  // Frees every entry and resets the header (all zero but HeaderSize 212 and HeaderVersion 7).
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  // The entry at that place in keyword order; raises platform::Exception "List index out of
  // bounds (n)" outside 0 .. Count()-1.
  TDictionaryItem& Items(int index) const;

  // Normalises the entry's keyword and puts it into keyword order. An entry with the same
  // keyword is replaced (and freed). Answers the entry's index.
  int AddItem(std::unique_ptr<TDictionaryItem> entry);
  // Takes the entry (found by identity) out of the list and hands it to the caller; nothing
  // when the list does not hold it.
  std::unique_ptr<TDictionaryItem> RemoveItem(const TDictionaryItem& entry);
  // The index of the entry with exactly this keyword (after normalising the text), or -1.
  int IndexOfKeyword(std::string_view text) const;
  // The entry after `skip` others (0: the first) in keyword order whose keyword begins with
  // the text (after normalising it), or -1.
  int IndexOfPrefix(std::string_view text, int skip) const;
  // The row to select while a keyword is being typed: the first keyword that starts with the
  // text; for a text that matches none, the last keyword below it when the next keyword starts
  // with a later character, else the next keyword. -1 for an empty list.
  int NearestKeyword(std::string_view text) const;

  // Writes the masked header and every entry at the stream's position (but an entry that
  // carries nothing at all, which reading would take for damage); raises
  // platform::Exception "Error writing to file" on a short write.
  void SaveToStream(platform::TStream& stream);
  // Clears the list and reads a version 5, 6 or 7 dictionary from the stream's position.
  // Raises platform::Exception "Unrecognized file header (you may need a newer version of
  // Quillmark)" on a bad header. A record that cannot be read ends the entries, and so does a
  // blank record (no keyword, description, text, shortcut or flags: what zeroed or unwritten
  // disk space reads as); the entries before it stay, and the answer tells that the rest of
  // the stream was not read. What the read holds at any time is bounded by the entries it
  // keeps: of records with one keyword only the last is kept.
  DictionaryReadResult LoadFromStream(platform::TStream& stream);

  const DictionaryHeader& Header() const { return header_; }

  std::array<std::string, 3> Lines() const;
  // Each line cut to 40 characters.
  void SetLines(std::string_view line1, std::string_view line2, std::string_view line3);
  void SetCreatedWith(std::string_view text) { header_.SetCreatedWith(text); }
  std::string FileNameInHeader() const { return header_.FileNameInHeader(); }
  void SetFileNameInHeader(std::string_view name) { header_.SetFileNameInHeader(name); }
  std::string LinkLibrary() const { return header_.LinkLibrary(); }
  std::uint16_t DictionaryId() const { return header_.DictionaryId(); }
  void SetDictionaryId(std::uint16_t id) { header_.SetDictionaryId(id); }
  void SetHeaderWord8(std::uint16_t value) { header_.SetHeaderWord8(value); }
  void SetHeaderFlagBit0(bool on);

 private:
  // Takes entries in file order, normalises their keywords and sorts them; of equal keywords
  // the later entry stays, as if each had been added in turn with AddItem.
  void AdoptEntries(std::vector<std::unique_ptr<TDictionaryItem>> entries);

  // Keeps the items sorted by keyword, each keyword once. An entry's keyword must not change
  // while the list holds it (editing works on a copy, which replaces the entry).
  std::vector<std::unique_ptr<TDictionaryItem>> items_;
  DictionaryHeader header_;
};

}  // namespace engine
