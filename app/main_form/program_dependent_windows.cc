// The dependent windows of the program itself.
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/controls/qt_edit_control.h"
#include "app/dialogs/dicinfo_dlg.h"
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/input_tag_dlg.h"
#include "app/dialogs/prefs_dlg.h"
#include "app/dialogs/shortcut_dlg.h"
#include "app/dialogs/spell_check_dlg.h"
#include "app/dialogs/stat_dlg.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_form.h"
#include "app/main_form/program_text_to_type.h"
#include "platform/exceptions.h"

namespace app {
namespace {

// Starts a program without a shell, or opens a document with the desktop's program for it.
bool LaunchWithQt(const std::string& file, const std::string& parameters) {
  const QString path = QFile::decodeName(QByteArray::fromStdString(file));
  QString program = path;
  if (!path.contains(u'/')) program = QStandardPaths::findExecutable(path);
  const QFileInfo info(program);
  if (!program.isEmpty() && info.isFile() && info.isExecutable()) {
    QStringList arguments;
    if (!parameters.empty()) arguments << QFile::decodeName(QByteArray::fromStdString(parameters));
    return QProcess::startDetached(info.absoluteFilePath(), arguments);
  }
  if (QFileInfo::exists(path)) return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return false;
}

class ProgramDependentWindows final : public DependentWindows {
 public:
  std::optional<std::string> ChooseFile(TMainForm& form, const FileDialogSpec& spec) override {
    return ChooseWithQtFileDialog(&form, spec);
  }
  bool Launch(const std::string& file, const std::string& parameters) override {
    return LaunchWithQt(file, parameters);
  }
  bool HasPreferences() const override { return true; }
  bool ExecutePreferences(TMainForm& form, int start_page) override {
    PreferencesChoosers choosers = StandardPreferencesChoosers();
    choosers.choose_key = [&form](engine::KeyCode& code) { return ChooseShortcutKey(code, &form); };
    return app::ExecutePreferences(form, start_page, choosers);
  }
  void ShowHelp(TMainForm& form, int context) override { ShowHelpContext(&form, context); }
  bool HasTextToTypeDialog() const override { return true; }
  bool ShowTextToTypeDialog(TMainForm& form) override { return TextToType(form).Show(); }
  bool TypeIntoInputField(TMainForm& form, bool has_input_fields) override {
    return TextToType(form).TypeIntoInputField(has_input_fields);
  }
  void AddEntry(TMainForm& form) override { form.Add1Click(); }
  bool EditEntry(TMainForm& form, engine::TDictionaryItem& entry, std::uint16_t flags,
                 std::string_view mode) override {
    EntryEditorSettings settings;
    settings.editor_font = form.EditorFont;
    settings.ask_input_tag = StandardInputTagAsker(form.EditorFont);
    settings.spell_check = [](QWidget& owner, QtEditControl& text) {
      try {
        SpellCheck(&text, true, &owner);
      } catch (const platform::EAbort&) {
        // A kit error has been shown; the check ended there.
      }
    };
    return EditDictionaryEntry(entry, flags, mode, settings);
  }
  void ShowDictionaryInfo(TMainForm& form) override { app::ShowDictionaryInfo(form); }
  void ShowStatistics(TMainForm& form) override { app::ShowStatistics(form, &form); }
  WindowPresence TextToTypeDialog() const override {
    return text_to_type_ ? text_to_type_->DialogPresence() : WindowPresence{};
  }
  WindowPresence InputFieldForm() const override {
    return text_to_type_ ? text_to_type_->FormPresence() : WindowPresence{};
  }
  void InputFieldMemos(InputFieldWindows& windows) const override {
    if (text_to_type_) text_to_type_->InputFieldMemos(windows);
  }
  void FocusInputFieldWindow(InputFieldWindow window) override {
    if (text_to_type_) text_to_type_->Focus(window);
  }

 private:
  // Made with the first text that has input fields.
  ProgramTextToType& TextToType(TMainForm& form) {
    if (!text_to_type_) text_to_type_ = std::make_unique<ProgramTextToType>(form);
    return *text_to_type_;
  }

  std::unique_ptr<ProgramTextToType> text_to_type_;
};

}  // namespace

std::unique_ptr<DependentWindows> MakeProgramDependentWindows() {
  return std::make_unique<ProgramDependentWindows>();
}

}  // namespace app
