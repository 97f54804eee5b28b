// File shortcuts: a key that opens a dictionary as a page or starts a program, from any
// program through the hook library, or in the main window itself.
#include <QApplication>
#include <QLineEdit>

#include "app/main_form/file_names.h"
#include "app/main_form/main_form.h"
#include "engine/main_window_messages.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace app {
namespace {

std::string ExtensionOf(std::string_view file) {
  const std::string name = FileNameOf(file);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

const TCodedString* TMainForm::FindFileShortcut(engine::KeyCode code) const {
  for (const TCodedString& shortcut : FileShortcutList) {
    if (shortcut.object == code) return &shortcut;
  }
  return nullptr;
}

bool TMainForm::RunFileShortcut(engine::KeyCode code, bool& launched) {
  launched = false;
  if (code == 0) return false;
  const TCodedString* shortcut = FindFileShortcut(code);
  if (shortcut == nullptr || shortcut->text.empty()) return false;
  const std::string line = shortcut->text;
  // The first word is the file, the second its parameters; further words are dropped.
  std::string buffer = line;
  char* position = buffer.data();
  const std::string file = engine::NextItem(position, ' ');
  const std::string parameters = engine::NextItem(position, ' ');
  if (platform::AnsiUpperCase(ExtensionOf(file)) == ".QMD") {
    OpenDictionaryPage(ExpandFileName(file));
  } else if (Launch(file, parameters)) {
    launched = true;
  } else {
    ExecuteErrorMsg.ExecuteFmt({PathForDisplay(line)});
  }
  return true;
}

void TMainForm::UMRunFileShortcut(engine::KeyCode code) {
  bool launched = false;
  // Whatever happened, the focus goes back, or the window gets out of the way of the
  // program started.
  const auto finish = [this, &launched] {
    if (IsIconic()) {
      if (launched) TargetWindow = platform::kNoWindow;
      ReturnToTarget();
    } else if (launched) {
      TargetWindow = platform::kNoWindow;
      MinimizeApplication();
    }
  };
  try {
    RunFileShortcut(code, launched);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TMainForm::ShortcutMenuItemClick(engine::KeyCode code) {
  if (QApplication::activeWindow() != this) return;
  platform::PostMessage(Handle(), engine::UM_RUNFILESHORTCUT, code, 0);
}

}  // namespace app
