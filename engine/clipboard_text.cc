// Text between edit controls, streams and the clipboard. The clipboard's text is plain text:
// it ends at its first zero byte, and control characters other than TAB, LF and CR, which
// other programs would show as boxes or act upon, become spaces.
#include <new>

#include "engine/utilities.h"
#include "platform/clipboard.h"

namespace engine {

char PlainTextByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 32 && c != '\t' && c != '\n' && c != '\r') return ' ';
  return c;
}

void ControlTextToStream(const platform::EditControl& control, platform::TMemoryStream& stream) {
  stream.Clear();
  stream.WriteString(control.Text());
  stream.WriteString(std::string_view("\0", 1));
  stream.SetPosition(0);
}

bool StreamToClipboardText(platform::TStream& stream) {
  const std::int64_t size = stream.Size();
  if (size < 0) return false;
  std::string block;
  try {
    block.assign(static_cast<std::size_t>(size) + 1, '\0');
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  stream.SetPosition(0);
  stream.ReadBuffer(block.data(), size);
  // The text ends at its first zero byte, which the block keeps as its end.
  block.resize(block.find('\0') + 1);
  for (char& c : block) c = c == '\0' ? c : PlainTextByte(c);
  auto& clipboard = platform::TheClipboard();
  clipboard.Empty();
  clipboard.SetData(platform::CF_TEXT, std::move(block));
  return true;
}

bool ClipboardTextToStream(platform::TStream& stream) {
  const auto block = platform::TheClipboard().GetData(platform::CF_TEXT);
  if (!block) return false;
  std::string text = block->substr(0, block->find('\0'));
  if (text.empty()) return false;
  for (char& c : text) c = PlainTextByte(c);
  stream.WriteString(text);
  return true;
}

}  // namespace engine
