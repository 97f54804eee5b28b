// The windows that depend on the main window, as the main window reaches them: the file
// chooser, the launcher of programs and documents, the preferences dialog, the help window,
// the Text To Type dialog and the input-field form, and the entry editor's Add. The program
// has one set of them (MakeProgramDependentWindows); tests put their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogs/file_dialog.h"
#include "app/link/link_messages.h"
#include "app/main_form/main_window_queries.h"

namespace app {

class TMainForm;

// The two windows in which the input fields of a text are filled in.
enum class InputFieldWindow { kTextToTypeDialog, kInputFieldForm };

class DependentWindows {
 public:
  virtual ~DependentWindows() = default;

  // The chosen file's full path; nothing when the user cancelled.
  virtual std::optional<std::string> ChooseFile(TMainForm& form, const FileDialogSpec& spec) = 0;
  // Starts a program or opens a document (file, parameters), as ShellExecute does, without a
  // shell; false when it could not.
  virtual bool Launch(const std::string& file, const std::string& parameters) = 0;
  // Without a preferences dialog its commands are disabled.
  virtual bool HasPreferences() const = 0;
  // The preferences dialog on a start page; true for OK (it has stored what it changed).
  virtual bool ExecutePreferences(TMainForm& form, int start_page) = 0;
  virtual void ShowHelp(TMainForm& form, int context) = 0;
  // Without the Text To Type dialog a text with input tags is refused.
  virtual bool HasTextToTypeDialog() const = 0;
  // Type It of a text with input tags: the Text To Type dialog, which starts the typing itself
  // once its text is final; true when it is open afterwards.
  virtual bool ShowTextToTypeDialog(TMainForm& form) = 0;
  // Type It in input-field mode: the text goes into the field being filled in; false when
  // there is no field to take it.
  virtual bool TypeIntoInputField(TMainForm& form, bool has_input_fields) = 0;
  // The entry editor's Add with AddEntryKeyword and AddEntryText, which it empties.
  virtual void AddEntry(TMainForm& form) = 0;
  // The entry editor for one entry (flags and mode word as the editor takes them); true when
  // the user closed it with OK and the entry holds what was edited.
  virtual bool EditEntry(TMainForm& form, engine::TDictionaryItem& entry, std::uint16_t flags,
                         std::string_view mode) = 0;
  // Dictionary > Info and Help > Statistics, modal.
  virtual void ShowDictionaryInfo(TMainForm& form) = 0;
  virtual void ShowStatistics(TMainForm& form) = 0;

  // The input-field windows as they are now.
  virtual WindowPresence TextToTypeDialog() const = 0;
  virtual WindowPresence InputFieldForm() const = 0;
  // The memos that take a typed text (all but the input-field mode).
  virtual void InputFieldMemos(InputFieldWindows& windows) const = 0;
  // Brings that input-field window to the front and gives it the focus, to the control that
  // had it there; nothing when the window is not open.
  virtual void FocusInputFieldWindow(InputFieldWindow window) = 0;
};

// The program's own: Qt's file dialog, the desktop's launcher, the help window, the entry
// editor, the preferences, dictionary info and statistics dialogs. The windows not built yet
// are absent: a text with input tags is refused.
std::unique_ptr<DependentWindows> MakeProgramDependentWindows();

}  // namespace app
