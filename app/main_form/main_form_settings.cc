// The main program's settings: the INI file beside the program (sections MainForm, Preferences
// and FileShortcuts), PAGES.CFG and HISTORY.CFG, read once at start and written back.
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

#include "app/adapters/qt_placed_form.h"
#include "app/adapters/qt_text.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/grab_bar.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/panel.h"
#include "app/main_form/file_names.h"
#include "app/main_form/main_form.h"
#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/exceptions.h"
#include "platform/ini_file.h"

namespace app {
namespace {

constexpr std::string_view kMainFormSection = "MainForm";
constexpr std::string_view kPreferencesSection = "Preferences";
constexpr std::string_view kFileShortcutsSection = "FileShortcuts";

constexpr std::int32_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int32_t kKeyCodeMax = 0xFFFF;
// A splitter or column closer than this to an edge is not taken.
constexpr int kEdgeMargin = 8;

bool ReadFlag(const platform::TIniFile& ini, std::string_view key, bool default_value) {
  return ini.ReadInteger(kPreferencesSection, key, default_value ? 1 : 0) != 0;
}

void SetOption(std::uint8_t& options, std::uint8_t bit, bool on) {
  options = static_cast<std::uint8_t>(on ? options | bit : options & ~bit);
}

// A key code as a [FileShortcuts] value writes it: decimal digits in 0..65535.
std::optional<engine::KeyCode> ParseKeyCodeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > kKeyCodeMax) {
    return std::nullopt;
  }
  return static_cast<engine::KeyCode>(value);
}

// A keystroke total of earlier runs: decimal in 64 bits, as it is written, or any integer the
// profile reads; 0 when missing or not a number.
std::int64_t ReadCount(const platform::TIniFile& ini, std::string_view key) {
  const std::string text = engine::TrimBlanks(ini.ReadString(kMainFormSection, key, ""));
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return value;
  return ini.ReadInteger(kMainFormSection, key, 0);
}

// Font sizes as the class library keeps them: points, or pixels when negative.
int FontSize(const QFont& font) {
  return font.pointSize() > 0 ? font.pointSize() : -font.pixelSize();
}

void ApplyFontSize(QFont& font, int size) {
  if (size > 0) {
    font.setPointSize(size);
  } else if (size < 0) {
    font.setPixelSize(-size);
  }
}

// The KeyCode of a [FileShortcuts] line and its display name.
TCodedString ParseFileShortcutValue(const std::string& value, std::string& display_name) {
  std::string buffer = value;
  char* position = buffer.data();
  const char* first = engine::NextCommaItem(position);
  const char* second = engine::NextCommaItem(position);
  const std::optional<engine::KeyCode> code =
      first != nullptr ? ParseKeyCodeNumber(engine::TrimBlanks(first)) : std::nullopt;
  if (!code) {
    // Not a key code: code 0, and the name goes too.
    display_name.clear();
    return {{}, 0};
  }
  display_name = second != nullptr ? engine::TrimBlanks(second) : std::string();
  return {{}, *code};
}

}  // namespace

int TMainForm::ClientWidth() {
  if (layout() != nullptr) layout()->activate();
  return centralWidget()->width();
}

int TMainForm::ClientHeight() {
  if (layout() != nullptr) layout()->activate();
  return centralWidget()->height();
}

void TMainForm::LoadSettings() {
  // 1. The caption as designed; hints and help.
  BaseCaption = AnsiFromQString(windowTitle());
  // 2. The clipboard format of a copied entry.
  EntryClipboardFormat =
      platform::TheClipboard().RegisterFormat(engine::EntryClipboardFormatName());
  // 4. No dictionary yet; the main panel fills the client area (it is the central widget).
  SetDictionaryFileName({});
  HistoryList.clear();
  KeyList.clear();
  FileShortcutList.clear();
  DisplayNameList.clear();
  PrefixStream.Clear();
  SuffixStream.Clear();
  AnswerBuffer.Clear();
  AddEntryText.Clear();

  // 5. Every option cleared, then the INI file in the order of its keys.
  RemainIconized = BeepOnHotKey = BeepOnEmptyText = QuickKeywordInput = UseClipboard = false;
  RunMinimized = NoConfirmExit = AutoSave = BeepAfterInsert = false;
  AutoReplaceOptions = 0;
  {
    // Closed before the pages are read: what it holds of the file is not kept meanwhile.
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    QtPlacedForm placement(*this);
    engine::RestoreFormPlacement(*ini, kMainFormSection, placement);
    ReadStatistics(*ini);
    ReadPreferences(*ini);
    ReadFileShortcuts(*ini);
  }
  BuildShortcutsMenu();
  SettingsLoaded = true;

  // 6. The pages, and 7. the history; either list may be missing or unreadable. The history's
  // first dictionary is opened after them: its page is made here but not read, so that the
  // start reads it once.
  std::optional<std::vector<std::string>> history;
  try {
    history = ReadListFile(kHistoryFileName);
  } catch (const std::exception&) {
  }
  ReopenPages(history ? FirstListedFile(*history) : std::string());
  ReadHistory(std::move(history));
}

std::string TMainForm::ListedFile(const std::string& line) {
  std::string name = engine::TrimBlanks(line);
  if (!name.empty() && !HasFolderPart(name)) name = engine::JoinPath(engine::ProgramFolder(), name);
  return name;
}

std::string TMainForm::FirstListedFile(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string name = ListedFile(line);
    if (!name.empty()) return name;
  }
  return {};
}

void TMainForm::ReadStatistics(const platform::TIniFile& ini) {
  ResetStatistics();
  try {
    AutoKeys = ReadCount(ini, "AutoKeys");
    UserKeys = ReadCount(ini, "UserKeys");
    const std::string stored = ini.ReadString(kMainFormSection, "StatDate", "");
    if (!stored.empty()) {
      const platform::TDateTime date = engine::CompactToDateTime(stored);
      // A date that cannot be read starts the statistics anew.
      if (date == 0) throw platform::Exception("Invalid statistics date");
      StatDate = date;
    }
  } catch (const std::exception&) {
    ResetStatistics();
  }
}

void TMainForm::ReadPreferences(const platform::TIniFile& ini) {
  const int client_width = ClientWidth();
  const int client_height = ClientHeight();
  const auto column_width = [&](std::string_view key) {
    const std::int32_t value =
        ini.ReadIntegerInRange(kPreferencesSection, key, kDefaultColWidth, kInt16Min, kInt16Max);
    return value >= kEdgeMargin && value <= client_width - kEdgeMargin ? value : kDefaultColWidth;
  };
  KeyColWidth = column_width("KeyCol");
  ShortCutColWidth = column_width("ShortCutCol");
  const std::int32_t bar =
      ini.ReadIntegerInRange(kPreferencesSection, "Grabbar", 0, kInt16Min, kInt16Max);
  if (bar > kEdgeMargin && bar < client_height - kEdgeMargin) {
    GrabBar->SetBounds(GrabBar->x(), bar, GrabBar->width(), GrabBar->Thickness());
  }

  RemainIconized = ReadFlag(ini, "RemainIconized", false);
  SetOption(AutoReplaceOptions, engine::kAutoComplete, ReadFlag(ini, "AutoComplete", true));
  SetOption(AutoReplaceOptions, engine::kAutoReplace, ReadFlag(ini, "AutoReplace", true));
  SetOption(AutoReplaceOptions, engine::kAutoReplaceBeep, ReadFlag(ini, "AutoReplaceBeep", false));
  SetOption(AutoReplaceOptions, engine::kAutoReplaceHint, ReadFlag(ini, "AutoReplaceHint", true));
  SetOption(AutoReplaceOptions, engine::kAutoReplaceAlwaysShow,
            ReadFlag(ini, "AutoReplaceAlwaysShow", false));
  // Programmatic: the box's click handler does not run.
  AutoReplaceChk->setChecked((AutoReplaceOptions & engine::kAutoReplace) != 0);
  BeepOnHotKey = ReadFlag(ini, "BeepOnHotKey", false);
  BeepAfterInsert = ReadFlag(ini, "BeepAfterInsert", false);
  BeepOnEmptyText = ReadFlag(ini, "BeepOnEmptyText", true);
  QuickKeywordInput = ReadFlag(ini, "QuickKeywordInput", false);
  UseClipboard = ReadFlag(ini, "UseClipboard", true);
  RunMinimized = ReadFlag(ini, "RunMinimized", false);
  AutoSave = ReadFlag(ini, "AutoSave", false);
  NoConfirmExit = ReadFlag(ini, "NoConfirmExit", false);
  DisplayShortCuts = ReadFlag(ini, "DisplayShortCuts", true);

  SetHotKeyShortCut(static_cast<engine::KeyCode>(ini.ReadIntegerInRange(
      kPreferencesSection, "HotKey", engine::ParseKeyName("F10"), 0, kKeyCodeMax)));
  SetClipboardCommand(
      engine::ParseKeyName(ini.ReadString(kPreferencesSection, "ClipboardCommand", "Shift+Ins")));
  TypingDelay = static_cast<std::uint16_t>(
      std::max(0, ini.ReadIntegerInRange(kPreferencesSection, "Delay", 0, kInt16Min, kInt16Max)));
  SetBackgroundColor(ini.ReadIntegerInRange(kPreferencesSection, "BackgroundColor",
                                            GetBackgroundColor(), kLowestColor, kHighestColor));

  QFont editor = font();
  ApplyFontSize(editor, ini.ReadIntegerInRange(kPreferencesSection, "EditorFontSize",
                                               FontSize(font()), kInt16Min, kInt16Max));
  editor.setFamily(QStringFromAnsi(
      ini.ReadString(kPreferencesSection, "EditorFontName", AnsiFromQString(font().family()))));
  editor.setBold(ReadFlag(ini, "EditorFontBold", true));
  SetEditorFont(editor);

  QFont grid = GetGridFont();
  ApplyFontSize(grid, ini.ReadIntegerInRange(kPreferencesSection, "GridFontSize", FontSize(grid),
                                             kInt16Min, kInt16Max));
  grid.setFamily(QStringFromAnsi(
      ini.ReadString(kPreferencesSection, "GridFontName", AnsiFromQString(grid.family()))));
  grid.setBold(ReadFlag(ini, "GridFontBold", grid.bold()));
  SetGridFont(grid);
}

void TMainForm::ReadFileShortcuts(const platform::TIniFile& ini) {
  for (const std::string& line : ini.ReadSection(kFileShortcutsSection)) {
    try {
      std::string display_name;
      const TCodedString parsed =
          ParseFileShortcutValue(ini.ReadString(kFileShortcutsSection, line, ""), display_name);
      FileShortcutList.push_back({line, parsed.object});
      DisplayNameList.push_back({display_name, parsed.object});
    } catch (const std::exception&) {
      // A line that cannot be read is left out; the others are kept.
    }
  }
}

void TMainForm::WriteFileShortcuts(platform::TIniFile& ini) {
  ini.EraseSection(kFileShortcutsSection);
  for (std::size_t i = 0; i < FileShortcutList.size(); ++i) {
    const TCodedString& shortcut = FileShortcutList[i];
    const std::string name = i < DisplayNameList.size() ? DisplayNameList[i].text : "";
    ini.WriteString(kFileShortcutsSection, shortcut.text,
                    std::to_string(shortcut.object) + "," + name);
  }
}

void TMainForm::ReopenPages(const std::string& opened_later) {
  TabSet1->ClearPages();
  missing_pages_.clear();
  std::vector<std::string> lines;
  try {
    lines = ReadListFile(kPagesFileName);
  } catch (const std::exception&) {
    return;
  }
  for (const std::string& raw : lines) {
    try {
      const std::string line = ListedFile(raw);
      if (line.empty()) continue;
      std::error_code error;
      const std::filesystem::file_status status = std::filesystem::status(line, error);
      if (!std::filesystem::exists(status)) {
        // Only missing now (a drive not mounted): the line is kept for the next start.
        missing_pages_.push_back({static_cast<std::size_t>(TabSet1->Count()), raw});
        continue;
      }
      if (!std::filesystem::is_regular_file(status)) continue;
      if (!opened_later.empty() && SameFileName(line, opened_later)) {
        if (IndexOfPage(line) < 0) TabSet1->AddPage(line);
        continue;
      }
      OpenDictionaryPage(line);
    } catch (const std::exception&) {
      // The page is skipped.
    }
  }
}

void TMainForm::ReadHistory(std::optional<std::vector<std::string>> lines) {
  try {
    HistoryList = lines ? std::move(*lines) : std::vector<std::string>();
    if (lines) BuildHistoryMenu();
  } catch (const std::exception&) {
    HistoryList.clear();
  }
}

std::vector<std::string> TMainForm::PageListLines() const {
  std::vector<std::string> lines = TabSet1->PageStrings();
  const std::size_t pages = lines.size();
  // The lines of missing files where they stood among the pages, unless the file has become a
  // page meanwhile.
  std::size_t inserted = 0;
  for (const MissingPage& missing : missing_pages_) {
    const std::string name = ListedFile(missing.line);
    const bool is_page = std::any_of(lines.begin(), lines.end(), [&name](const std::string& page) {
      return SameFileName(ListedFile(page), name);
    });
    if (is_page) continue;
    const std::size_t at = std::min(missing.pages_before, pages) + inserted;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), missing.line);
    ++inserted;
  }
  return lines;
}

void TMainForm::SaveSettings() {
  if (!Started) return;
  try {
    // The open dictionary heads the file; the list itself stays as the menu shows it, so that
    // each history item still opens its own line.
    std::vector<std::string> history = HistoryList;
    if (!DictionaryFileName.empty()) history.insert(history.begin(), DictionaryFileName);
    WriteListFile(kHistoryFileName, history);
  } catch (const std::exception&) {
  }
  try {
    WriteListFile(kPagesFileName, PageListLines());
  } catch (const std::exception&) {
  }
  if (!SettingsLoaded) return;
  const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
  // One safe replacement of the file for all of them.
  ini->BeginUpdate();
  engine::SaveFormPlacement(*ini, kMainFormSection, QtPlacedForm(*this));
  std::int64_t program_count = 0;
  std::int64_t user_count = 0;
  GetKeystrokeCounts(program_count, user_count);
  ini->WriteString(kMainFormSection, "UserKeys", std::to_string(user_count));
  ini->WriteString(kMainFormSection, "AutoKeys", std::to_string(program_count));
  ini->WriteString(kMainFormSection, "StatDate", engine::DateTimeToCompact(StatDate));
  ini->WriteInteger(kPreferencesSection, "KeyCol", KeyColWidth);
  ini->WriteInteger(kPreferencesSection, "ShortCutCol", ShortCutColWidth);
  ini->WriteBool(kPreferencesSection, "DisplayShortCuts", DisplayShortCuts);
  ini->WriteInteger(kPreferencesSection, "Grabbar", GrabBar->y());
  ini->WriteBool(kPreferencesSection, "AutoReplace", AutoReplaceChk->isChecked());
  WriteFileShortcuts(*ini);
  ini->UpdateFile();
}

void TMainForm::SavePreferenceSettings() {
  BuildKeyList();
  SetOption(AutoReplaceOptions, engine::kAutoReplace, AutoReplaceChk->isChecked());
  {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    // The keys reach the file together: a crash or a full disk on the way leaves it as it was.
    ini->BeginUpdate();
    const auto flag = [&ini](std::string_view key, bool value) {
      ini->WriteBool(kPreferencesSection, key, value);
    };
    const auto bit = [this](std::uint8_t mask) { return (AutoReplaceOptions & mask) != 0; };
    flag("RemainIconized", RemainIconized);
    flag("AutoReplaceHint", bit(engine::kAutoReplaceHint));
    flag("AutoReplaceBeep", bit(engine::kAutoReplaceBeep));
    flag("AutoComplete", bit(engine::kAutoComplete));
    flag("AutoReplaceAlwaysShow", bit(engine::kAutoReplaceAlwaysShow));
    link_.SetAutoReplaceOptions(AutoReplaceOptions);
    flag("BeepOnHotKey", BeepOnHotKey);
    flag("BeepAfterInsert", BeepAfterInsert);
    flag("BeepOnEmptyText", BeepOnEmptyText);
    flag("QuickKeywordInput", QuickKeywordInput);
    flag("UseClipboard", UseClipboard);
    flag("RunMinimized", RunMinimized);
    flag("AutoSave", AutoSave);
    flag("NoConfirmExit", NoConfirmExit);
    ini->WriteInteger(kPreferencesSection, "HotKey", HotKeyCode);
    ini->WriteString(kPreferencesSection, "ClipboardCommand", engine::KeyCodeToText(PasteKeyCode));
    ini->WriteInteger(kPreferencesSection, "Delay", TypingDelay);
    ini->WriteInteger(kPreferencesSection, "BackgroundColor", GetBackgroundColor());
    ini->WriteInteger(kPreferencesSection, "EditorFontSize", FontSize(EditorFont));
    ini->WriteString(kPreferencesSection, "EditorFontName", AnsiFromQString(EditorFont.family()));
    flag("EditorFontBold", EditorFont.bold());
    const QFont grid = GetGridFont();
    ini->WriteInteger(kPreferencesSection, "GridFontSize", FontSize(grid));
    ini->WriteString(kPreferencesSection, "GridFontName", AnsiFromQString(grid.family()));
    flag("GridFontBold", grid.bold());
    ini->UpdateFile();
  }
  SaveSettings();
}

void TMainForm::Preferences1Click(bool from_shortcuts_menu) {
  if (!windows_.HasPreferences()) return;
  const int start_page = from_shortcuts_menu ? 2 : 0;
  bool accepted = false;
  {
    const HiddenWhileDialog hidden(*this);
    accepted = windows_.ExecutePreferences(*this, start_page);
  }
  if (accepted) SavePreferenceSettings();
}

void TMainForm::SaveIfModified() {
  if (!Modified) return;
  if (AutoSave) {
    SaveCommand();
    return;
  }
  const std::string name = PathForDisplay(FileNameOf(DictionaryFileName));
  switch (SaveMsg.ExecuteFmt({name})) {
    case mrYes:
      SaveCommand();
      break;
    case mrNo:
      break;
    default:
      platform::Abort();
  }
}

void TMainForm::SetHotKeyShortCut(engine::KeyCode code) { HotKeyCode = code; }

}  // namespace app
