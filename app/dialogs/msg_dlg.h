// The message and input dialog components: a window keeps one per confirmation, warning or
// prompt, with every aspect of the box in its properties, and calls Execute when the box is
// needed. They depend on no window of the program (the installer uses TMessageDialog too).
// Texts are Windows-1252, at most 255 characters; longer values are cut.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/adapters/screen_cursor.h"
#include "app/dialogs/format_text.h"
#include "app/dialogs/input_dialog_box.h"
#include "app/dialogs/message_form.h"
#include "app/dialogs/modal_result.h"

class QDialog;
class QWidget;

namespace app {

enum TMsgDlgPosition : std::uint8_t { poScreenCenter = 0, poParentCenter = 1, poDesigned = 2 };

enum TMsgDlgBeepType : std::uint8_t {
  mbNone = 0,
  mbStandard = 1,
  mbCriticalStop = 2,
  mbQuestion = 3,
  mbExclamation = 4,
  mbAsterisk = 5,
  mbInformation = 6,
  mbWaveFile = 7,
};

// stAuto follows the owner form.
enum TMsgDlgStayOnTop : std::uint8_t { stAuto = 0, stAlways = 1 };

// mtCustom has no icon.
enum TMsgDlgType : std::uint8_t {
  mtWarning = 0,
  mtError = 1,
  mtInformation = 2,
  mtConfirmation = 3,
  mtCustom = 4,
};

enum TMsgDlgBtn : std::uint8_t {
  mbYes = 0,
  mbNo = 1,
  mbOK = 2,
  mbCancel = 3,
  mbAbort = 4,
  mbRetry = 5,
  mbIgnore = 6,
  mbAll = 7,
  mbHelp = 8,
};
constexpr int kMsgDlgBtnCount = 9;

// A set of buttons, bit n standing for the button of value n.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn button : buttons) mask_ = static_cast<std::uint16_t>(mask_ | Bit(button));
  }
  static constexpr TMsgDlgButtons FromMask(std::uint16_t mask) {
    TMsgDlgButtons set;
    set.mask_ = mask;
    return set;
  }
  constexpr std::uint16_t Mask() const { return mask_; }
  constexpr bool Contains(TMsgDlgBtn button) const { return (mask_ & Bit(button)) != 0; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  static constexpr std::uint16_t Bit(TMsgDlgBtn button) {
    return static_cast<std::uint16_t>(1u << button);
  }
  std::uint16_t mask_ = 0;
};

// The modal result of a button; mbHelp answers mrNone and does not close the box.
TModalResult ModalResultOf(TMsgDlgBtn button);

// Replaces each occurrence of the separator (trimmed of blanks and tabs; an empty one changes
// nothing) by CR LF, left to right; the result is cut at 255 characters.
std::string ExpandLineSeparators(std::string_view text, std::string_view separator);

// The first form in the owner's chain of owners (a nested widget stands for its window), or
// nullptr.
QWidget* FindOwnerForm(const QObject* owner);

// The box's left and top; a coordinate left empty stays where the box was created.
struct DialogPlacement {
  std::optional<int> left;
  std::optional<int> top;
  bool operator==(const DialogPlacement&) const = default;
};
// shown_owner: the owner form's frame when there is one that is visible and not minimised.
DialogPlacement ComputeDialogPlacement(TMsgDlgPosition position, int position_left,
                                       int position_top, std::optional<QRect> shown_owner,
                                       QSize box, QSize screen);
std::optional<QRect> ShownOwnerFrame(const QWidget* owner_form);
bool DialogStaysOnTop(TMsgDlgStayOnTop stay_on_top, const QWidget* owner_form);

// The sound when a box opens, and the stop of a wave sound when it has closed.
void PlayDialogBeep(TMsgDlgBeepType beep, const std::string& wave_file);
void StopDialogSound(TMsgDlgBeepType beep);

// What both components share: the owner, and how the box is placed, sounds and is announced.
class TDialogComponent {
 public:
  using TNotifyEvent = std::function<void(TDialogComponent& sender)>;

  explicit TDialogComponent(QObject* owner) : owner_(owner) {}
  virtual ~TDialogComponent() = default;

  QObject* Owner() const { return owner_; }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }
  TMsgDlgBeepType MsgBeep() const { return msg_beep_; }
  void SetMsgBeep(TMsgDlgBeepType beep) { msg_beep_ = beep; }
  TMsgDlgPosition Position() const { return position_; }
  void SetPosition(TMsgDlgPosition position) { position_ = position; }
  std::int16_t PositionLeft() const { return position_left_; }
  void SetPositionLeft(std::int16_t left) { position_left_ = left; }
  std::int16_t PositionTop() const { return position_top_; }
  void SetPositionTop(std::int16_t top) { position_top_ = top; }
  std::int32_t HelpContext() const { return help_context_; }
  void SetHelpContext(std::int32_t context) { help_context_ = context; }
  const std::string& LineSeparator() const { return line_separator_; }
  void SetLineSeparator(std::string_view separator);
  TMsgDlgStayOnTop StayOnTop() const { return stay_on_top_; }
  void SetStayOnTop(TMsgDlgStayOnTop stay_on_top) { stay_on_top_ = stay_on_top; }
  const std::string& WaveFile() const { return wave_file_; }
  void SetWaveFile(std::string_view file);
  // Called just before the box is shown, and after it has closed (also when it failed).
  void SetOnShow(TNotifyEvent handler) { on_show_ = std::move(handler); }
  void SetOnClose(TNotifyEvent handler) { on_close_ = std::move(handler); }

 protected:
  // Places the box and applies the stay-on-top rule.
  void PlaceBox(QWidget& box) const;
  // Plays the opening sound, announces the box, runs it modally and hands its result to
  // take_result, then stops the sound and announces the close, also when OnShow or the box
  // raised an exception.
  TModalResult RunBox(QDialog& box, const std::function<void(TModalResult)>& take_result);

 private:
  QPointer<QObject> owner_;
  TCursor cursor_ = crDefault;
  TMsgDlgBeepType msg_beep_ = mbNone;
  TMsgDlgPosition position_ = poParentCenter;
  std::int16_t position_left_ = -1;
  std::int16_t position_top_ = -1;
  std::int32_t help_context_ = 0;
  std::string line_separator_ = "\\n";
  TMsgDlgStayOnTop stay_on_top_ = stAuto;
  std::string wave_file_;
  TNotifyEvent on_show_;
  TNotifyEvent on_close_;
};

// A text with an icon and a row of buttons; answers the modal result of the button pressed.
class TMessageDialog : public TDialogComponent {
 public:
  explicit TMessageDialog(QObject* owner = nullptr) : TDialogComponent(owner) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  TMsgDlgType MsgType() const { return msg_type_; }
  // At run time the type does not change MsgBeep: each message states its own sound.
  void SetMsgType(TMsgDlgType type) { msg_type_ = type; }
  TMsgDlgButtons Buttons() const { return buttons_; }
  void SetButtons(TMsgDlgButtons buttons) { buttons_ = buttons; }
  TMsgDlgBtn DefaultButton() const { return default_button_; }
  void SetDefaultButton(TMsgDlgBtn button) { default_button_ = button; }
  // Empty: the type's title.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);

  TModalResult Execute();
  // Text formatted with the arguments (%s, %d), cut at 255 characters; Text is unchanged.
  TModalResult ExecuteFmt(std::initializer_list<FormatArg> args);

  // The box that Execute shows for a text, built and placed but not shown.
  std::unique_ptr<MessageForm> CreateBox(std::string_view text) const;

 private:
  TModalResult ShowText(std::string_view text);

  std::string text_;
  TMsgDlgType msg_type_ = mtCustom;
  TMsgDlgButtons buttons_{mbOK};
  TMsgDlgBtn default_button_ = mbOK;
  std::string caption_;
};

// Asks for one line of text in a TInputDialogBox.
class TInputDialog : public TDialogComponent {
 public:
  explicit TInputDialog(QObject* owner = nullptr) : TDialogComponent(owner) {}

  // Shown unchanged, also when empty.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  const std::string& Prompt() const { return prompt_; }
  void SetPrompt(std::string_view prompt);
  // The edit field's first content; after OK, its content.
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);

  // True when closed with OK; Text then holds the field's content.
  bool Execute();
  // The same with Prompt formatted with the arguments; Prompt is unchanged.
  bool ExecuteFmt(std::initializer_list<FormatArg> args);

  // The box that Execute shows for a prompt, built and placed but not shown.
  std::unique_ptr<TInputDialogBox> CreateBox(std::string_view prompt) const;

 private:
  bool ShowPrompt(std::string_view prompt);

  std::string caption_;
  std::string prompt_;
  std::string text_;
};

}  // namespace app
