// The window in which the user answers one input field of a text to type: a free-form memo,
// a pick list or a date, one page each, with Next, Back, Restart, Preview and Cancel. The
// form is made for the first field of a run, stays on the screen from field to field and is
// freed when the run ends; each question waits in a loop over the program's messages, so
// that the rest of the program keeps working meanwhile.
#pragma once

#include <QFont>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/msg_dlg.h"
#include "app/input_fields/hidden_tags.h"
#include "app/input_fields/input_list.h"
#include "platform/ini_file.h"
#include "platform/streams.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace app {

class TDateEdit;
class TPickList;

// What the form needs of the program around it.
class InputFieldFormHost {
 public:
  virtual ~InputFieldFormHost() = default;
  virtual void SetInputFieldMode(bool on) = 0;
  // The main window's Type It button, held off while a date or a pick list is asked.
  virtual void SetTypeItEnabled(bool enabled) = 0;
  // The hook's key state: 1 listening for the hot key, 3 quiet.
  virtual void SetHookState(int state) = 0;
  virtual QFont EditorFont() const = 0;
  // The Text To Type dialog's list of hidden tags, which serves the free-form memo.
  virtual HiddenTagList& HiddenTags() = 0;
  // The program's settings file (section "InputFieldFrm").
  virtual std::unique_ptr<platform::TIniFile> OpenIni() = 0;
  // Whether the program is terminating: a waiting question then ends with code 0.
  virtual bool Terminating() const = 0;
};

class TInputFieldForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageFreeForm = 0;
  static constexpr int kPagePickList = 1;
  static constexpr int kPageDate = 2;

  explicit TInputFieldForm(InputFieldFormHost& host);
  ~TInputFieldForm() override;

  // The form of the run in progress, or nullptr.
  static TInputFieldForm* Instance();

  std::uint8_t AskFreeFormField(const std::string& caption, const std::string& prompt,
                                platform::TMemoryStream& answer, int field_number);
  std::uint8_t AskPickListField(const std::string& caption, const std::string& prompt,
                                std::string_view tag_text, platform::TMemoryStream& answer,
                                int field_number);
  std::uint8_t AskDateField(const std::string& caption, const std::string& prompt,
                            platform::TMemoryStream& answer, int field_number);

  int FieldNumber() const { return field_number_; }
  std::uint8_t ResultCode() const { return result_code_; }
  // The help topic of the page being asked, which the Help button shows.
  int HelpContext() const { return help_context_; }

  QLabel* TitleLbl = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Memo1UndoBtn = nullptr;
  QPushButton* Memo1CutBtn = nullptr;
  QPushButton* Memo1CopyBtn = nullptr;
  QPushButton* Memo1PasteBtn = nullptr;
  QPushButton* Memo1SelectAllBtn = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QSpinBox* ColumnsEdit = nullptr;
  TPickList* PickList1 = nullptr;
  QLabel* PickListStatusPnl = nullptr;
  QPushButton* PickListSelectAllBtn = nullptr;
  QPushButton* PickListClearBtn = nullptr;
  TDateEdit* DateEdit = nullptr;
  QToolButton* CalendarBtn = nullptr;
  QRadioButton* LongDateOpt = nullptr;
  QRadioButton* ShortDateOpt = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* BackBtn = nullptr;
  QPushButton* RestartBtn = nullptr;
  QPushButton* PreviewBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  TMessageDialog AbortMsg;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Prepare(int field_number, const std::string& caption, const std::string& prompt);
  std::uint8_t Wait(bool hold_type_it);
  void ShowFocused(QWidget& control);
  void UpdateMemoButtons();
  void UpdatePickListStatus();
  void UpdateDateStyleCaptions();
  void CancelBtnClick();
  void SearchEditChange();
  bool SearchEditKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void FollowHookState();

  InputFieldFormHost& host_;
  std::uint8_t result_code_ = 0;
  int field_number_ = 0;
  int help_context_ = 0;
  std::vector<std::string> typed_texts_;
  QPoint LastMousePoint;
};

// The sequencer's questions, asked in the one form of the run.
class InputFieldForms : public InputFieldAsker {
 public:
  using PreviewHandler = std::function<void(platform::EditControl&, int, int)>;
  InputFieldForms(InputFieldFormHost& host, PreviewHandler preview)
      : host_(host), preview_(std::move(preview)) {}
  ~InputFieldForms() override;

  std::uint8_t AskFreeFormField(const std::string& caption, const std::string& prompt,
                                platform::TMemoryStream& answer, int field_number) override;
  std::uint8_t AskPickListField(const std::string& caption, const std::string& prompt,
                                std::string_view tag_text, platform::TMemoryStream& answer,
                                int field_number) override;
  std::uint8_t AskDateField(const std::string& caption, const std::string& prompt,
                            platform::TMemoryStream& answer, int field_number) override;
  void ShowPreview(platform::EditControl& edit, int caret, int field_number) override;
  void FreeInputFieldForm() override;

 private:
  TInputFieldForm& Form();

  InputFieldFormHost& host_;
  PreviewHandler preview_;
  std::unique_ptr<TInputFieldForm> form_;
};

}  // namespace app
