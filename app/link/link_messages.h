// The messages a link library sends or posts to the main window (WM_USER + 0 to + 11) and
// their answers. The main window provides what they need through LinkMessageContext and
// passes every message to HandleLinkLibraryMessage first.
//
// Addresses in wParam and lParam are real pointers, window handles are whole. The answer
// texts live in the main window's AnswerBuffer until the next of the three messages that
// answer with it; a library reads them at once and never writes into them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/dictionary_list.h"
#include "engine/key_names.h"
#include "engine/main_window_messages.h"
#include "platform/streams.h"
#include "platform/win_types.h"

namespace app {

// The windows that decide UM_GETINPUTFIELDWINDOW.
struct InputFieldWindows {
  bool input_field_mode = false;
  // The Text To Type dialog's memo; 0 when the dialog does not exist.
  platform::HWND text_to_type_memo = platform::kNoWindow;
  bool input_field_form_exists = false;
  // The input-field form's free-form memo; 0 while it is not visible (a date or pick-list page).
  platform::HWND visible_free_form_memo = platform::kNoWindow;
};

// Outside input-field mode 0; in it, the Text To Type dialog's memo when no input-field form
// exists, else the form's free-form memo when it is visible, else 0.
platform::HWND ChooseInputFieldWindow(const InputFieldWindows& windows);

// What the main window provides to the messages of link libraries.
class LinkMessageContext {
 public:
  virtual ~LinkMessageContext() = default;

  virtual engine::TDictionaryList& Dictionary() = 0;
  // The address of the main window's variable that holds its dictionary reference.
  virtual engine::TDictionaryList* const* DictionaryVariable() = 0;

  virtual platform::TMemoryStream& PrefixStream() = 0;
  virtual platform::TMemoryStream& SuffixStream() = 0;
  virtual platform::TMemoryStream& AnswerBuffer() = 0;
  virtual std::string& AddEntryKeyword() = 0;
  virtual platform::TMemoryStream& AddEntryText() = 0;

  // The hook library's GetCallingHwnd and GetCaretScreenPos (HookLibrary).
  virtual platform::HWND HookCallingWindow() = 0;
  virtual std::uint32_t HookCaretScreenPos() = 0;

  virtual InputFieldWindows InputFields() = 0;
  // The classification of the hot-key road: file shortcut, hot key, entry shortcut or none.
  virtual engine::ProgramKey ClassifyProgramKey(engine::KeyCode code) = 0;

  // UM_ADDENTRYFROMTEXT, once AddEntryKeyword and AddEntryText are set: the application is
  // restored, the window shown normal and topmost, hook state FSM_QUIET, the window focused.
  virtual void BringUpForAddEntry() = 0;
  // Then the Add command (the entry editor with AddEntryKeyword and AddEntryText); after the
  // editor has closed, the Hide button is clicked.
  virtual void RunAddCommand() = 0;
  // A failure while the posted UM_ADDENTRYFROMTEXT was handled (shown as the main window shows
  // unexpected errors). A sent message never shows anything: its answer is 0.
  virtual void ShowError(const std::string& text) = 0;
};

// The answer to a link library's message; nothing for any other message. Never throws: a
// failure answers 0 (a library waits in C code for the answer).
std::optional<platform::LRESULT> HandleLinkLibraryMessage(LinkMessageContext& context,
                                                          platform::UINT message,
                                                          platform::WPARAM wparam,
                                                          platform::LPARAM lparam) noexcept;

}  // namespace app
