// Reading a dictionary: the header of any readable version, then entry records up to the
// first one that cannot be read.

#include "engine/crc16.h"
#include "engine/dictionary_format.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"

namespace engine {

bool CarriesNothing(const TDictionaryItem& entry) {
  return entry.Keyword().empty() && entry.Description().empty() && entry.Text().Length() == 0 &&
         entry.ShortCut() == 0 && entry.Flags() == 0;
}

namespace {

// Records read between two sortings of what was read so far, at the least; the sortings drop
// repeated keywords, so that a file of many records with few keywords holds only those.
constexpr std::size_t kRecordsBeforeSorting = 4096;

}  // namespace

bool TDictionaryItem::ReadRecord(platform::TStream& stream, bool old_format) {
  Clear();
  const std::optional<EntryRecordHead> head =
      old_format ? ReadOldEntryRecordHead(stream) : ReadEntryRecordHeadV7(stream);
  if (!head) return false;
  shortcut_ = head->shortcut;
  flags_ = head->flags;
  keyword_ = head->keyword;
  description_ = head->description;
  if (head->text_length > 0) {
    // The length is checked against the data before the Text is sized, so a damaged length
    // never allocates what the stream does not hold.
    if (head->text_length > stream.Remaining()) {
      Clear();
      return false;
    }
    text_.SetSize(head->text_length);
    if (stream.Read(text_.Memory(), head->text_length) != head->text_length) {
      Clear();
      return false;
    }
  }
  return true;
}

DictionaryReadResult TDictionaryList::LoadFromStream(platform::TStream& stream) {
  Clear();
  const std::int64_t start = stream.Position();
  auto& bytes = header_.bytes();
  if (stream.Read(bytes.data(), kHeaderProbeSize) != kHeaderProbeSize) RaiseUnrecognizedHeader();
  const std::uint16_t crc = header_.Checksum();
  MaskHeader(std::span(bytes.data(), kHeaderProbeSize), crc);
  stream.SetPosition(start);

  const std::uint16_t file_version = header_.HeaderVersion();
  if (file_version == header_v5::kVersion) {
    ReadHeaderV5(stream, crc, header_);
  } else if (file_version == kHeaderVersion6 || file_version == header_v7::kVersion) {
    ReadHeaderV6V7(stream, crc, header_);
  } else {
    RaiseUnrecognizedHeader();
  }

  const bool old_records = file_version != header_v7::kVersion;
  DictionaryReadResult result;
  std::vector<std::unique_ptr<TDictionaryItem>> entries;
  std::size_t sorted = 0;
  const std::int64_t end = stream.Size();
  for (;;) {
    const std::int64_t record_start = stream.Position();
    if (record_start >= end) break;
    auto entry = std::make_unique<TDictionaryItem>();
    bool read = false;
    try {
      read = entry->ReadRecord(stream, old_records);
      // Judged by the keyword the list keeps, so that a record of blanks is no entry.
      if (read) entry->SetKeyword(entry->Keyword());
      read = read && !CarriesNothing(*entry);
    } catch (const platform::Exception&) {
      // A stream that fails inside a record ends the entries like a damaged record.
    }
    if (!read) {
      result.complete = false;
      result.damaged_at = record_start;
      break;
    }
    ++result.records;
    entries.push_back(std::move(entry));
    if (entries.size() >= 2 * sorted + kRecordsBeforeSorting) {
      SortKeepingLastOfEachKeyword(entries);
      sorted = entries.size();
    }
  }
  AdoptEntries(std::move(entries));
  return result;
}

}  // namespace engine
