// The rules of the message and input dialogs that do not depend on one box: line separators,
// the owner form, placement, stay-on-top and the sounds.
#include <QWidget>
#include <array>

#include "app/dialogs/dialog_sound.h"
#include "app/dialogs/msg_dlg.h"
#include "engine/utilities.h"
#include "platform/desktop.h"

namespace app {
namespace {

// ModalResultOf uses the button's value as an index here, so the entries must stay in the order of
// the TMsgDlgBtn values. A new button needs its result at the matching place, not just at the end.
constexpr std::array<TModalResult, kMsgDlgBtnCount> kButtonResults = {
    mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNone};

struct BeepEntry {
  TMsgDlgBeepType beep;
  platform::UINT message_beep;
};

constexpr std::array<BeepEntry, 6> kMessageBeeps = {{
    {mbStandard, 0},
    {mbCriticalStop, platform::MB_ICONHAND},
    {mbQuestion, platform::MB_ICONQUESTION},
    {mbExclamation, platform::MB_ICONEXCLAMATION},
    {mbAsterisk, platform::MB_ICONASTERISK},
    {mbInformation, platform::MB_ICONASTERISK},
}};

// Centres a box of size extent over the owner's span, then keeps it on the screen.
int CenterOver(int owner_start, int owner_extent, int extent, int screen_extent) {
  // An owner at 100 that is 400 wide and a box of 200 give 100 + 200 - 100 = 200. On a screen of
  // 1920, the same owner at 1800 gives 1900, which the last test pulls back to 1720.
  int start = owner_start + owner_extent / 2 - extent / 2;
  if (start < 0) start = 0;
  if (start > screen_extent - extent) start = screen_extent - extent;
  return start;
}

// The value -1 stands for a coordinate that was not set. Each axis is decided alone, so a dialog
// can have a fixed left and an open top.
std::optional<int> DesignedCoordinate(int value) {
  return value == -1 ? std::nullopt : std::optional<int>(value);
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button) {
  return button < kButtonResults.size() ? kButtonResults[button] : mrNone;
}

std::string ExpandLineSeparators(std::string_view text, std::string_view separator) {
  // Blanks are dropped from the separator only; those in the text stay. With the separator " ; "
  // the text "a;b" becomes a, CR LF, b. A separator of nothing but blanks must skip the loop: an
  // empty pattern matches everywhere and from would never advance.
  const std::string trimmed = engine::TrimBlanks(separator);
  std::string result;
  if (trimmed.empty()) {
    result = text;
  } else {
    std::size_t from = 0;
    for (std::size_t found = text.find(trimmed); found != std::string_view::npos;
         found = text.find(trimmed, from)) {
      result.append(text.substr(from, found - from));
      result += "\r\n";
      from = found + trimmed.size();
    }
    result.append(text.substr(from));
  }
  if (result.size() > engine::kMaxStringLength) result.resize(engine::kMaxStringLength);
  return result;
}

QWidget* FindOwnerForm(const QObject* owner) {
  // The search starts with the owner itself, so a widget passed in answers with its own window.
  for (const QObject* object = owner; object != nullptr; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<const QWidget*>(object)->window();
  }
  return nullptr;
}

DialogPlacement ComputeDialogPlacement(TMsgDlgPosition position, int position_left,
                                       int position_top, std::optional<QRect> shown_owner,
                                       QSize box, QSize screen) {
  if (position == poDesigned) {
    return {DesignedCoordinate(position_left), DesignedCoordinate(position_top)};
  }
  if (position == poParentCenter && shown_owner) {
    return {CenterOver(shown_owner->left(), shown_owner->width(), box.width(), screen.width()),
            CenterOver(shown_owner->top(), shown_owner->height(), box.height(), screen.height())};
  }
  return {};
}

std::optional<QRect> ShownOwnerFrame(const QWidget* owner_form) {
  if (owner_form == nullptr || !owner_form->isVisible() || owner_form->isMinimized()) {
    return std::nullopt;
  }
  return owner_form->frameGeometry();
}

bool DialogStaysOnTop(TMsgDlgStayOnTop stay_on_top, const QWidget* owner_form) {
  return stay_on_top == stAlways ||
         (owner_form != nullptr && owner_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void PlayDialogBeep(TMsgDlgBeepType beep, const std::string& wave_file) {
  if (beep == mbWaveFile) {
    if (!wave_file.empty()) sndPlaySound(wave_file.c_str(), SND_ASYNC | SND_NODEFAULT);
    return;
  }
  // No entry holds mbNone, so that value ends the loop without a sound.
  for (const BeepEntry& entry : kMessageBeeps) {
    if (entry.beep == beep) platform::MessageBeep(entry.message_beep);
  }
}

void StopDialogSound(TMsgDlgBeepType beep) {
  if (beep != mbNone) sndPlaySound(nullptr, 0);
}

}  // namespace app
