// The main window's side of link libraries: the context their messages work in, and the
// AutoReplace check box that loads and unloads the default link library.
#include <QCheckBox>
#include <QStatusBar>
#include <filesystem>
#include <system_error>

#include "app/main_form/file_names.h"
#include "app/main_form/main_form.h"
#include "app/main_form/main_form_link_context.h"
#include "engine/link_library_api.h"
#include "engine/utilities.h"

namespace app {
namespace {

class MainFormLinkContext : public LinkMessageContext {
 public:
  explicit MainFormLinkContext(TMainForm& form) : form_(form) {}

  engine::TDictionaryList& Dictionary() override { return *form_.Dictionary; }
  engine::TDictionaryList* const* DictionaryVariable() override {
    return form_.DictionaryVariable();
  }
  platform::TMemoryStream& PrefixStream() override { return form_.PrefixStream; }
  platform::TMemoryStream& SuffixStream() override { return form_.SuffixStream; }
  platform::TMemoryStream& AnswerBuffer() override { return form_.AnswerBuffer; }
  std::string& AddEntryKeyword() override { return form_.AddEntryKeyword; }
  platform::TMemoryStream& AddEntryText() override { return form_.AddEntryText; }
  platform::HWND HookCallingWindow() override { return form_.Hook().HookGetCallingHwnd(); }
  std::uint32_t HookCaretScreenPos() override { return form_.Hook().HookGetCaretScreenPos(); }
  InputFieldWindows InputFields() override { return form_.InputFields(); }
  engine::ProgramKey ClassifyProgramKey(engine::KeyCode code) override {
    return form_.ClassifyProgramKey(code);
  }
  void BringUpForAddEntry() override { form_.BringUpForAddEntry(); }
  void RunAddCommand() override { form_.RunAddCommand(); }
  void ShowError(const std::string& text) override { form_.ShowError(text); }

 private:
  TMainForm& form_;
};

}  // namespace

std::unique_ptr<LinkMessageContext> MakeLinkMessageContext(TMainForm& form) {
  return std::make_unique<MainFormLinkContext>(form);
}

InputFieldWindows TMainForm::InputFields() const {
  InputFieldWindows windows;
  windows.input_field_mode = InputFieldMode;
  windows_.InputFieldMemos(windows);
  return windows;
}

engine::ProgramKey TMainForm::ClassifyProgramKey(engine::KeyCode code) const {
  if (FindFileShortcut(code) != nullptr) return engine::ProgramKey::kFileShortcut;
  const int index = IndexOfKeyList(code);
  if (index == 0) return engine::ProgramKey::kHotKey;
  if (index > 0) return engine::ProgramKey::kEntryShortcut;
  return engine::ProgramKey::kNone;
}

void TMainForm::BringUpForAddEntry() {
  RestoreApplication();
  show();
  SetTopmost(*this, true);
  hook_.HookSetFSMState(hook_library::FSM_QUIET);
  FocusWindow(*this, Handle());
}

void TMainForm::RunAddCommand() {
  // The entry editor takes the proposed keyword and text and empties both fields.
  windows_.AddEntry(*this);
  // The window hides again once the editor has closed.
  engine::ClickWindow(HideBtnWindow());
}

void TMainForm::AutoReplaceChkClick() {
  if (!Started) return;
  const bool on = AutoReplaceChk->isChecked();
  AutoReplaceOptions = static_cast<std::uint8_t>(on ? AutoReplaceOptions | engine::kAutoReplace
                                                    : AutoReplaceOptions & ~engine::kAutoReplace);
  if (!on && missing_link_library_shown_) {
    statusBar()->clearMessage();
    missing_link_library_shown_ = false;
  }
  link_.AutoReplaceSwitched(on, DescribeOpenedDictionary(*Dictionary, DictionaryFileName),
                            AutoReplaceOptions, Handle());
}

void TMainForm::LinkLibraryFailed(const std::string& path) {
  const std::optional<std::string> default_path =
      LinkLibraryPathForHeaderName(kDefaultLinkLibraryName);
  std::error_code error;
  if (!default_path || path != *default_path || std::filesystem::exists(path, error)) {
    LinkErrorMsg.ExecuteFmt({path});
    return;
  }
  // The default library is not installed with this program yet: said once, in the status
  // line, and only while AutoReplace is on; nothing replaces keywords meanwhile.
  if ((AutoReplaceOptions & engine::kAutoReplace) == 0 || missing_link_library_shown_) return;
  statusBar()->showMessage(QStringLiteral("AutoReplace replaces nothing yet: ") + PathText(path) +
                           QStringLiteral(" is not installed."));
  missing_link_library_shown_ = true;
}

void TMainForm::AutoReplaceLblClick() { engine::ClickWindow(AutoReplaceChkWindow()); }

}  // namespace app
