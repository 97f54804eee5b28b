// Version 5 headers: a 208-byte layout without the dictionary ids and the link library,
// converted to the version 7 header on reading.
#include <array>

#include "engine/crc16.h"
#include "engine/dictionary_format.h"

namespace engine {
namespace {

// Each field of the old layout and where the version 7 header keeps it.
struct CarriedText {
  CountedField from;
  CountedField to;
};

constexpr std::array<CarriedText, 5> kCarriedTexts = {{
    {header_v5::kLine1, header_v7::kLine1},
    {header_v5::kLine2, header_v7::kLine2},
    {header_v5::kLine3, header_v7::kLine3},
    {header_v5::kCreatedWith, header_v7::kCreatedWith},
    {header_v5::kFileNameInHeader, header_v7::kFileNameInHeader},
}};

}  // namespace

void ReadHeaderV5(platform::TStream& stream, std::uint16_t crc, DictionaryHeader& header) {
  std::array<std::uint8_t, header_v5::kSize> old{};
  if (stream.Read(old.data(), header_v5::kSize) != header_v5::kSize) RaiseUnrecognizedHeader();
  MaskHeader(old, crc);
  if (LoadWord(old, header_v7::kHeaderVersion) != header_v5::kVersion ||
      LoadWord(old, header_v7::kHeaderSize) != header_v5::kSize) {
    RaiseUnrecognizedHeader();
  }
  StoreWord(old, header_v7::kChecksum, 0);
  if (CalcCRC16(old) != crc) RaiseUnrecognizedHeader();

  header.Reset();
  header.SetHeaderFlags(LoadWord(old, header_v5::kHeaderFlags));
  header.SetHeaderWord8(LoadWord(old, header_v5::kHeaderWord8));
  for (const CarriedText& text : kCarriedTexts) {
    StoreCountedString(header.bytes(), text.to, LoadCountedString(old, text.from));
  }
}

}  // namespace engine
