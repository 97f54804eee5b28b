// Reading a dictionary: the header of any readable version, then entry records up to the
// first one that cannot be read.

#include "engine/crc16.h"
#include "engine/dictionary_format.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"

namespace engine {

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

void TDictionaryList::LoadFromStream(platform::TStream& stream) {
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
  std::vector<std::unique_ptr<TDictionaryItem>> entries;
  for (;;) {
    auto entry = std::make_unique<TDictionaryItem>();
    try {
      if (!entry->ReadRecord(stream, old_records)) break;
    } catch (const platform::Exception&) {
      // A stream that fails inside a record ends the entries like a damaged record.
      break;
    }
    entries.push_back(std::move(entry));
  }
  AdoptEntries(std::move(entries));
}

}  // namespace engine
