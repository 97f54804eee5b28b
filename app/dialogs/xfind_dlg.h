// The Find dialog bound to an edit control: Find Next searches the dialog's text in that
// control by itself, selects the match, and reports the outcome by events and, unless
// NotFoundMsg is empty, a message. Modeless; ExecuteOnTop keeps it above topmost windows.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

#include "engine/memo_search.h"
#include "platform/edit_control.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

class TXFindDialog : public QDialog {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TXFindDialog& sender)>;

  static constexpr std::string_view kDefaultNotFoundMsg = "Search string \"%s\" not found";

  explicit TXFindDialog(QWidget* owner = nullptr);

  // The find dialog's own state: the text and the options frDown, frMatchCase, frWholeWord
  // (other option bits are kept as given).
  std::string FindText() const;
  void SetFindText(std::string_view text);
  engine::FindOptions Options() const;
  void SetOptions(engine::FindOptions options);
  // Fired for every Find Next, before the search.
  void SetOnFind(TNotifyEvent handler) { on_find_ = std::move(handler); }

  // The control searched; it must outlive the binding (set nullptr before it goes).
  platform::EditControl* MemoControl() const { return memo_control_; }
  void SetMemoControl(platform::EditControl* control) { memo_control_ = control; }
  void SetOnWordFound(TNotifyEvent handler) { on_word_found_ = std::move(handler); }
  void SetOnWordNotFound(TNotifyEvent handler) { on_word_not_found_ = std::move(handler); }
  // "%s" stands for the searched text; empty: no message.
  const std::string& NotFoundMsg() const { return not_found_msg_; }
  void SetNotFoundMsg(std::string_view message);

  // Searches from the control's selection and selects the match.
  static bool FindNext(platform::EditControl& edit, std::string_view text,
                       engine::FindOptions options);

  // Shows the dialog (modeless) or brings it to the front; answers true.
  bool Execute();
  bool ExecuteOnTop();

  QLineEdit* FindEdit() const { return find_edit_; }
  QCheckBox* WholeWordBox() const { return whole_word_box_; }
  QCheckBox* MatchCaseBox() const { return match_case_box_; }
  QRadioButton* UpButton() const { return up_button_; }
  QRadioButton* DownButton() const { return down_button_; }
  QPushButton* FindNextButton() const { return find_next_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 private:
  // What Find Next does.
  void Find();
  void ShowMessage(const std::string& text, unsigned type);

  QLineEdit* find_edit_;
  QCheckBox* whole_word_box_;
  QCheckBox* match_case_box_;
  QRadioButton* up_button_;
  QRadioButton* down_button_;
  QPushButton* find_next_button_;
  QPushButton* cancel_button_;
  engine::FindOptions other_options_ = 0;
  platform::EditControl* memo_control_ = nullptr;
  std::string not_found_msg_{kDefaultNotFoundMsg};
  TNotifyEvent on_find_;
  TNotifyEvent on_word_found_;
  TNotifyEvent on_word_not_found_;
};

}  // namespace app
