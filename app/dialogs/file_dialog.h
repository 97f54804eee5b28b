// The common file dialogs of the windows: what a dialog asks (its title, filter, default
// extension, starting folder and file name, and its checks) and the chooser that asks it. The
// program uses Qt's own dialog, drawn by Qt on every desktop; tests put a chooser of their own.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace app {

struct FileDialogSpec {
  enum class Kind { kOpen, kSave };
  Kind kind = Kind::kOpen;
  std::string title;
  // Without the dot, e.g. "QMD": added to a name typed without an extension.
  std::string default_extension;
  // The class library's form: "Description|patterns|Description|patterns", patterns separated
  // by ';'.
  std::string filter;
  bool file_must_exist = false;
  bool overwrite_prompt = false;
  // Paths are the file system's bytes.
  std::string initial_folder;
  std::string file_name;
};

// The chosen file's full path; nothing when the user cancelled.
using FileChooser = std::function<std::optional<std::string>(const FileDialogSpec& spec)>;

// Qt's name filters for the class library's filter; each pattern in lower and upper case, since
// names on the disk here keep their case.
QStringList QtNameFilters(const std::string& filter);
std::optional<std::string> ChooseWithQtFileDialog(QWidget* parent, const FileDialogSpec& spec);

}  // namespace app
