#include "engine/crc16.h"

#include <array>

namespace engine {
namespace {

constexpr std::uint16_t kPolynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned crc = n << 8;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
    }
    table[n] = static_cast<std::uint16_t>(crc & 0xFFFF);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t CalcCRC16(std::span<const std::uint8_t> bytes) {
  unsigned crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = ((crc << 8) & 0xFFFF) ^ kCrcTable[((crc >> 8) ^ byte) & 0xFF];
  }
  return static_cast<std::uint16_t>(crc);
}

void MaskHeader(std::span<std::uint8_t> bytes, std::uint16_t value) {
  const std::array<std::uint8_t, 2> mask = {static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(value & 0xFF)};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= mask[i % 2];
}

}  // namespace engine
