// The main window's life: its creation (binding the hook library, refusing a second copy,
// reading the settings, opening the first dictionary), its first show, and closing with the
// orderly release of the hook library, the thunk and the link library.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSessionManager>
#include <utility>

#include "app/adapters/qt_text.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/qt_edit_control.h"
#include "app/controls/widget_window.h"
#include "app/main_form/main_form.h"
#include "app/main_form/main_form_link_context.h"
#include "engine/main_window_messages.h"
#include "engine/utilities.h"
#include "platform/desktop.h"
#include "platform/exceptions.h"

namespace app {
namespace {

constexpr platform::UINT WM_CLOSE = 0x0010;

void SetUpMessage(TMessageDialog& dialog, std::string_view text, TMsgDlgType type,
                  TMsgDlgButtons buttons, TMsgDlgBeepType beep) {
  dialog.SetText(text);
  dialog.SetMsgType(type);
  dialog.SetButtons(buttons);
  dialog.SetMsgBeep(beep);
  dialog.SetCaption("Quillmark");
  dialog.SetLineSeparator("\\n");
  dialog.SetStayOnTop(stAlways);
}

}  // namespace

void ShowStandardExceptionBox(std::string_view text, std::string_view title) {
  platform::MessageBox(text, title, platform::MB_OK | platform::MB_ICONHAND);
}

TMainForm::TMainForm(DependentWindows* windows, QWidget* parent)
    : QMainWindow(parent),
      AlreadyRunningMsg(this),
      ExitMsg(this),
      SaveMsg(this),
      OpenErrorMsg(this),
      ExecuteErrorMsg(this),
      LinkErrorMsg(this),
      InputFieldsMsg(this),
      TooLongMsg(this),
      Dictionary(std::make_unique<engine::TDictionaryList>()),
      own_windows_(windows == nullptr ? MakeProgramDependentWindows() : nullptr),
      windows_(windows == nullptr ? *own_windows_ : *windows),
      link_([this](const std::string& path) { LinkLibraryFailed(path); }) {
  dictionary_pointer_ = Dictionary.get();
  own_window_ = std::make_unique<platform::OwnWindow>(*this);
  link_context_ = MakeLinkMessageContext(*this);

  setWindowTitle(QStringFromAnsi(kBaseCaption));
  application_title_ = std::string(kBaseCaption);
  // Stays on top; the title bar offers the system menu and maximising only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  topmost_ = true;

  CreateControls();
  CreateMenus();
  CreateMessageComponents();
  ConnectHandlers();
}

TMainForm::~TMainForm() {
  if (platform::ActivateAppWindow() == Handle()) {
    platform::SetActivateAppWindow(platform::kNoWindow);
  }
  Timer1.stop();
  // FormDestroy: the hooks once more (each step is safe to repeat).
  ShutdownHooks();
}

void TMainForm::CreateMessageComponents() {
  SetUpMessage(AlreadyRunningMsg, "Quillmark (or another version of it) is already running!",
               mtInformation, {mbOK}, mbInformation);
  AlreadyRunningMsg.SetPosition(poScreenCenter);
  SetUpMessage(ExitMsg, "The Quillmark application is about to close.", mtInformation,
               {mbOK, mbCancel}, mbInformation);
  SetUpMessage(SaveMsg,
               "The dictionary '%s' has been modified.\\nDo you wish to save changes to disk?",
               mtConfirmation, {mbYes, mbNo, mbCancel}, mbQuestion);
  SetUpMessage(OpenErrorMsg, "%s could not be opened\\nor is not a recognized dictionary file.",
               mtError, {mbOK}, mbCriticalStop);
  OpenErrorMsg.SetPosition(poScreenCenter);
  SetUpMessage(ExecuteErrorMsg, "Quillmark could not launch\\n\"%s\"", mtError, {mbOK},
               mbCriticalStop);
  SetUpMessage(LinkErrorMsg, kLinkErrorFormat, mtWarning, {mbOK}, mbExclamation);
  SetUpMessage(DamagedFileMsg,
               "%s could not be read to its end.\\nOnly %d entries were read; the rest of the "
               "file is damaged.\\nIt will not be saved over unless you agree.",
               mtWarning, {mbOK}, mbExclamation);
  SetUpMessage(SaveOverDamagedMsg,
               "%s could not be read to its end (%d entries were read).\\nSaving writes "
               "these entries over it; the damaged file is kept as %s.\\nDo you wish to save "
               "anyway?",
               mtConfirmation, {mbYes, mbNo, mbCancel}, mbQuestion);
  SetUpMessage(InputFieldsMsg,
               "This entry has input fields, which this version of Quillmark cannot fill in "
               "yet.\\nNothing was typed.",
               mtWarning, {mbOK}, mbExclamation);
  SetUpMessage(TooLongMsg,
               "The text is %d characters long, more than Quillmark can type at one "
               "time.\\nOK types its first %d characters, up to a whole line or key; Cancel "
               "types nothing.",
               mtWarning, {mbOK, mbCancel}, mbExclamation);
  SetUpMessage(KeywordExistsMsg, "The keyword \"%s\" is already in use.", mtError, {mbOK},
               mbCriticalStop);
  SetUpMessage(ShortCutExistsMsg,
               "The shortcut \"%s\" is already assigned to %s.\\nPlease specify another "
               "shortcut.",
               mtError, {mbOK}, mbCriticalStop);
  SetUpMessage(RemoveMsg, "The entry with the keyword \"%s\" will be deleted.\\nAre you sure?",
               mtConfirmation, {mbYes, mbNo}, mbQuestion);
  RemoveMsg.SetDefaultButton(mbNo);
  SetUpMessage(TextNotFoundMsg,
               "The search text was not found.\\nDo you want to restart the search\\nfrom the "
               "beginning of the dictionary?",
               mtConfirmation, {mbYes, mbNo, mbCancel}, mbQuestion);
  TextNotFoundMsg.SetCaption("Not Found");
  SetUpMessage(PasteErrorMsg,
               "The entry on the clipboard is damaged or incomplete.\\nNothing was pasted.",
               mtError, {mbOK}, mbCriticalStop);
  CreateEntryCommands();
}

bool TMainForm::Create() {
  CreateWnd();
  Started = false;
  if (AlreadyRunning) return true;
  try {
    LoadSettings();
  } catch (const platform::EAbort&) {
    return false;
  } catch (const std::exception& error) {
    // Nothing is saved: the settings were not loaded.
    ShowStandardExceptionBox(error.what(), application_title_);
    return false;
  }
  FormCreate();
  return true;
}

void TMainForm::CreateWnd() {
  try {
    ThunksLoaded = hook_.InitWin32Thunks();
  } catch (const std::exception&) {
    ThunksLoaded = false;
  }
  // Answers -1 when the library failed to load (it has said so) or another copy holds it.
  if (hook_.LoadHookLibrary(Handle()) != 0) {
    AlreadyRunning = true;
    return;
  }
  hook_.HookInstallKeyboardFilter(true);
  FilterInstalled = true;
  // Quiet while the program's own windows are active.
  hook_.HookSetFSMState(hook_library::FSM_QUIET);
}

void TMainForm::FormCreate() {
  Started = true;
  try {
    OpenFirstDictionary();
  } catch (...) {
    // The opening has shown what went wrong; the program runs without a dictionary.
  }
  Guarded([this] { FillGrid(-1); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            Guarded([this, state] {
              if (state == Qt::ApplicationActive) {
                early_deactivation_ = false;
                ApplicationActivate();
              } else if (deactivate_handler_on_ && !std::exchange(early_deactivation_, false)) {
                ApplicationDeactivate();
              }
            });
          });
  deactivate_handler_on_ = true;
  // The desktop may tell of another program's activation before Qt does.
  platform::SetActivateAppWindow(Handle());
}

void TMainForm::OpenFirstDictionary() {
  if (!HistoryList.empty()) {
    OpenDictionaryPage(HistoryList.front());
  } else if (TabSet1->Count() > 0) {
    if (TabSet1->TabIndex() != 0) TabSet1->SetTabIndex(0);
  } else {
    OpenDictionaryPage({});
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  Guarded([this] { FormShow(); });
}

void TMainForm::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  Guarded([this] { FormHide(); });
}

void TMainForm::FormShow() {
  SetTopmost(*this, true);
  if (first_show_done_) return;
  first_show_done_ = true;
  // The program's own input thread, to which a target's thread is attached.
  OwnThreadId = ThunksLoaded ? hook_.GetWindowThreadProcessId32(Handle()) : 0;
  if (AlreadyRunning) {
    AlreadyRunningMsg.Execute();
    platform::PostMessage(Handle(), WM_CLOSE, 0, 0);
    return;
  }
  // A program that starts takes the focus; the hook listens once the user goes elsewhere.
  activateWindow();
  if (RunMinimized && !RunMinimizedDone) {
    // The window hides itself as if Hide had been clicked, after this show.
    engine::ClickWindow(HideBtnWindow());
    RunMinimizedDone = true;
  }
}

void TMainForm::FormHide() {
  // The Text To Type dialog and the input-field form come with the input fields; nothing of
  // theirs is shown yet.
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool can_close = false;
  Guarded([this, &can_close] { can_close = FormCloseQuery(); });
  if (!can_close) {
    event->ignore();
    return;
  }
  // FormClose.
  ShutdownHooks();
  event->accept();
  emit FormClosed();
}

bool TMainForm::FormCloseQuery() {
  try {
    SaveSettings();
  } catch (const std::exception& error) {
    // Shown, and closing goes on.
    ApplicationException(error);
  }
  bool can_close = true;
  try {
    SaveIfModified();
    if (WindowsEnding) {
      RestoreApplication();
    } else if (!NoConfirmExit && !AlreadyRunning) {
      can_close = ExitMsg.Execute() == mrOk;
    }
  } catch (const platform::EAbort&) {
    can_close = false;
  } catch (const std::exception& error) {
    can_close = false;
    ApplicationException(error);
  }
  if (can_close) {
    deactivate_handler_on_ = false;
    link_.Unload();
  }
  return can_close;
}

bool TMainForm::WMQueryEndSession() {
  WindowsEnding = true;
  bool can_close = false;
  try {
    can_close = FormCloseQuery();
  } catch (...) {
    can_close = false;
  }
  WindowsEnding = false;
  return can_close;
}

void TMainForm::ShutdownHooks() {
  // Each step on its own: a failing one does not keep the next from running.
  const auto step = [](const std::function<void()>& action) {
    try {
      action();
    } catch (...) {
    }
  };
  step([this] { AttachTargetThread(platform::kNoWindow); });
  step([this] {
    if (ThunksLoaded) {
      hook_.DoneWin32Thunks();
      ThunksLoaded = false;
    }
  });
  step([this] { link_.Unload(); });
  step([this] {
    if (FilterInstalled) hook_.HookInstallKeyboardFilter(false);
    FilterInstalled = false;
  });
  step([this] { hook_.UnloadHookLibrary(Handle()); });
}

void TMainForm::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const platform::EAbort&) {
    // A refused or cancelled operation shows nothing.
  } catch (const std::exception& error) {
    try {
      ApplicationException(error);
    } catch (...) {
    }
  } catch (...) {
  }
}

void TMainForm::ApplicationException(const std::exception& error) {
  if (dynamic_cast<const platform::EAbort*>(&error) != nullptr) return;
  if (!Started) {
    ShowStandardExceptionBox(error.what(), application_title_);
    return;
  }
  // Topmost windows step back, and the main window is out of the way, while the box is up.
  const bool was_topmost = topmost_;
  if (was_topmost) SetTopmost(*this, false);
  const bool shown = isVisible() && !isMinimized();
  if (shown) hide();
  try {
    ShowStandardExceptionBox(error.what(), application_title_);
  } catch (...) {
  }
  if (shown) show();
  if (was_topmost) SetTopmost(*this, true);
}

void TMainForm::ShowError(const std::string& text) {
  ApplicationException(platform::Exception(text));
}

bool TMainForm::Launch(const std::string& file, const std::string& parameters) {
  return windows_.Launch(file, parameters);
}

}  // namespace app
