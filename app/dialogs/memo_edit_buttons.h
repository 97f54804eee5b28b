// The edit buttons below a text box of a dialog (Undo, Cut, Copy, Paste, Select All). Each acts
// on the box through the program's clipboard and gives the box the focus back; whether a button
// can be pressed follows the box's undo, its selection and the clipboard's text.
#pragma once

#include <QObject>

class QPlainTextEdit;
class QPushButton;

namespace app {

class QtEditControl;

class MemoEditButtons : public QObject {
  Q_OBJECT

 public:
  struct Buttons {
    QPushButton* undo = nullptr;
    QPushButton* cut = nullptr;
    QPushButton* copy = nullptr;
    QPushButton* paste = nullptr;
    QPushButton* select_all = nullptr;
  };

  // The buttons are connected to their actions on the box.
  MemoEditButtons(QPlainTextEdit& memo, QtEditControl& control, Buttons buttons);

  // Enables each button by what it could do now; a failure leaves them as they were.
  void Update();

  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();

 private:
  void AfterAction();

  QPlainTextEdit& memo_;
  QtEditControl& control_;
  Buttons buttons_;
};

}  // namespace app
