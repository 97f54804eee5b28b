// The spell-check dialog: for each word of an edit control's text that the spelling kit does
// not know, it shows the word, selects it in the control, and lets the user ignore it once or
// everywhere, add it to the user's dictionary, or change it (typed, or one of the kit's
// suggestions).
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/dialogs/modal_result.h"
#include "app/dialogs/msg_dlg.h"
#include "app/spelling/spell_kit.h"
#include "platform/edit_control.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app {

// The kit's dictionaries: the main one by its bare name, the user's beside the program.
constexpr std::string_view kMainSpellDictionary = "QUILLMRK.DCT";
constexpr std::string_view kUserSpellDictionary = "ADDWORDS.DCT";

class TSpellCheckDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 343;
  static constexpr int kClientHeight = 167;

  TSpellCheckDlg(platform::EditControl& edit, QWidget* parent = nullptr);
  ~TSpellCheckDlg() override;

  // The whole check over a copy of the edit's text; false when the user cancelled. A kit error
  // is shown and ends the check by the silent abort.
  bool RunCheck();
  TModalResult LastModalResult() const { return last_modal_result_; }
  // The message of a kit answer (nothing for 0).
  void ShowSpellError(int code);

  void IgnoreBtnClick();
  void IgnoreAllBtnClick();
  void AddBtnClick();
  void ChangeBtnClick();
  void SuggestBtnClick();

  QLabel* Label1 = nullptr;
  QLabel* BadWordLbl = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* ChangeToEdit = nullptr;
  QLabel* SuggestionLbl = nullptr;
  QListWidget* SuggestionsLst = nullptr;
  QPushButton* IgnoreBtn = nullptr;
  QPushButton* IgnoreAllBtn = nullptr;
  QPushButton* ChangeBtn = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* SuggestBtn = nullptr;

  TMessageDialog CustomDictTooLargeMsg;
  TMessageDialog CustomDictErrorMsg;
  TMessageDialog MainDictErrorMsg;
  TMessageDialog ErrorMsg;
  TMessageDialog SpellChkCompleteMsg;

 protected:
  void reject() override;

 private:
  // Presents the word of one pass; false when the kit failed.
  bool FormShow();
  void Fail();
  void SetChangeDefault(bool change);
  void SuggestionsLstClick();
  void EndPass(TModalResult result);

  platform::EditControl& edit_;
  std::unique_ptr<spelling::SpellKit> kit_;
  int last_code_ = 0;
  int start_offset_ = 0;
  TModalResult last_modal_result_ = mrNone;
};

// Checks the spelling of the edit's text; true unless the user cancelled. With
// show_completion, a check that ends without Cancel says so.
bool SpellCheck(platform::EditControl* edit, bool show_completion, QWidget* parent = nullptr);

}  // namespace app
