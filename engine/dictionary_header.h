// The header of a dictionary file in its version 7 layout: 212 bytes, little-endian. The
// in-memory header of a dictionary holds exactly these bytes, so that what was read is what
// is written back, including the bytes behind the characters of a counted string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/byte_layout.h"

namespace engine {

// Offsets of the version 7 header (a version 6 header has the same layout).
namespace header_v7 {
constexpr std::size_t kSize = 212;
constexpr std::uint16_t kVersion = 7;
constexpr std::size_t kHeaderSize = 0;
constexpr std::size_t kHeaderVersion = 2;
constexpr std::size_t kChecksum = 4;
constexpr std::size_t kHeaderFlags = 6;
constexpr std::size_t kHeaderWord8 = 8;
constexpr std::size_t kDictionaryId = 10;
constexpr std::size_t kDictionarySubId = 12;
constexpr CountedField kLine1{14, 40};
constexpr CountedField kLine2{55, 40};
constexpr CountedField kLine3{96, 40};
constexpr CountedField kCreatedWith{137, 16};
constexpr CountedField kFileNameInHeader{154, 40};
constexpr CountedField kLinkLibrary{195, 16};
static_assert(kLine1.End() == kLine2.offset && kLine2.End() == kLine3.offset &&
              kLine3.End() == kCreatedWith.offset &&
              kCreatedWith.End() == kFileNameInHeader.offset &&
              kFileNameInHeader.End() == kLinkLibrary.offset && kLinkLibrary.End() == kSize);
}  // namespace header_v7

class DictionaryHeader {
 public:
  using Bytes = std::array<std::uint8_t, header_v7::kSize>;

  DictionaryHeader() { Reset(); }

  // Every byte zero, then HeaderSize 212 and HeaderVersion 7: the header of a new dictionary.
  void Reset() {
    bytes_.fill(0);
    SetHeaderSize(header_v7::kSize);
    SetHeaderVersion(header_v7::kVersion);
  }

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  std::uint16_t HeaderSize() const { return Word(header_v7::kHeaderSize); }
  void SetHeaderSize(std::uint16_t value) { SetWord(header_v7::kHeaderSize, value); }
  std::uint16_t HeaderVersion() const { return Word(header_v7::kHeaderVersion); }
  void SetHeaderVersion(std::uint16_t value) { SetWord(header_v7::kHeaderVersion, value); }
  std::uint16_t Checksum() const { return Word(header_v7::kChecksum); }
  void SetChecksum(std::uint16_t value) { SetWord(header_v7::kChecksum, value); }
  std::uint16_t HeaderFlags() const { return Word(header_v7::kHeaderFlags); }
  void SetHeaderFlags(std::uint16_t value) { SetWord(header_v7::kHeaderFlags, value); }
  std::uint16_t HeaderWord8() const { return Word(header_v7::kHeaderWord8); }
  void SetHeaderWord8(std::uint16_t value) { SetWord(header_v7::kHeaderWord8, value); }
  std::uint16_t DictionaryId() const { return Word(header_v7::kDictionaryId); }
  void SetDictionaryId(std::uint16_t value) { SetWord(header_v7::kDictionaryId, value); }
  std::uint16_t DictionarySubId() const { return Word(header_v7::kDictionarySubId); }
  void SetDictionarySubId(std::uint16_t value) { SetWord(header_v7::kDictionarySubId, value); }

  std::string Line1() const { return Text(header_v7::kLine1); }
  std::string Line2() const { return Text(header_v7::kLine2); }
  std::string Line3() const { return Text(header_v7::kLine3); }
  std::string CreatedWith() const { return Text(header_v7::kCreatedWith); }
  std::string FileNameInHeader() const { return Text(header_v7::kFileNameInHeader); }
  std::string LinkLibrary() const { return Text(header_v7::kLinkLibrary); }
  void SetLine1(std::string_view text) { SetText(header_v7::kLine1, text); }
  void SetLine2(std::string_view text) { SetText(header_v7::kLine2, text); }
  void SetLine3(std::string_view text) { SetText(header_v7::kLine3, text); }
  void SetCreatedWith(std::string_view text) { SetText(header_v7::kCreatedWith, text); }
  void SetFileNameInHeader(std::string_view text) { SetText(header_v7::kFileNameInHeader, text); }
  void SetLinkLibrary(std::string_view text) { SetText(header_v7::kLinkLibrary, text); }

 private:
  std::uint16_t Word(std::size_t offset) const { return LoadWord(bytes_, offset); }
  void SetWord(std::size_t offset, std::uint16_t value) { StoreWord(bytes_, offset, value); }
  std::string Text(CountedField field) const { return LoadCountedString(bytes_, field); }
  void SetText(CountedField field, std::string_view text) {
    StoreCountedString(bytes_, field, text);
  }

  Bytes bytes_;
};

}  // namespace engine
