// The recently used dictionaries in the File menu, and the two list files beside the program,
// HISTORY.CFG and PAGES.CFG: one path per line, CR LF line ends.
#include <QAction>
#include <QMenu>
#include <algorithm>

#include "app/adapters/qt_text.h"
#include "app/main_form/file_names.h"
#include "app/main_form/main_form.h"
#include "engine/utilities.h"
#include "platform/exceptions.h"
#include "platform/replacement_file.h"
#include "platform/streams.h"

namespace app {

void TMainForm::InsertHistory(const std::string& name) {
  HistoryList.insert(HistoryList.begin(), name);
}

void TMainForm::RemoveHistoryLine(const std::string& name) {
  const auto line = std::find_if(HistoryList.begin(), HistoryList.end(),
                                 [&name](const std::string& l) { return SameFileName(l, name); });
  if (line != HistoryList.end()) HistoryList.erase(line);
}

void TMainForm::BuildHistoryMenu() {
  // Each name once, with its folder, the most recent first.
  std::vector<std::string> normal;
  for (const std::string& line : HistoryList) {
    std::string name = engine::TrimBlanks(line);
    if (name.empty()) continue;
    if (!HasFolderPart(name)) name = engine::JoinPath(engine::ProgramFolder(), name);
    const bool known = std::any_of(normal.begin(), normal.end(),
                                   [&name](const std::string& n) { return SameFileName(n, name); });
    if (!known) normal.push_back(std::move(name));
  }
  HistoryList = std::move(normal);

  for (QAction* item : history_items_) {
    File1->removeAction(item);
    delete item;
  }
  history_items_.clear();
  if (HistoryList.size() > kMaxHistoryLines) HistoryList.resize(kMaxHistoryLines);
  for (std::size_t i = 0; i < HistoryList.size(); ++i) {
    auto* item = new QAction(
        QStringLiteral("&%1 ").arg(i + 1) + WithoutMnemonics(PathText(HistoryList[i])), File1);
    const int line = static_cast<int>(i);
    connect(item, &QAction::triggered, this,
            [this, line] { Guarded([this, line] { HistoryItemClick(line); }); });
    File1->addAction(item);
    history_items_.push_back(item);
  }
}

void TMainForm::HistoryItemClick(int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= HistoryList.size()) return;
  // A copy: opening changes the history.
  const std::string name = HistoryList[static_cast<std::size_t>(line)];
  try {
    OpenDictionaryPage(name);
  } catch (...) {
    FillGrid(0);
    throw;
  }
  FillGrid(0);
}

std::vector<std::string> TMainForm::ReadListFile(std::string_view file_name) {
  const std::string bytes =
      platform::ReadFileBytes(engine::JoinPath(engine::ProgramFolder(), file_name));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void TMainForm::WriteListFile(std::string_view file_name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  platform::ReplacementFile file(engine::JoinPath(engine::ProgramFolder(), file_name));
  file.Write(bytes.data(), bytes.size());
  file.Commit();
}

}  // namespace app
