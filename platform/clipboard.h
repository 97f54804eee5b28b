// The clipboard: CF_TEXT (Windows-1252 bytes ending with a zero byte) and formats registered
// by name. The backend decides where the data lives (in memory for tests, the X selections
// on a real desktop).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Removes every format and takes ownership of the clipboard.
  virtual void Empty() = 0;
  // Adds one format's block; a format already present is replaced.
  virtual void SetData(UINT format, std::string block) = 0;
  // The block of a format, or nothing when the clipboard does not hold it.
  virtual std::optional<std::string> GetData(UINT format) = 0;
  virtual bool HasFormat(UINT format) = 0;
  // The same name always gives the same number (0xC000 and above).
  virtual UINT RegisterFormat(std::string_view name) = 0;
};

// The clipboard of the current desktop.
Clipboard& TheClipboard();

}  // namespace platform
