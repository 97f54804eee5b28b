// The dictionary file format below the list and the entry: the header readers of each file
// version and the readers of the entry record heads. A file is a header (masked with its own
// CRC-16) followed by entry records, one after the other, up to the end of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary_header.h"
#include "engine/dictionary_item.h"
#include "engine/key_names.h"
#include "platform/streams.h"

namespace engine {

constexpr std::string_view kUnrecognizedHeaderMessage =
    "Unrecognized file header (you may need a newer version of Quillmark)";
constexpr std::string_view kErrorWritingMessage = "Error writing to file";

// Raises platform::Exception with kUnrecognizedHeaderMessage.
[[noreturn]] void RaiseUnrecognizedHeader();

// Header size and version come first in every version; the checksum follows them.
constexpr std::size_t kHeaderProbeSize = 6;

// Version 5 header: 208 bytes, read only.
namespace header_v5 {
constexpr std::size_t kSize = 208;
constexpr std::uint16_t kVersion = 5;
constexpr std::size_t kHeaderFlags = 6;
constexpr std::size_t kHeaderWord8 = 8;
constexpr CountedField kLine1{10, 40};
constexpr CountedField kLine2{51, 40};
constexpr CountedField kLine3{92, 40};
constexpr CountedField kCreatedWith{133, 16};
// Bytes 150-166 are not carried into version 7.
constexpr CountedField kFileNameInHeader{167, 40};
static_assert(kFileNameInHeader.End() == kSize);
}  // namespace header_v5

constexpr std::uint16_t kHeaderVersion6 = 6;

// Both readers start at the header's first byte; crc is the checksum word as stored. They
// leave the header in its version 7 form (Checksum 0) and the stream behind the header, or
// raise the unrecognized-header exception.
void ReadHeaderV5(platform::TStream& stream, std::uint16_t crc, DictionaryHeader& header);
// Version 6 has the version 7 layout; its HeaderVersion becomes 7.
void ReadHeaderV6V7(platform::TStream& stream, std::uint16_t crc, DictionaryHeader& header);

// An entry record up to its text.
struct EntryRecordHead {
  KeyCode shortcut = 0;
  std::uint16_t flags = 0;
  std::string keyword;
  std::string description;
  // Size of the text that follows, including its terminating zero byte.
  std::int32_t text_length = 0;
};

// A version 7 record head; nothing when any part of it is cut short.
std::optional<EntryRecordHead> ReadEntryRecordHeadV7(platform::TStream& stream);
// The fixed part of a version 5 or 6 record, as its own version word says; nothing when it is
// cut short or damaged.
std::optional<EntryRecordHead> ReadOldEntryRecordHead(platform::TStream& stream);

// An entry without keyword, description, text, shortcut and flags: what zeroed or unwritten
// disk space reads as. Reading takes such a record as the place where the file is damaged, so
// saving writes none (it would hold nothing).
bool CarriesNothing(const TDictionaryItem& entry);

// Puts entries read in file order into keyword order, their keywords normalised; of equal
// keywords the entry read last stays and the earlier ones are freed.
void SortKeepingLastOfEachKeyword(std::vector<std::unique_ptr<TDictionaryItem>>& entries);

}  // namespace engine
