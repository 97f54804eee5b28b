/*
 * Converts text one unit at a time between Windows-1252 and UTF-16, so both whole-string functions
 * keep the length, and escapes '&' for widgets that read it as a mnemonic mark.
 */
#include "app/adapters/qt_text.h"

#include <cstdint>

#include "platform/text_encoding.h"

namespace app {

char AnsiFromQChar(QChar unit) {
  const auto byte = unit.isSurrogate() ? std::nullopt : platform::UnicodeToCp1252(unit.unicode());
  return byte ? static_cast<char>(*byte) : '?';
}

QChar QCharFromAnsi(char c) {
  // The cast to an unsigned byte keeps characters from 0x80 up from turning negative where char is
  // signed.
  return QChar(static_cast<char16_t>(platform::Cp1252ToUnicode(static_cast<std::uint8_t>(c))));
}

QString QStringFromAnsi(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) out.append(QCharFromAnsi(c));
  return out;
}

std::string AnsiFromQString(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar unit : text) out += AnsiFromQChar(unit);
  return out;
}

QString WithoutMnemonics(const QString& text) {
  QString shown = text;
  return shown.replace(u'&', QStringLiteral("&&"));
}

}  // namespace app
