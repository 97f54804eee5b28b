// The fixed-size entry records of version 5 and 6 files: the record's own size and version
// words, shortcut, flags, text length, then keyword and description as counted strings of
// fixed capacity. The text follows the fixed part.
#include <array>

#include "engine/dictionary_format.h"

namespace engine {
namespace {

struct OldRecordLayout {
  std::uint16_t version;
  std::uint16_t size;
  CountedField keyword;
  CountedField description;
};

constexpr std::array<OldRecordLayout, 2> kOldRecordLayouts = {{
    {5, 102, {12, 8}, {21, 80}},
    {6, 126, {12, 32}, {45, 80}},
}};

constexpr std::size_t kLargestRecord = 126;
static_assert(kOldRecordLayouts[0].size <= kLargestRecord &&
              kOldRecordLayouts[1].size <= kLargestRecord);

constexpr std::size_t kRecordSize = 0;
constexpr std::size_t kRecordVersion = 2;
constexpr std::size_t kShortCut = 4;
constexpr std::size_t kFlags = 6;
constexpr std::size_t kTextLength = 8;

const OldRecordLayout* FindLayout(std::uint16_t version) {
  for (const OldRecordLayout& layout : kOldRecordLayouts) {
    if (layout.version == version) return &layout;
  }
  return nullptr;
}

// A length byte above the field's capacity means a damaged record: its other fields cannot
// be trusted either, so the record is not read.
std::optional<std::string> FieldText(std::span<const std::uint8_t> record, CountedField field) {
  if (StoredLength(record, field) > field.capacity) return std::nullopt;
  return std::string(UpToZero(LoadCountedString(record, field)));
}

}  // namespace

std::optional<EntryRecordHead> ReadOldEntryRecordHead(platform::TStream& stream) {
  const std::int64_t start = stream.Position();
  std::array<std::uint8_t, 4> words{};
  const bool complete = stream.Read(words.data(), words.size()) == words.size();
  stream.SetPosition(start);
  if (!complete) return std::nullopt;
  const OldRecordLayout* layout = FindLayout(LoadWord(words, kRecordVersion));
  if (layout == nullptr) return std::nullopt;

  std::array<std::uint8_t, kLargestRecord> buffer{};
  const std::span<std::uint8_t> record(buffer.data(), layout->size);
  if (stream.Read(record.data(), layout->size) != layout->size) return std::nullopt;
  if (LoadWord(record, kRecordSize) != layout->size) return std::nullopt;

  EntryRecordHead head;
  head.shortcut = LoadWord(record, kShortCut);
  head.flags = LoadWord(record, kFlags);
  head.text_length = LoadInt32(record, kTextLength);
  if (head.text_length < 0) return std::nullopt;
  std::optional<std::string> keyword = FieldText(record, layout->keyword);
  std::optional<std::string> description = FieldText(record, layout->description);
  if (!keyword || !description) return std::nullopt;
  head.keyword = std::move(*keyword);
  head.description = std::move(*description);
  return head;
}

}  // namespace engine
