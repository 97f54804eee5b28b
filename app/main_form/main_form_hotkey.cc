// The hot-key road: the messages of the keyboard hook library and the main window's own posted
// messages. Key reports are sent from inside another program's key handling: their handlers
// answer at once and show no window; whatever shows a window runs from the trigger's posted
// release.
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/adapters/qt_text.h"
#include "app/controls/widget_window.h"
#include "app/main_form/main_form.h"
#include "engine/link_library_api.h"
#include "engine/main_window_messages.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/keyboard_layout.h"
#include "platform/trace_steps.h"

namespace app {
namespace {

constexpr platform::UINT WM_CLOSE = 0x0010;
constexpr platform::UINT kDefaultBeep = 0xFFFF;

}  // namespace

platform::LRESULT TMainForm::HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                           platform::LPARAM lparam) {
  const auto code = static_cast<engine::KeyCode>(wparam & 0xFFFF);
  // Nothing escapes into the desktop's message functions.
  try {
    if (const std::optional<platform::LRESULT> answer =
            HandleLinkLibraryMessage(*link_context_, message, wparam, lparam)) {
      return *answer;
    }
    switch (message) {
      case engine::UM_HOOKKEY:
        return UMHookKey(wparam, lparam);
      case engine::UM_STARTPLAYBACK:
        UMStartPlayback();
        return 0;
      case engine::UM_JAMMEDKEYDOWN:
        return UMJammedKeyDown(code);
      case engine::UM_JAMMEDKEYUP:
        UMJammedKeyUp(code);
        return 0;
      case engine::UM_MOUSECLICKED:
        UMMouseClicked(static_cast<platform::UINT>(wparam));
        return 0;
      case engine::UM_RETYPEKEY:
        UMRetypeKey(wparam);
        return 0;
      case engine::UM_RUNFILESHORTCUT:
        Guarded([this, code] { UMRunFileShortcut(code); });
        return 0;
      case engine::UM_INSERTJAMMEDKEY:
        Guarded([this, code] { UMInsertJammedKey(code); });
        return 0;
      case engine::UM_TYPEIT:
        Guarded([this] { TypeItBtnClick(); });
        return 0;
      case engine::UM_STARTTYPING:
        Guarded([this] { StartTyping(); });
        return 0;
      case platform::WM_ACTIVATEAPP:
        // Another program has the focus while Qt still thinks ours active.
        if (wparam == 0 && deactivate_handler_on_ && !early_deactivation_ &&
            QGuiApplication::applicationState() == Qt::ApplicationActive) {
          early_deactivation_ = true;
          Guarded([this] { ApplicationDeactivate(); });
        }
        return 0;
      case WM_CLOSE:
        close();
        return 0;
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}

int TMainForm::IndexOfKeyList(engine::KeyCode code) const {
  const std::string text = std::to_string(code);
  for (std::size_t i = 0; i < KeyList.size(); ++i) {
    if (KeyList[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

bool TMainForm::IsMainWindowHandle(platform::HWND window) const {
  if (window == platform::kNoWindow) return false;
  if (window == Handle()) return true;
  // On a real desktop the focus names the window the toolkit made for the main window.
  return testAttribute(Qt::WA_WState_Created) && window == static_cast<platform::HWND>(winId());
}

platform::LRESULT TMainForm::UMHookKey(platform::WPARAM wparam, platform::LPARAM lparam) {
  const auto code = static_cast<engine::KeyCode>(wparam & 0xFFFF);
  const unsigned kind = engine::HookKeyKind(lparam);
  try {
    return HandleHookKey(code, kind, lparam);
  } catch (...) {
    // The key passes to the program it was meant for, and the keyboard is never left
    // swallowed: a trigger that failed half-way puts the hook back to listening.
    if (kind == engine::kHookKeyTriggerReleased) {
      try {
        const std::int16_t state = hook_.HookGetFSMState();
        if (state == hook_library::FSM_HOTKEYUP || state == hook_library::FSM_HOTKEYDOWN) {
          hook_.HookSetFSMState(hook_library::FSM_LISTEN);
        }
      } catch (...) {
      }
    }
    return 0;
  }
}

platform::LRESULT TMainForm::HandleHookKey(engine::KeyCode code, unsigned kind,
                                           platform::LPARAM lparam) {
  // 1. The link library first.
  std::int16_t link_answer = 0;
  if (kind == engine::kHookKeyDown) {
    link_answer = link_.OnKeyDown(code);
  } else if (kind == engine::kHookKeyUp) {
    link_.OnKeyUp(code);
  } else {
    // A key the link library took may end in a replacement handed over on the clipboard:
    // what the user had there is kept first, to come back after the paste.
    std::unique_ptr<platform::ClipboardContents> users;
    if (link_.HasCallback(engine::LinkCallback::kOnHotKeyUp) && IndexOfKeyList(code) < 0 &&
        FindFileShortcut(code) == nullptr) {
      users = platform::TheClipboard().Keep();
    }
    link_answer = link_.OnHotKeyUp(Handle(), code);
    users_clipboard_ = link_answer == engine::kHotKeyUpTypeClipboard ? std::move(users) : nullptr;
  }
  // 2. Which of the program's keys it is.
  bool file_shortcut = false;
  int key_index = -1;
  engine::TDictionaryItem* entry = nullptr;
  if (link_answer == 0) {
    file_shortcut = FindFileShortcut(code) != nullptr;
    if (!file_shortcut) {
      key_index = IndexOfKeyList(code);
      if (key_index < 0) {
        if (hook_.HookGetFSMState() == hook_library::FSM_HOTKEYUP) {
          hook_.HookSetFSMState(hook_library::FSM_LISTEN);
        }
        return 0;
      }
      if (key_index > 0) entry = KeyListEntry(key_index);
    }
  }
  // 3. A key down or up of the program's: swallowed (a key down is a new trigger).
  if (kind == engine::kHookKeyDown) ++trigger_count_;
  if (kind != engine::kHookKeyTriggerReleased) return 1;
  TriggerReleased(code, link_answer, file_shortcut, entry, key_index,
                  engine::TriggerReleaseWindow(lparam));
  return 0;
}

void TMainForm::TriggerReleased(engine::KeyCode code, std::int16_t link_answer, bool file_shortcut,
                                engine::TDictionaryItem* entry, int key_index,
                                platform::HWND calling_window) {
  const auto listen_again = [this] {
    if (hook_.HookGetFSMState() == hook_library::FSM_HOTKEYUP) {
      hook_.HookSetFSMState(hook_library::FSM_LISTEN);
    }
  };
  // 4. The link library has done all there is to do; 5. the trigger was the main window's own.
  if (link_answer == engine::kHotKeyUpHandledByLibrary || IsMainWindowHandle(calling_window)) {
    GiveBackUsersClipboard();
    listen_again();
    return;
  }
  // 6. The program that had the focus is where the text will go.
  if (!InputFieldMode) {
    TargetWindow = calling_window;
    TargetWindow32 = hook_.GetForegroundWindow32();
    AttachTargetThread(TargetWindow32);
  }
  // 7.
  if (BeepOnHotKey) platform::MessageBeep(kDefaultBeep);
  TypeItBtn->setEnabled(true);
  // 8. The keyword box, unless the text is typed at once.
  const bool entry_shortcut = link_answer == 0 && key_index > 0;
  if (link_answer != engine::kHotKeyUpTypeClipboard && !entry_shortcut) ShowKeywordBox();
  // 9.
  const engine::KeyCode jammed = hook_.HookGetJammedKey();
  // 10. The key's action.
  bool typed = false;
  if (link_answer == engine::kHotKeyUpTypeClipboard) {
    PasteClipboardIntoMemo();
    TypeItBtnClick();
    typed = true;
  } else if (link_answer == engine::kHotKeyUpPasteIntoKeywordBox) {
    platform::PostMessage(KeywordEditWindow(), WM_PASTE, 0, 0);
  } else if (link_answer == 0 && file_shortcut) {
    platform::PostMessage(Handle(), engine::UM_RUNFILESHORTCUT, code, 0);
  } else if (entry_shortcut && entry != nullptr) {
    // The window is not shown for it.
    KeywordEdit->setText(QStringFromAnsi(entry->Keyword()));
    ShowEntryOfKeyword();
    TypeItBtnClick();
    typed = true;
  }
  // 11. A key pressed while the trigger was held starts the keyword.
  if (!typed && jammed != 0) {
    platform::PostMessage(Handle(), engine::UM_INSERTJAMMEDKEY, jammed, 0);
    hook_.HookSetJammedKey(0);
  }
}

void TMainForm::ShowKeywordBox() {
  if (RemainIconized && !InputFieldMode) {
    // The window stays iconic; what is typed next shows in its icon's title.
    keyword_auto_select_ = false;
    FocusWindow(*KeywordEdit, KeywordEditWindow());
    KeywordEdit->selectAll();
    SetApplicationTitle(AnsiFromQString(KeywordEdit->text()));
    LockMainControls(true);
  } else {
    RestoreApplication();
    FocusWindow(*KeywordEdit, KeywordEditWindow());
    KeywordEdit->selectAll();
    show();
    raise();
    activateWindow();
  }
  IncrementalSearch();
  SetTopmost(*this, true);
  hook_.HookSetFSMState(hook_library::FSM_QUIET);
}

void TMainForm::UMStartPlayback() {
  platform::TraceStep("target focused: typing starts");
  hook_.HookInstallPlayBackFunc();
}

platform::LRESULT TMainForm::UMJammedKeyDown(engine::KeyCode code) {
  return link_.OnJammedKeyDown(code);
}

void TMainForm::UMJammedKeyUp(engine::KeyCode code) { link_.OnJammedKeyUp(code); }

void TMainForm::UMMouseClicked(platform::UINT mouse_message) {
  link_.OnMouseClicked(mouse_message);
}

void TMainForm::UMRetypeKey(platform::WPARAM wparam) {
  const auto vk = static_cast<std::uint8_t>(wparam & 0xFF);
  // Without the thunk the key pressed while the text was typed is lost.
  if (vk == 0 || !ThunksLoaded) return;
  const auto scan =
      static_cast<std::uint8_t>(platform::MapVirtualKey(vk, platform::MAPVK_VK_TO_VSC) & 0xFF);
  hook_.KeybdEvent32(vk, scan, 0, 0);
  hook_.KeybdEvent32(vk, scan, platform::KEYEVENTF_KEYUP, 0);
}

void TMainForm::UMInsertJammedKey(engine::KeyCode code) {
  if (code == 0) return;
  const platform::UINT character =
      platform::MapVirtualKey(code & 0xFF, platform::MAPVK_VK_TO_CHAR) & 0xFF;
  if (character < 32 || character > 126) {
    platform::MessageBeep(platform::MB_ICONEXCLAMATION);
    return;
  }
  // Into the keyword box at its caret, as a paste would put it; the user's clipboard is not
  // touched for it.
  KeywordEdit->insert(QStringFromAnsi(std::string(1, static_cast<char>(character))));
}

}  // namespace app
