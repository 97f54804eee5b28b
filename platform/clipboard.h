// The clipboard: CF_TEXT (Windows-1252 bytes ending with a zero byte) and formats registered
// by name. The backend decides where the data lives (in memory for tests, the X selections
// on a real desktop).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace platform {

// What the clipboard held at one moment, kept by the backend in its own terms (every format
// it can give back), so that the user's clipboard returns after the program has used it.
class ClipboardContents {
 public:
  virtual ~ClipboardContents() = default;
};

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

  // What the clipboard holds now. While kept contents wait to be given back, those (the
  // user's, not the program's paste).
  virtual std::unique_ptr<ClipboardContents> Keep() = 0;
  // Gives the kept contents back once another program has taken the text now on the
  // clipboard (the program's paste has been read). Whatever is put on the clipboard before
  // that cancels it: the new data stays.
  virtual void GiveBackAfterPaste(std::unique_ptr<ClipboardContents> contents) = 0;
  // Gives the kept contents back now, in place of what the clipboard holds (for a text that
  // was put there and is not pasted after all). Contents waiting to come back after a paste
  // no longer do.
  virtual void GiveBack(std::unique_ptr<ClipboardContents> contents) = 0;
};

// The clipboard of the current desktop.
Clipboard& TheClipboard();

}  // namespace platform
