// Writing a dictionary: always version 7, the header masked with its own CRC-16.
#include <algorithm>
#include <array>
#include <limits>

#include "engine/crc16.h"
#include "engine/dictionary_format.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"

namespace engine {
namespace {

bool WriteAll(platform::TStream& stream, const void* buffer, std::int64_t count) {
  return count == 0 || stream.Write(buffer, count) == count;
}

[[noreturn]] void RaiseWriteError() {
  throw platform::Exception(std::string(kErrorWritingMessage));
}

// The longest record head: ShortCut, Flags, two counted strings of 255 and the text length.
constexpr std::size_t kLargestRecordHead = 2 + 2 + 256 + 256 + 4;

// Builds a record head in place; the strings are at most 255 characters, as a length byte
// can count.
class RecordHead {
 public:
  void AddWord(std::uint16_t value) {
    StoreWord(bytes_, size_, value);
    size_ += 2;
  }
  void AddShortString(std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    bytes_[size_++] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += length;
  }
  void AddInt32(std::int32_t value) {
    StoreInt32(bytes_, size_, value);
    size_ += 4;
  }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::int64_t size() const { return static_cast<std::int64_t>(size_); }

 private:
  std::array<std::uint8_t, kLargestRecordHead> bytes_;
  std::size_t size_ = 0;
};

}  // namespace

bool TDictionaryItem::WriteToStream(platform::TStream& stream) const {
  static_assert(kMaxEntryStringLength <= 255);
  if (text_.Length() > std::numeric_limits<std::int32_t>::max()) return false;

  // ShortCut, Flags, keyword, description and text length, written with one call so that a
  // short write of any part is seen.
  RecordHead head;
  head.AddWord(shortcut_);
  head.AddWord(flags_);
  head.AddShortString(keyword_);
  head.AddShortString(description_);
  head.AddInt32(static_cast<std::int32_t>(text_.Length()));
  if (!WriteAll(stream, head.data(), head.size())) return false;
  return WriteAll(stream, text_.Memory(), text_.Length());
}

void TDictionaryList::SaveToStream(platform::TStream& stream) {
  header_.SetChecksum(0);
  const std::uint16_t crc = CalcCRC16(header_.bytes());
  DictionaryHeader::Bytes masked = header_.bytes();
  MaskHeader(masked, crc);
  StoreWord(masked, header_v7::kChecksum, crc);
  if (!WriteAll(stream, masked.data(), header_v7::kSize)) RaiseWriteError();
  for (const auto& entry : items_) {
    if (CarriesNothing(*entry)) continue;
    if (!entry->WriteToStream(stream)) RaiseWriteError();
  }
}

}  // namespace engine
