// The dependent windows of the program itself.
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "app/dialogs/dicinfo_dlg.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/prefs_dlg.h"
#include "app/dialogs/stat_dlg.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_form.h"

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
    // The key buttons wait for the shortcut-key dialog.
    return app::ExecutePreferences(form, start_page, StandardPreferencesChoosers());
  }
  void ShowHelp(TMainForm& form, int context) override { ShowHelpContext(&form, context); }
  bool ShowTextToTypeDialog(TMainForm& form) override {
    // No fill-in forms yet: the text is typed as it is.
    form.StartTyping();
    return false;
  }
  bool TypeIntoInputField(TMainForm& /*form*/, bool /*has_input_fields*/) override { return false; }
  void AddEntry(TMainForm& form) override {
    form.AddEntryKeyword.clear();
    form.AddEntryText.Clear();
  }
  void ShowDictionaryInfo(TMainForm& form) override { app::ShowDictionaryInfo(form); }
  void ShowStatistics(TMainForm& form) override { app::ShowStatistics(form, &form); }
  WindowPresence TextToTypeDialog() const override { return {}; }
  WindowPresence InputFieldForm() const override { return {}; }
  void InputFieldMemos(InputFieldWindows& /*windows*/) const override {}
};

}  // namespace

std::unique_ptr<DependentWindows> MakeProgramDependentWindows() {
  return std::make_unique<ProgramDependentWindows>();
}

}  // namespace app
