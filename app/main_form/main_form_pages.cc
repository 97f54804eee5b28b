// The dictionary pages: opening a dictionary file in a page of its own, the page changes, the
// File menu's commands New, Open, Save, Save As and Close, and the captions naming the open
// dictionary. Exactly one dictionary is loaded: the current page's.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "app/controls/page_tab_bar.h"
#include "app/main_form/file_names.h"
#include "app/main_form/main_form.h"
#include "engine/file_copy.h"
#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "platform/exceptions.h"
#include "platform/file_read_stream.h"
#include "platform/replacement_file.h"

namespace app {
namespace {

constexpr std::string_view kDictionaryFilter = "Dictionaries (*.qmd)|*.QMD";
constexpr std::string_view kDictionaryExtension = "QMD";
constexpr std::string_view kBackupExtension = "~QM";

// Runs the action when the scope ends, also when it ends by an error.
class AtScopeEnd {
 public:
  explicit AtScopeEnd(std::function<void()> action) : action_(std::move(action)) {}
  ~AtScopeEnd() {
    try {
      action_();
    } catch (...) {
    }
  }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  std::function<void()> action_;
};

FileDialogSpec DictionaryDialog(FileDialogSpec::Kind kind, std::string_view title) {
  FileDialogSpec spec;
  spec.kind = kind;
  spec.title = title;
  spec.default_extension = kDictionaryExtension;
  spec.filter = kDictionaryFilter;
  spec.file_must_exist = kind == FileDialogSpec::Kind::kOpen;
  spec.overwrite_prompt = kind == FileDialogSpec::Kind::kSave;
  return spec;
}

}  // namespace

TMainForm::HiddenWhileDialog::HiddenWhileDialog(TMainForm& form)
    : form_(form), was_visible_(form.isVisible()) {
  // Counted before the window hides: the deactivation that follows keeps the hook quiet, and
  // quiet it is while the dialog reads the user's keys (a stale deactivation may have set it
  // listening while the window was in front).
  ++form_.program_dialogs_open_;
  if (form_.hook_.HookGetFSMState() == hook_library::FSM_LISTEN) {
    form_.hook_.HookSetFSMState(hook_library::FSM_QUIET);
  }
  if (was_visible_) form_.hide();
}

TMainForm::HiddenWhileDialog::~HiddenWhileDialog() {
  --form_.program_dialogs_open_;
  if (was_visible_) form_.show();
  // Once the window manager, if any, has given the focus on: the shown window, or whatever
  // program the user went to meanwhile.
  if (form_.program_dialogs_open_ == 0 && form_.deactivation_deferred_) {
    constexpr int kFocusSettleMs = 300;
    QTimer::singleShot(kFocusSettleMs, &form_, [form = &form_] {
      form->Guarded([form] { form->SettleDeferredDeactivation(); });
    });
  }
}

// ---- Captions

void TMainForm::SetDictionaryFileName(const std::string& name) {
  DictionaryFileName = name;
  UpdateCaption();
}

void TMainForm::SetModified(bool modified) {
  Modified = modified;
  UpdateCaption();
}

void TMainForm::UpdateCaption() {
  const std::string name =
      DictionaryFileName.empty() ? std::string(kNoDictionaryName) : FileNameOf(DictionaryFileName);
  QString label = PathText(name);
  if (Modified) label += QStringLiteral(" (modified)");
  DictionaryFileLbl->setText(label);
  DictionaryFileLbl->adjustSize();
  DictionaryFileLbl->setToolTip(PathText(DictionaryFileName));
  const std::string base = BaseCaption.empty() ? std::string(kBaseCaption) : BaseCaption;
  setWindowTitle(QStringFromAnsi(base) + QStringLiteral(" - ") + PathText(name));
  SetApplicationTitle(base + " " + PathForDisplay(name));
}

void TMainForm::GetDictionaryLines(std::string& line1, std::string& line2,
                                   std::string& line3) const {
  const std::array<std::string, 3> lines = Dictionary->Lines();
  line1 = lines[0];
  line2 = lines[1];
  line3 = lines[2];
}

// ---- Loading and saving the dictionary

void TMainForm::OpenDictionary(std::string name) {
  if (OpeningDictionary) return;
  OpeningDictionary = true;
  const AtScopeEnd done([this] { OpeningDictionary = false; });
  if (engine::TrimBlanks(name).empty()) return;
  SaveIfModified();

  if (!DictionaryFileName.empty()) InsertHistory(DictionaryFileName);
  RemoveHistoryLine(name);
  BuildHistoryMenu();
  // The previous dictionary is gone from here on, whatever follows.
  Dictionary->Clear();
  Modified = false;
  SetDictionaryFileName({});
  if (Started) link_.OpeningDictionary(Handle());
  damaged_file_.reset();

  name = ExpandFileName(name);
  // What a save of this file that was killed half-way left beside it.
  platform::RemoveStaleTemporaries(name);
  const ScopedScreenCursor hourglass(crHourGlass);
  const AtScopeEnd finish([this] {
    if (isVisible() && !isMinimized()) KeywordEdit->setFocus();
    FillGrid(0);
  });
  engine::DictionaryReadResult read;
  try {
    // Only read: a file that is no dictionary stays as it is on the disk.
    platform::TFileReadStream file(name);
    read = Dictionary->LoadFromStream(file);
  } catch (const std::exception&) {
    SetDictionaryFileName({});
    Dictionary->Clear();
    if (Started) OpenErrorMsg.ExecuteFmt({PathForDisplay(name)});
    throw;
  }
  SetDictionaryFileName(name);
  if (Started) {
    link_.DictionaryOpened(DescribeOpenedDictionary(*Dictionary, DictionaryFileName),
                           (AutoReplaceOptions & engine::kAutoReplace) != 0, AutoReplaceOptions,
                           Handle());
  }
  if (!read.complete) {
    // Only a part of the file is loaded: the user hears of it, and a save asks first.
    damaged_file_ = DamagedFile{name, Dictionary->Count()};
    if (Started) {
      DamagedFileMsg.ExecuteFmt({PathForDisplay(FileNameOf(name)), Dictionary->Count()});
    }
  }
}

void TMainForm::CloseDictionary() {
  if (!DictionaryFileName.empty()) {
    InsertHistory(DictionaryFileName);
    BuildHistoryMenu();
  }
  Modified = false;
  SetDictionaryFileName({});
  Dictionary->Clear();
  FillGrid(-1);
}

bool TMainForm::AgreeToSaveOverDamagedFile(const std::string& name) {
  if (!damaged_file_ || !SameFileName(damaged_file_->path, name)) return true;
  // A damaged file that is gone has nothing left to lose.
  if (!std::filesystem::exists(damaged_file_->path)) return true;
  const std::string copy = FreshSiblingName(damaged_file_->path, "damaged");
  switch (SaveOverDamagedMsg.ExecuteFmt({PathForDisplay(FileNameOf(name)), damaged_file_->entries,
                                         PathForDisplay(FileNameOf(copy))})) {
    case mrYes:
      break;
    case mrNo:
      return false;
    default:
      platform::Abort();
  }
  // The damaged bytes stay on the disk under a name of their own; without that copy the
  // file is not written over.
  engine::CopyFileChunked(damaged_file_->path, copy);
  damaged_file_.reset();
  return true;
}

bool TMainForm::SaveDictionary(const std::string& name) {
  if (!AgreeToSaveOverDamagedFile(name)) return false;
  const ScopedScreenCursor hourglass(crHourGlass);
  const AtScopeEnd refill([this] { FillGrid(-1); });
  // The backup of the file as it was; a dictionary that has no file yet has none.
  try {
    engine::CopyFileChunked(name, engine::ChangeFileExtension(name, kBackupExtension));
  } catch (const std::exception&) {
  }
  // The new contents go to a new file beside the old one, which replaces it only once it is
  // complete on the disk: a failure leaves the old file as it was.
  platform::ReplacementFileStream file(name);
  Dictionary->SetCreatedWith(engine::kCreatedWithText);
  Dictionary->SetDictionaryId(0);
  Dictionary->SetLines("Private Dictionary", "created by", "Quillmark for Windows");
  Dictionary->SetFileNameInHeader(FileNameOf(name));
  Dictionary->SetHeaderWord8(0);
  Dictionary->SetHeaderFlagBit0(true);
  Dictionary->SaveToStream(file);
  file.Commit();
  SetModified(false);
  SaveSettings();
  return true;
}

void TMainForm::SaveCommand() {
  if (!DictionaryFileName.empty()) {
    SaveDictionary(DictionaryFileName);
  } else {
    SaveAs1Click();
  }
}

// ---- Pages

int TMainForm::IndexOfPage(const std::string& name) const {
  for (int i = 0; i < TabSet1->Count(); ++i) {
    if (SameFileName(TabSet1->PageString(i), name)) return i;
  }
  return -1;
}

void TMainForm::OpenDictionaryPage(std::string name) {
  SaveIfModified();
  if (name.empty()) {
    const std::optional<std::string> chosen = ChooseDictionaryToOpen();
    if (!chosen) return;
    name = *chosen;
  }
  const int prev = TabSet1->TabIndex();
  int page = IndexOfPage(name);
  if (page < 0) page = TabSet1->AddPage(name);
  CloseDictionary();
  if (page == TabSet1->TabIndex()) {
    TabSet1Click();
  } else {
    TabSet1->SetTabIndex(page);
  }

  if (!DictionaryFileName.empty()) {
    TabSet1->SetPageId(TabSet1->TabIndex(), Dictionary->DictionaryId());
    RemoveDuplicatePages();
    return;
  }
  // Opening failed: back to the page that was current, and the failed page goes.
  const int failed = TabSet1->TabIndex();
  if (prev >= 0 && prev < TabSet1->Count()) TabSet1->SetTabIndex(prev);
  TabSet1->RemovePage(failed);
}

void TMainForm::RemoveDuplicatePages() {
  const std::string loaded = FileNameOf(DictionaryFileName);
  const std::uint16_t id = Dictionary->DictionaryId();
  for (int i = TabSet1->Count() - 1; i >= 0; --i) {
    if (i == TabSet1->TabIndex()) continue;
    const std::string page = engine::TrimBlanks(TabSet1->PageString(i));
    // Names without their folders are the same when their bytes are: file names are
    // case-sensitive here.
    if (FileNameOf(page) == loaded && TabSet1->PageId(i) == id) TabSet1->RemovePage(i);
  }
}

std::optional<std::string> TMainForm::ChooseFile(const FileDialogSpec& spec) {
  return windows_.ChooseFile(*this, spec);
}

std::optional<std::string> TMainForm::ChooseDictionaryToOpen() {
  FileDialogSpec spec =
      DictionaryDialog(FileDialogSpec::Kind::kOpen, "Quillmark - Open Dictionary");
  if (!DictionaryFileName.empty()) {
    open_dialog_file_name_ = FileNameOf(DictionaryFileName);
    spec.initial_folder = FolderOf(DictionaryFileName);
  } else {
    spec.initial_folder = engine::ProgramFolder();
  }
  spec.file_name = open_dialog_file_name_;
  std::optional<std::string> chosen;
  {
    const HiddenWhileDialog hidden(*this);
    chosen = ChooseFile(spec);
  }
  if (!chosen) return std::nullopt;
  const std::string name = engine::TrimBlanks(*chosen);
  if (name.empty()) return std::nullopt;
  open_dialog_file_name_ = FileNameOf(name);
  return name;
}

bool TMainForm::TabSet1Change(int /*new_index*/) {
  if (MovingTab) return true;
  if (!Modified) return true;
  // A changed dictionary is saved without a question; when that fails the page stays.
  try {
    SaveCommand();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TMainForm::TabSet1Click() {
  if (MovingTab) return;
  CloseDictionary();
  const int current = TabSet1->TabIndex();
  if (current < 0) return;
  const std::string page = engine::TrimBlanks(TabSet1->PageString(current));
  if (page.empty()) return;
  try {
    OpenDictionary(page);
    KeywordEditChange(nullptr);
  } catch (const std::exception& error) {
    // After OpenErrorMsg the error's own text follows; then it is done with.
    if (Started) ApplicationException(error);
  }
}

// ---- The File menu

void TMainForm::New1Click() {
  SaveIfModified();
  const HiddenWhileDialog hidden(*this);
  FileDialogSpec spec = DictionaryDialog(FileDialogSpec::Kind::kSave, "Quillmark - New Dictionary");
  spec.initial_folder = engine::ProgramFolder();
  const std::optional<std::string> chosen = ChooseFile(spec);
  if (!chosen) return;
  const std::string name = engine::TrimBlanks(*chosen);
  if (name.empty()) return;
  CloseDictionary();
  // The empty dictionary is written at once, so that its file exists.
  if (!SaveDictionary(name)) return;
  OpenDictionaryPage(name);
}

void TMainForm::AddFile1Click(const QObject* sender) {
  if (IsMenuCommandAllowed(sender)) OpenDictionaryPage({});
}

void TMainForm::Save1Click(const QObject* sender) {
  if (IsMenuCommandAllowed(sender)) SaveCommand();
}

void TMainForm::SaveAs1Click() {
  const HiddenWhileDialog hidden(*this);
  FileDialogSpec spec =
      DictionaryDialog(FileDialogSpec::Kind::kSave, "Quillmark - Save Dictionary");
  spec.file_name = FileNameOf(DictionaryFileName);
  if (!DictionaryFileName.empty()) spec.initial_folder = FolderOf(DictionaryFileName);
  const std::optional<std::string> chosen = ChooseFile(spec);
  if (!chosen) return;
  const std::string name = engine::TrimBlanks(*chosen);
  if (name.empty()) return;
  // The names change only once the new file is written: a failed save leaves the dictionary,
  // its page and the history as they were.
  if (!SaveDictionary(name)) return;
  if (!DictionaryFileName.empty()) InsertHistory(DictionaryFileName);
  RemoveHistoryLine(name);
  BuildHistoryMenu();
  SetDictionaryFileName(name);
  // The dictionary comes back from its new file, on a page of its own.
  OpenDictionaryPage(name);
}

void TMainForm::CloseFile1Click() {
  SaveIfModified();
  const int current = TabSet1->TabIndex();
  if (current < 0) return;
  CloseDictionary();
  // The page in its place becomes current and its dictionary is opened.
  TabSet1->RemovePage(current);
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::File1Click() { CloseFile1->setEnabled(TabSet1->Count() > 0); }

}  // namespace app
