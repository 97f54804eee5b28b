// Small routines shared by the main program, the link library and the installer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/edit_control.h"
#include "platform/ini_file.h"
#include "platform/streams.h"
#include "platform/win_types.h"

namespace engine {

// Counted strings hold at most this many characters.
constexpr std::size_t kMaxStringLength = 255;

// Beeps (MB_ICONHAND) and shows the standard error box with one OK button, the screen cursor
// set to the default arrow meanwhile.
void ShowErrorBox(std::string_view message);

// "yyyymmddhhnnss"; any failure gives 0.
platform::TDateTime CompactToDateTime(std::string_view text);
// The 14-digit compact text; the empty text when the value cannot be formatted.
std::string DateTimeToCompact(platform::TDateTime value);

// TAB and space.
bool IsBlankChar(char c);
std::string TrimBlanks(std::string_view text);
std::uint16_t MakeKeyParam(std::uint16_t low, std::uint16_t high);
// Writes the characters at the stream's position; a short write raises EWriteError.
void WriteStrToStream(platform::TStream& stream, std::string_view text);

// Paths use '/' as the folder separator.
std::string JoinPath(std::string_view folder, std::string_view name);
// The file name without folder, cut before its first '.'.
std::string BaseName(std::string_view path);
// The path with the last extension of its file name replaced (or the extension added):
// "/d/A.B.QMD" with "~QM" gives "/d/A.B.~QM", so that names differing before their last dot
// keep names of their own.
std::string ChangeFileExtension(std::string_view path, std::string_view extension);
// The running program's folder, ending with '/'.
std::string ProgramFolder();

// The INI file beside the module that holds address (the program, or a plug-in): its file
// name with the extension replaced by INI. The default address is this code's own module.
std::unique_ptr<platform::TIniFile> OpenProgramIni(const void* module_address = nullptr);

// A window whose position and size are kept in the INI file.
class PlacedForm {
 public:
  virtual ~PlacedForm() = default;
  virtual int Top() const = 0;
  virtual int Left() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetTop(int top) = 0;
  virtual void SetLeft(int left) = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  virtual bool IsSizeable() const = 0;
};

void SaveFormPlacement(platform::TIniFile& ini, std::string_view section, const PlacedForm& form);
// Raises ERangeError for a stored value outside -32768..32767.
void RestoreFormPlacement(const platform::TIniFile& ini, std::string_view section,
                          PlacedForm& form);
void CenterOnScreen(PlacedForm& form);

// The control's text and one zero byte (a single zero byte for an empty control).
void ControlTextToStream(const platform::EditControl& control, platform::TMemoryStream& stream);
// A byte of a text as plain text shows it: a control character other than TAB, LF and CR
// becomes a blank.
char PlainTextByte(char c);
// Puts the stream's text, up to its first zero byte, on the clipboard as CF_TEXT.
bool StreamToClipboardText(platform::TStream& stream);
// Appends the clipboard's CF_TEXT at the stream's position; false when there is none.
bool ClipboardTextToStream(platform::TStream& stream);

// Item splitting in place over a zero-terminated buffer. position is moved behind the
// delimiter; nullptr in gives nullptr out.
char* NextItem(char*& position, char delimiter);
char* NextCommaItem(char*& position);

// Posts WM_LBUTTONDOWN then WM_LBUTTONUP (wParam 0, lParam 0).
void ClickWindow(platform::HWND window);
// Posts WM_COMMAND with the command number, to run after the current message.
void PostMenuCommand(platform::HWND form, std::uint16_t command);

}  // namespace engine
