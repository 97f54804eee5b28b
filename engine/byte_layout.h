// Fields of fixed byte layouts (dictionary headers and entry records): little-endian numbers
// and counted strings (a length byte, then the characters, then the rest of the field).
// Plain byte copies, so that a layout never depends on the compiler's struct alignment.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A counted string inside a layout: offset of its length byte and the most characters it
// holds. The field occupies capacity + 1 bytes.
struct CountedField {
  std::size_t offset;
  std::size_t capacity;

  constexpr std::size_t End() const { return offset + capacity + 1; }
};

inline std::uint16_t LoadWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline void StoreWord(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::int32_t LoadInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[offset]) |
                              static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                              static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                              static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
  return static_cast<std::int32_t>(value);
}

inline void StoreInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// The length byte as stored, which a damaged layout may set above the capacity.
inline std::size_t StoredLength(std::span<const std::uint8_t> bytes, CountedField field) {
  return bytes[field.offset];
}

// The characters of a counted string; a length byte above the capacity is cut to it, so
// that reading never leaves the field.
inline std::string LoadCountedString(std::span<const std::uint8_t> bytes, CountedField field) {
  const std::size_t length = std::min(StoredLength(bytes, field), field.capacity);
  const auto* first = reinterpret_cast<const char*>(bytes.data() + field.offset + 1);
  return std::string(first, length);
}

// Writes the length byte and the characters (cut to the capacity); the bytes behind them keep
// what they held.
inline void StoreCountedString(std::span<std::uint8_t> bytes, CountedField field,
                               std::string_view text) {
  const std::size_t length = std::min(text.size(), field.capacity);
  bytes[field.offset] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

// The part of a text before its first zero character.
inline std::string_view UpToZero(std::string_view text) {
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

}  // namespace engine
