#include "platform/ansi_text.h"

#include <array>

namespace platform {
namespace {

using Byte = unsigned char;

struct CaseTables {
  std::array<Byte, 256> lower{};
  std::array<Byte, 256> upper{};
};

// Windows-1252: A-Z, the Latin-1 letters (except the multiplication and division signs and
// the letters without a partner, sharp s and y diaeresis's upper case at 0x9F), and the
// four letters of 0x8A-0x9F.
CaseTables MakeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c) {
    t.lower[c] = static_cast<Byte>(c);
    t.upper[c] = static_cast<Byte>(c);
  }
  auto pair = [&t](int upper, int lower) {
    t.lower[upper] = static_cast<Byte>(lower);
    t.upper[lower] = static_cast<Byte>(upper);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) pair(c, c + 32);
  }
  pair(0x8A, 0x9A);  // S caron
  pair(0x8C, 0x9C);  // OE
  pair(0x8E, 0x9E);  // Z caron
  pair(0x9F, 0xFF);  // Y diaeresis
  return t;
}

const CaseTables& Tables() {
  static const CaseTables tables = MakeCaseTables();
  return tables;
}

bool IsLetterByte(Byte c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

// The base letter (a-z) that a Windows-1252 letter sorts with, or 0 for letters that sort
// on their own after z (thorn).
char BaseLetter(Byte c) {
  const Byte l = Tables().lower[c];
  if (l >= 'a' && l <= 'z') return static_cast<char>(l);
  if (l >= 0xE0 && l <= 0xE6) return 'a';  // a grave .. ae
  if (l == 0xAA) return 'a';
  if (l == 0xE7) return 'c';
  if (l >= 0xE8 && l <= 0xEB) return 'e';
  if (l >= 0xEC && l <= 0xEF) return 'i';
  if (l == 0xF0) return 'd';
  if (l == 0xF1) return 'n';
  if ((l >= 0xF2 && l <= 0xF6) || l == 0xF8 || l == 0xBA || l == 0x9C) return 'o';
  if (l >= 0xF9 && l <= 0xFC) return 'u';
  if (l == 0xFD || l == 0xFF) return 'y';
  if (l == 0xDF || l == 0x9A) return 's';
  if (l == 0x9E) return 'z';
  if (l == 0x83) return 'f';
  if (l == 0xB5) return 'm';
  return 0;
}

bool IsControlByte(Byte c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Primary sort weight: controls, then blanks, punctuation and symbols, then digits, then
// letters by their base letter (thorn after z).
std::uint16_t PrimaryWeight(Byte c) {
  if (IsControlByte(c)) return c;
  if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(0x300 + (c - '0'));
  if (IsLetterByte(c)) {
    const char base = BaseLetter(c);
    if (base == 0) return 0x400 + 26;
    return static_cast<std::uint16_t>(0x400 + (base - 'a'));
  }
  return static_cast<std::uint16_t>(0x100 + c);
}

struct WeightTable {
  std::array<std::uint16_t, 256> primary{};
};

const WeightTable& Weights() {
  static const WeightTable table = [] {
    WeightTable t;
    for (int c = 0; c < 256; ++c) t.primary[c] = PrimaryWeight(static_cast<Byte>(c));
    return t;
  }();
  return table;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int ComparePrimary(std::string_view a, std::string_view b) {
  const auto& w = Weights().primary;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = w[static_cast<Byte>(a[i])] - w[static_cast<Byte>(b[i])];
    if (d != 0) return Sign(d);
  }
  return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

// Same primary weights and length: accents decide, by the lower-case bytes.
int CompareLowerBytes(std::string_view a, std::string_view b) {
  const auto& lower = Tables().lower;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = lower[static_cast<Byte>(a[i])] - lower[static_cast<Byte>(b[i])];
    if (d != 0) return Sign(d);
  }
  return 0;
}

// Equal but for case: the lower-case letter sorts first.
int CompareCase(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Byte x = static_cast<Byte>(a[i]);
    const Byte y = static_cast<Byte>(b[i]);
    if (x != y) return Tables().lower[x] == x ? -1 : 1;
  }
  return 0;
}

}  // namespace

char AnsiLowerChar(char c) { return static_cast<char>(Tables().lower[static_cast<Byte>(c)]); }
char AnsiUpperChar(char c) { return static_cast<char>(Tables().upper[static_cast<Byte>(c)]); }

void AnsiLowerBuff(std::string& text) {
  for (char& c : text) c = AnsiLowerChar(c);
}

void AnsiUpperBuff(std::string& text) {
  for (char& c : text) c = AnsiUpperChar(c);
}

std::string AnsiLowerCase(std::string_view text) {
  std::string s(text);
  AnsiLowerBuff(s);
  return s;
}

std::string AnsiUpperCase(std::string_view text) {
  std::string s(text);
  AnsiUpperBuff(s);
  return s;
}

bool IsCharAlpha(char c) { return IsLetterByte(static_cast<Byte>(c)); }

bool IsCharAlphaNumeric(char c) {
  const Byte b = static_cast<Byte>(c);
  return IsLetterByte(b) || (b >= '0' && b <= '9');
}

int ComparePrimaryWeights(std::string_view a, std::string_view b) { return ComparePrimary(a, b); }

int lstrcmpi(std::string_view a, std::string_view b) {
  if (const int p = ComparePrimary(a, b); p != 0) return p;
  return CompareLowerBytes(a, b);
}

int lstrcmp(std::string_view a, std::string_view b) {
  if (const int i = lstrcmpi(a, b); i != 0) return i;
  return CompareCase(a, b);
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& upper = Tables().upper;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<Byte>(a[i])] != upper[static_cast<Byte>(b[i])]) return false;
  }
  return true;
}

}  // namespace platform
