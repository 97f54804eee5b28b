// Type It: the text of the entry shown, expanded, goes to the hook library for typing into the
// program that had the focus, as the text itself or as the paste keystroke with the text on
// the clipboard; the typing timer follows it until the hook library has done.
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/adapters/qt_text.h"
#include "app/controls/qt_edit_control.h"
#include "app/main_form/main_form.h"
#include "app/main_form/text_cut.h"
#include "engine/link_library_api.h"
#include "engine/tag_expansion.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/trace_steps.h"

namespace app {
namespace {

constexpr platform::UINT kDefaultBeep = 0xFFFF;

// A prefix or suffix of one byte (its NUL) or none is empty.
bool IsEmptyText(const platform::TMemoryStream& stream) { return stream.Length() <= 1; }

// The stream's text up to its first zero byte.
std::string TextBeforeNul(const platform::TMemoryStream& stream) {
  const std::string bytes = stream.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

// The tags of a prefix or suffix expanded; the stream itself is left as it is.
std::string ExpandedText(const platform::TMemoryStream& stream) {
  platform::TMemoryStream copy(stream.Bytes());
  engine::ExpandTags(copy);
  return TextBeforeNul(copy);
}

// What a transfer hands to the hook library: the expanded text, and the output around it (the
// prefix, the text itself or the paste keystroke, the suffix).
struct Transfer {
  std::string text;
  std::string output;
  bool pasted = false;
};

Transfer AssembleTransfer(const platform::EditControl& memo, const platform::TMemoryStream& prefix,
                          const platform::TMemoryStream& suffix, bool use_clipboard,
                          const std::string& paste_escape) {
  platform::TMemoryStream text;
  engine::ControlTextToStream(memo, text);
  engine::ExpandTags(text);
  Transfer transfer;
  transfer.text = TextBeforeNul(text);
  // A text that presses keys can only be typed.
  const bool clip = use_clipboard && !engine::HasKeyCodes(text);
  if (!IsEmptyText(prefix)) transfer.output += ExpandedText(prefix);
  if (!transfer.text.empty()) {
    transfer.pasted = clip;
    transfer.output += clip ? paste_escape : transfer.text;
  }
  if (!IsEmptyText(suffix)) transfer.output += ExpandedText(suffix);
  return transfer;
}

constexpr std::size_t kHookTextSize = hook_library::kTextSize;

}  // namespace

void TMainForm::TypeItBtnClick() {
  if (!TypeItBtn->isEnabled()) return;
  std::string text = Memo1Control().Text();
  if (link_.HasCallback(engine::LinkCallback::kOnTransferText)) {
    const std::int16_t answer =
        link_.OnTransferText(Handle(), AnsiFromQString(KeywordEdit->text()), text);
    if (answer == engine::kUseClipboardText) {
      PasteClipboardIntoMemo();
      text = Memo1Control().Text();
    }
  }
  const bool has_input_fields = platform::AnsiUpperCase(text).find("{@INPUT") != std::string::npos;
  if (InputFieldMode) {
    // The hot key or a shortcut while the program's own input fields are open: the text goes
    // into the field being filled in.
    // A link library's replacement is in the memo now: the clipboard is the user's again.
    GiveBackUsersClipboard();
    if (windows_.TypeIntoInputField(*this, has_input_fields)) {
      SetInputFieldMode(true);
      link_.OnTransferDone();
    }
    return;
  }
  if (has_input_fields) {
    if (!windows_.HasTextToTypeDialog()) {
      // Without the fill-in forms the tags would be typed as they stand.
      InputFieldsMsg.Execute();
      EndTransferUntyped();
      return;
    }
    // The fill-in forms run first; the dialog starts the typing when its text is final. The
    // clipboard is the user's again meanwhile.
    GiveBackUsersClipboard();
    if (windows_.ShowTextToTypeDialog(*this)) {
      RestoreApplication();
      SetInputFieldMode(true);
    }
    return;
  }
  if (!ConfirmTextCut()) {
    EndTransferUntyped();
    return;
  }
  StartTyping();
}

bool TMainForm::ConfirmTextCut() {
  std::size_t whole = memo_text_cut_ ? memo_whole_length_ : 0;
  std::size_t typed = memo_text_cut_ ? static_cast<std::size_t>(Memo1Control().TextLength()) : 0;
  if (TargetWindow != platform::kNoWindow) {
    const Transfer transfer =
        AssembleTransfer(Memo1Control(), PrefixStream, SuffixStream, UseClipboard, PasteEscape);
    if (transfer.output.size() > kHookTextSize) {
      whole = std::max(whole, transfer.output.size());
      typed = FittingLengthOfExpandedText(transfer.output, kHookTextSize);
    }
  }
  if (whole == 0) return true;
  return TooLongMsg.ExecuteFmt(
             {static_cast<std::int64_t>(whole), static_cast<std::int64_t>(typed)}) == mrOk;
}

void TMainForm::EndTransferUntyped() {
  // As after a transfer: the prefix and suffix are used up, the focus goes back.
  PrefixStream.Clear();
  SuffixStream.Clear();
  GiveBackUsersClipboard();
  HideBtnClick();
}

void TMainForm::StartTyping() {
  platform::TraceStep("typing timer started");
  typing_trigger_ = trigger_count_;
  TypingState = 0;
  Timer1.start();
  Timer1Timer();
}

void TMainForm::Timer1Timer() {
  // A tick that was already queued when the timer stopped.
  if (!Timer1.isActive()) return;
  Timer1.stop();
  switch (TypingState) {
    case 0:
      TypingState = 2;
      Timer1.start();
      try {
        TransferText(Memo1Control());
      } catch (...) {
        // The text never reached the hook library: the focus goes back all the same, and
        // the timer ends the typing state as after any transfer.
        if (IsIconic()) {
          ReturnToTarget();
        } else {
          MinimizeApplication();
        }
        throw;
      }
      if (IsIconic()) {
        ReturnToTarget();
      } else {
        // Minimising returns the focus to the target (ApplicationMinimize).
        MinimizeApplication();
      }
      platform::TraceStep("typing timer: focus returned");
      break;
    case 2: {
      const std::int16_t state = hook_.HookGetFSMState();
      if (state != hook_library::FSM_TYPING && state != hook_library::FSM_ENDTYPING) {
        TypingState = 3;
      }
      // QM32DLL starts typing here once the target has the focus.
      hook_.HookWaitingForInsertDone();
      Timer1.start();
      break;
    }
    case 3: {
      // Typing started again, or the hook library has typed the text since the last look
      // (QM32DLL types it whole between two ticks): back to waiting until it has drained, so
      // that the end is told after the last key and the key state is left to the library.
      const std::int16_t state = hook_.HookGetFSMState();
      if (state == hook_library::FSM_TYPING || state == hook_library::FSM_ENDTYPING) {
        TypingState = 2;
      } else {
        platform::TraceStep("typing timer: typing done");
        link_.OnTransferDone();
        SetTopmost(*this, false);
        if (BeepAfterInsert) platform::MessageBeep(kDefaultBeep);
        TypingState = 4;
      }
      Timer1.start();
      break;
    }
    default:
      // A trigger that came since this text was handed over has set the key state its road
      // needs (the keyword box keeps the hook quiet): it is not this text's to change.
      if (trigger_count_ == typing_trigger_) hook_.HookSetFSMState(hook_library::FSM_LISTEN);
      TypingState = 4;
      break;
  }
}

void TMainForm::TransferText(platform::EditControl& memo) {
  // Every transfer uses the prefix and suffix up, whether it types anything or not; the
  // user's clipboard, kept while a link library's replacement was on it, is back unless that
  // replacement is pasted.
  struct UseUp {
    TMainForm& form;
    ~UseUp() {
      form.PrefixStream.Clear();
      form.SuffixStream.Clear();
      form.GiveBackUsersClipboard();
    }
  } use_up{*this};
  if (TargetWindow == platform::kNoWindow) return;
  const auto beep_empty = [this] {
    if (BeepOnEmptyText) platform::MessageBeep(platform::MB_ICONEXCLAMATION);
  };
  if (memo.TextLength() == 0 && IsEmptyText(PrefixStream) && IsEmptyText(SuffixStream)) {
    beep_empty();
    return;
  }
  Transfer transfer = AssembleTransfer(memo, PrefixStream, SuffixStream, UseClipboard, PasteEscape);
  if (transfer.output.empty()) {
    beep_empty();
    return;
  }
  // The clipboard carries the text only when it is pasted.
  if (transfer.pasted) {
    PutTextForPaste(transfer.text);
    ClipboardCharCount += static_cast<std::int32_t>(transfer.text.size());
  } else {
    // Typed by keys, a replacement is not needed on the clipboard: the user's is back before
    // the typing begins.
    GiveBackUsersClipboard();
  }
  // Cut, if the user agreed, where the hook library's buffer would cut it, at a whole line
  // or key.
  transfer.output.resize(FittingLengthOfExpandedText(transfer.output, kHookTextSize));
  platform::TraceStep("text handed to the hook library");
  hook_.HookDisplayText(transfer.output, IsApplicationActive() ? TargetWindow : platform::kNoWindow,
                        hook_library::FSM_LISTEN, TypingDelay);
}

void TMainForm::PutTextForPaste(const std::string& text) {
  platform::Clipboard& clipboard = platform::TheClipboard();
  // What the user had on the clipboard comes back once the target has taken the paste: kept
  // now, or before a link library put this text there.
  std::unique_ptr<platform::ClipboardContents> users =
      users_clipboard_ ? std::move(users_clipboard_) : clipboard.Keep();
  platform::TMemoryStream stream(text + std::string(1, '\0'));
  engine::StreamToClipboardText(stream);
  clipboard.GiveBackAfterPaste(std::move(users));
  platform::TraceStep("text on the clipboard");
}

void TMainForm::GiveBackUsersClipboard() {
  if (!users_clipboard_) return;
  std::unique_ptr<platform::ClipboardContents> users = std::move(users_clipboard_);
  try {
    platform::TheClipboard().GiveBack(std::move(users));
  } catch (...) {
    // The transfer ends all the same; the clipboard keeps what is on it.
  }
}

void TMainForm::SetClipboardCommand(engine::KeyCode code) {
  PasteKeyCode = code != 0 ? code : engine::ParseKeyName("Shift+Ins");
  PasteEscape = engine::EncodeKeyCode(PasteKeyCode);
}

void TMainForm::ReturnToTarget() {
  if (!InputFieldMode) {
    if (TargetWindow != platform::kNoWindow) {
      hook_.SetForegroundWindow32(TargetWindow32);
      platform::SetFocus(TargetWindow);
    }
    TargetWindow = platform::kNoWindow;
  }
  TypeItBtn->setEnabled(false);
  keyword_auto_select_ = true;
  if (hook_.HookGetFSMState() == hook_library::FSM_QUIET) {
    hook_.HookSetFSMState(hook_library::FSM_LISTEN);
  }
  // Also puts back the application's title that RemainIconized replaced.
  UpdateCaption();
}

void TMainForm::AttachTargetThread(platform::HWND window) {
  if (OwnThreadId == 0) return;
  const std::uint32_t thread =
      window != platform::kNoWindow ? hook_.GetWindowThreadProcessId32(window) : 0;
  if (thread == AttachedThreadId) return;
  if (AttachedThreadId != 0) hook_.AttachThreadInput32(OwnThreadId, AttachedThreadId, false);
  AttachedThreadId = thread;
  if (thread != 0) hook_.AttachThreadInput32(OwnThreadId, thread, true);
}

}  // namespace app
