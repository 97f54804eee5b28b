// The system's Windows-1252 texts at the edge of a Qt widget. One byte is one UTF-16 unit both
// ways, so an offset into the text is the same number on both sides; the edit-control adapters
// rely on that.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace app {

QString QStringFromAnsi(std::string_view text);
// A character the code page lacks (each unit of a surrogate pair too) becomes '?'.
std::string AnsiFromQString(const QString& text);
char AnsiFromQChar(QChar unit);
QChar QCharFromAnsi(char c);

// A text that a menu item or a tab shows as it is: an '&' in it would mark the next character
// as the item's mnemonic and vanish.
QString WithoutMnemonics(const QString& text);

}  // namespace app
