#include "app/dialogs/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "app/adapters/qt_text.h"

namespace app {

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QStringFromAnsi(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString lower = pattern.toLower();
      const QString upper = pattern.toUpper();
      patterns << lower;
      if (upper != lower) patterns << upper;
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

std::optional<std::string> ChooseWithQtFileDialog(QWidget* parent, const FileDialogSpec& spec) {
  QFileDialog dialog(parent, QStringFromAnsi(spec.title));
  // Qt's own dialog, the same on every desktop (and scriptable in tests).
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool open = spec.kind == FileDialogSpec::Kind::kOpen;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open && spec.file_must_exist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.overwrite_prompt);
  dialog.setNameFilters(QtNameFilters(spec.filter));
  dialog.setDefaultSuffix(QString::fromStdString(spec.default_extension));
  if (!spec.initial_folder.empty()) {
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(spec.initial_folder)));
  }
  if (!spec.file_name.empty()) {
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(spec.file_name)));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return QFile::encodeName(files.front()).toStdString();
}

}  // namespace app
