// The header checksum and mask, and the header's byte layout.
#include "engine/dictionary_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crc16.h"

namespace engine {
namespace {

// Views the characters in place, so the span is good only while the text behind it lives. The
// length comes from the view, which lets zero bytes count.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CalcCRC16, MatchesXmodemCheckValues) {
  struct Case {
    std::string_view bytes;
    std::uint16_t crc;
  };
  // Two zero bytes give 0x0000 like no bytes at all, because the sum starts at zero and zero input
  // leaves it there.
  const Case cases[] = {
      {"123456789", 0x31C3}, {"", 0x0000}, {"A", 0x58E5}, {std::string_view("\0\0", 2), 0x0000},
      {"\xFF", 0x1EF0},
  };
  for (const Case& c : cases) EXPECT_EQ(CalcCRC16(AsBytes(c.bytes)), c.crc) << c.bytes;
}

// Index 0 counts as even: 0x0F at index 2 gives 0x0F ^ 0xAB = 0xA4, and 0xF0 at index 3 gives 0xF0
// ^ 0xCD = 0x3D. XOR undoes itself, so a second call with the same mask restores the bytes.
TEST(MaskHeader, XorsEvenBytesWithHighAndOddWithLowByte) {
  std::vector<std::uint8_t> bytes = {0x00, 0x00, 0x0F, 0xF0, 0xFF};
  MaskHeader(bytes, 0xABCD);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAB, 0xCD, 0xA4, 0x3D, 0x54}));
  MaskHeader(bytes, 0xABCD);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x00, 0x0F, 0xF0, 0xFF}));
}

TEST(DictionaryHeader, NewHeaderIsZeroButSizeAndVersion) {
  const DictionaryHeader header;
  DictionaryHeader::Bytes expected{};
  // 212 spans the whole layout: the last text begins at 195 and takes a length byte and 16
  // characters, 195 + 17.
  expected[0] = 212;
  expected[2] = 7;
  EXPECT_EQ(header.bytes(), expected);
}

// Each field at its offset, little-endian, so that files of other writers read the same.
TEST(DictionaryHeader, FieldsSitAtTheirOffsets) {
  DictionaryHeader header;
  header.SetHeaderFlags(0x0102);
  header.SetHeaderWord8(0x0304);
  header.SetDictionaryId(0x0506);
  header.SetDictionarySubId(0x0708);
  header.SetLine1("L1");
  header.SetLine2("L2");
  header.SetLine3("L3");
  header.SetCreatedWith("CW");
  header.SetFileNameInHeader("FN");
  header.SetLinkLibrary("LL");
  const auto& b = header.bytes();
  EXPECT_EQ(b[6], 0x02);
  EXPECT_EQ(b[7], 0x01);
  EXPECT_EQ(b[8], 0x04);
  EXPECT_EQ(b[10], 0x06);
  EXPECT_EQ(b[12], 0x08);
  EXPECT_EQ(b[13], 0x07);
  struct Field {
    std::size_t offset;
    std::string_view text;
  };
  // A text field is a length byte and then its characters, so capacities of 40 and 16 give steps
  // of 41 and 17: 14 + 41 = 55, 137 + 17 = 154.
  for (const Field& f : {Field{14, "L1"}, Field{55, "L2"}, Field{96, "L3"}, Field{137, "CW"},
                         Field{154, "FN"}, Field{195, "LL"}}) {
    EXPECT_EQ(b[f.offset], 2) << f.offset;
    EXPECT_EQ(b[f.offset + 1], f.text[0]) << f.offset;
    EXPECT_EQ(b[f.offset + 2], f.text[1]) << f.offset;
  }
}

TEST(DictionaryHeader, TextsAreCutToTheirCapacity) {
  DictionaryHeader header;
  const std::string long_text(60, 'x');
  header.SetLine1(long_text);
  header.SetCreatedWith(long_text);
  header.SetLinkLibrary(long_text);
  EXPECT_EQ(header.Line1(), std::string(40, 'x'));
  EXPECT_EQ(header.CreatedWith(), std::string(16, 'x'));
  EXPECT_EQ(header.LinkLibrary(), std::string(16, 'x'));
  // The cut never reaches the next field.
  EXPECT_EQ(header.Line2(), "");
  EXPECT_EQ(header.FileNameInHeader(), "");
}

TEST(DictionaryHeader, ShorterTextKeepsTheBytesBehindIt) {
  DictionaryHeader header;
  header.SetLine2("abcdef");
  header.SetLine2("xy");
  EXPECT_EQ(header.Line2(), "xy");
  // The second text rewrites only offsets 55 to 57, so the 'c' stays at 58.
  EXPECT_EQ(header.bytes()[55 + 3], 'c');
}

TEST(DictionaryHeader, LengthByteAboveCapacityReadsOnlyTheField) {
  DictionaryHeader header;
  header.SetLine1(std::string(40, 'a'));
  header.SetLine2("next");
  // A length of 200 has to be held to the capacity of 40, or the read would run on into the second
  // line.
  header.bytes()[14] = 200;
  EXPECT_EQ(header.Line1(), std::string(40, 'a'));
}

}  // namespace
}  // namespace engine
