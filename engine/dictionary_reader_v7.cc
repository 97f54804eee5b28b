// Version 7 (and 6) headers and version 7 entry records.
#include <array>

#include "engine/crc16.h"
#include "engine/dictionary_format.h"
#include "platform/exceptions.h"

namespace engine {

void RaiseUnrecognizedHeader() {
  throw platform::Exception(std::string(kUnrecognizedHeaderMessage));
}

void ReadHeaderV6V7(platform::TStream& stream, std::uint16_t crc, DictionaryHeader& header) {
  auto& bytes = header.bytes();
  if (stream.Read(bytes.data(), header_v7::kSize) != header_v7::kSize) RaiseUnrecognizedHeader();
  MaskHeader(bytes, crc);
  const std::uint16_t version = header.HeaderVersion();
  if ((version != kHeaderVersion6 && version != header_v7::kVersion) ||
      header.HeaderSize() != header_v7::kSize) {
    RaiseUnrecognizedHeader();
  }
  header.SetChecksum(0);
  if (CalcCRC16(bytes) != crc) RaiseUnrecognizedHeader();
  header.SetHeaderVersion(header_v7::kVersion);
}

namespace {

bool ReadExactly(platform::TStream& stream, void* buffer, std::int64_t count) {
  return count == 0 || stream.Read(buffer, count) == count;
}

// A length byte and that many characters, the characters taken up to a zero character.
std::optional<std::string> ReadShortString(platform::TStream& stream) {
  std::uint8_t length = 0;
  if (!ReadExactly(stream, &length, 1)) return std::nullopt;
  std::array<char, 255> characters{};
  if (!ReadExactly(stream, characters.data(), length)) return std::nullopt;
  return std::string(UpToZero(std::string_view(characters.data(), length)));
}

}  // namespace

std::optional<EntryRecordHead> ReadEntryRecordHeadV7(platform::TStream& stream) {
  EntryRecordHead head;
  std::array<std::uint8_t, 4> numbers{};
  if (!ReadExactly(stream, numbers.data(), numbers.size())) return std::nullopt;
  head.shortcut = LoadWord(numbers, 0);
  head.flags = LoadWord(numbers, 2);
  std::optional<std::string> keyword = ReadShortString(stream);
  if (!keyword) return std::nullopt;
  std::optional<std::string> description = ReadShortString(stream);
  if (!description) return std::nullopt;
  if (!ReadExactly(stream, numbers.data(), numbers.size())) return std::nullopt;
  head.keyword = std::move(*keyword);
  head.description = std::move(*description);
  head.text_length = LoadInt32(numbers, 0);
  return head;
}

}  // namespace engine
