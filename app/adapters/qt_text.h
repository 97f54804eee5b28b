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

}  // namespace app
