// Helpers for the dictionary tests: fixture files, records and headers built byte by byte
// from the file layouts, and streams that fail on purpose.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/crc16.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace dictionary_test {

inline std::string ReadDataFile(const std::string& name) {
  std::ifstream file(std::string(QM_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("missing test data file " + name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Word(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Int32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}

inline std::string Counted(std::string_view text) {
  return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

// A version 7 entry record; the text length is the text's size unless given.
inline std::string Record7(std::uint16_t shortcut, std::uint16_t flags, std::string_view keyword,
                           std::string_view description, std::string_view text) {
  return Word(shortcut) + Word(flags) + Counted(keyword) + Counted(description) +
         Int32(static_cast<std::int32_t>(text.size())) + std::string(text);
}

// A counted string field of the given capacity, the length byte as given.
inline std::string CountedField(std::string_view text, std::size_t capacity,
                                std::uint8_t length_byte) {
  std::string field(capacity + 1, '\0');
  field[0] = static_cast<char>(length_byte);
  field.replace(1, std::min(text.size(), capacity), text.substr(0, capacity));
  return field;
}

struct OldRecordFields {
  std::uint16_t version = 6;
  std::uint16_t shortcut = 0;
  std::uint16_t flags = 0;
  std::string keyword;
  std::string description;
  std::string text;
  // Unless given: the keyword's length, the version's record size, the text's size.
  std::optional<int> keyword_length_byte;
  std::optional<int> record_size;
  std::optional<std::int32_t> text_length;
};

// A version 5 or 6 record: its fixed part, then the text.
inline std::string OldRecord(const OldRecordFields& r) {
  const std::size_t size = r.version == 5 ? 102 : 126;
  const std::size_t keyword_capacity = r.version == 5 ? 8 : 32;
  std::string bytes =
      Word(static_cast<std::uint16_t>(r.record_size.value_or(static_cast<int>(size)))) +
      Word(r.version) + Word(r.shortcut) + Word(r.flags) +
      Int32(r.text_length.value_or(static_cast<std::int32_t>(r.text.size())));
  const auto keyword_length =
      static_cast<std::uint8_t>(r.keyword_length_byte.value_or(static_cast<int>(r.keyword.size())));
  bytes += CountedField(r.keyword, keyword_capacity, keyword_length);
  bytes += CountedField(r.description, 80, static_cast<std::uint8_t>(r.description.size()));
  return bytes + r.text;
}

// Puts the checksum and the mask on a plain header, as a file holds it.
inline std::string MaskedHeader(std::string plain) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(plain.data());
  bytes[4] = 0;
  bytes[5] = 0;
  const std::uint16_t crc = engine::CalcCRC16({bytes, plain.size()});
  engine::MaskHeader({bytes, plain.size()}, crc);
  bytes[4] = static_cast<std::uint8_t>(crc & 0xFF);
  bytes[5] = static_cast<std::uint8_t>(crc >> 8);
  return plain;
}

// A plain version 6 or 7 header with the given counted strings empty.
inline std::string PlainHeaderV7(std::uint16_t version) {
  std::string plain(212, '\0');
  plain.replace(0, 4, Word(212) + Word(version));
  return plain;
}

inline std::string HeaderV7() { return MaskedHeader(PlainHeaderV7(7)); }
inline std::string HeaderV6() { return MaskedHeader(PlainHeaderV7(6)); }

inline std::string SaveToBytes(engine::TDictionaryList& list) {
  platform::TMemoryStream stream;
  list.SaveToStream(stream);
  return stream.Bytes();
}

inline engine::DictionaryReadResult LoadFromBytes(engine::TDictionaryList& list,
                                                  std::string_view bytes) {
  platform::TMemoryStream stream(bytes);
  return list.LoadFromStream(stream);
}

// Accepts only the first `capacity` bytes written to it, as a full disk does.
class LimitedStream : public platform::TStream {
 public:
  explicit LimitedStream(std::int64_t capacity) : capacity_(capacity) {}

  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    const std::int64_t n = std::max<std::int64_t>(0, std::min(count, capacity_ - Length()));
    inner_.Write(buffer, n);
    return n;
  }
  std::int64_t Seek(std::int64_t offset, platform::SeekOrigin origin) override {
    return inner_.Seek(offset, origin);
  }
  std::int64_t Length() const { return inner_.Length(); }
  std::string Bytes() const { return inner_.Bytes(); }

 private:
  std::int64_t capacity_;
  platform::TMemoryStream inner_;
};

// Serves its bytes, then raises a read error instead of reading past `failing_at`.
class FailingReadStream : public platform::TMemoryStream {
 public:
  FailingReadStream(std::string_view bytes, std::int64_t failing_at)
      : TMemoryStream(bytes), failing_at_(failing_at) {}

  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (Position() + count > failing_at_) throw platform::EReadError();
    return TMemoryStream::Read(buffer, count);
  }

 private:
  std::int64_t failing_at_;
};

}  // namespace dictionary_test
