// What the windows that depend on the main window may ask it.
#include "app/main_form/main_form.h"

namespace app {

platform::HWND TMainForm::TypingTarget() const { return TargetWindow; }

bool TMainForm::IsInInputFieldMode() const { return InputFieldMode; }

const engine::TDictionaryList& TMainForm::LoadedDictionary() const { return *Dictionary; }

const std::string& TMainForm::LoadedDictionaryFileName() const { return DictionaryFileName; }

WindowPresence TMainForm::TextToTypeDialogPresence() const { return windows_.TextToTypeDialog(); }

WindowPresence TMainForm::InputFieldFormPresence() const { return windows_.InputFieldForm(); }

}  // namespace app
