// The checksum and the mask of a dictionary file's header.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, most significant bit first, no final
// XOR ("123456789" gives 0x31C3).
std::uint16_t CalcCRC16(std::span<const std::uint8_t> bytes);

// XORs byte i with the high byte of value when i is even, with its low byte when i is odd.
// The same call masks and unmasks.
void MaskHeader(std::span<std::uint8_t> bytes, std::uint16_t value);

}  // namespace engine
