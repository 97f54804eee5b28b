// Windows-1252 ("ANSI") character rules: case mapping, the alphanumeric test and the
// collation of the comparison functions. Fixed tables, never the C locale, so that keyword
// order and case folding are the same on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

char AnsiLowerChar(char c);
char AnsiUpperChar(char c);
// In place over a byte buffer, as the system's AnsiLowerBuff / AnsiUpperBuff.
void AnsiLowerBuff(std::string& text);
void AnsiUpperBuff(std::string& text);
std::string AnsiLowerCase(std::string_view text);
std::string AnsiUpperCase(std::string_view text);

bool IsCharAlpha(char c);
bool IsCharAlphaNumeric(char c);

// The collation of lstrcmp (case-sensitive) and lstrcmpi (case-insensitive): symbols and
// punctuation before digits before letters; a letter with an accent sorts with its base
// letter, and ties are broken so that only equal texts compare equal (lstrcmpi: equal after
// lower-casing). Answers <0, 0 or >0.
int lstrcmp(std::string_view a, std::string_view b);
int lstrcmpi(std::string_view a, std::string_view b);
// The first level of both: base letters, digits and symbols, accents and case not counted.
// Texts in lstrcmpi order are in this order too, also when each is cut to one length.
int ComparePrimaryWeights(std::string_view a, std::string_view b);

// Case-insensitive equality of A-Z and the Windows-1252 letters (profile keys, tag names).
bool AnsiSameText(std::string_view a, std::string_view b);

}  // namespace platform
