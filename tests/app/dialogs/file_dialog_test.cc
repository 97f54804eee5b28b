// The file chooser over Qt's file dialog: what the user types in the name field is a file of
// the folder the dialog shows.
#include "app/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "tests/temporary_folder.h"

namespace app {
namespace {

// Goes to the folder, types the name into the open file dialog's name field and presses Enter,
// as the user does.
void TypeIntoTheDialogSoon(const std::string& folder, const QString& name) {
  QTimer::singleShot(0, [folder, name] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(folder));
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
  });
}

TEST(FileDialog, ANameTypedInQuotesIsAFileOfTheFolderShown) {
  const testing_support::TemporaryFolder first;
  const testing_support::TemporaryFolder shown;
  const testing_support::TemporaryFolder elsewhere;
  const std::filesystem::path saved_current = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.path());
  FileDialogSpec spec;
  spec.kind = FileDialogSpec::Kind::kSave;
  spec.title = "Quillmark - New Dictionary";
  spec.default_extension = "QMD";
  spec.filter = "Dictionaries (*.qmd)|*.QMD";
  spec.initial_folder = first.path();
  for (const QString& typed : {QStringLiteral("\"odd\""), QStringLiteral("plain")}) {
    TypeIntoTheDialogSoon(shown.path(), typed);
    const std::optional<std::string> chosen = ChooseWithQtFileDialog(nullptr, spec);
    ASSERT_TRUE(chosen.has_value()) << typed.toStdString();
    const std::string name = typed == QStringLiteral("plain") ? "plain.QMD" : "odd.QMD";
    EXPECT_EQ(*chosen, shown.File(name)) << typed.toStdString();
  }
  std::filesystem::current_path(saved_current);
}

}  // namespace
}  // namespace app
