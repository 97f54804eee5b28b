// The keys and events of the main window's controls: the window previews every key before its
// controls (file shortcuts, Enter for Type It, Esc for Hide), the keyword box has navigation
// keys of its own, and the controls' events are bound to the window's handlers.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QToolButton>

#include "app/adapters/qt_key_codes.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/help_viewer.h"
#include "app/main_form/main_form.h"
#include "app/main_form/text_cut.h"

namespace app {

void TMainForm::ConnectHandlers() {
  // The window previews the keys of each of its controls before the control sees them.
  for (QObject* control : std::initializer_list<QObject*>{KeywordEdit, Memo1, TypeItBtn, HideBtn,
                                                          AutoReplaceChk, Image1, Grid, TabSet1}) {
    control->installEventFilter(this);
  }
  Timer1.setInterval(1);
  connect(&Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
  connect(TypeItBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { TypeItBtnClick(); }); });
  connect(HideBtn, &QPushButton::clicked, this, [this] { Guarded([this] { HideBtnClick(); }); });
  connect(AutoReplaceChk, &QCheckBox::clicked, this,
          [this] { Guarded([this] { AutoReplaceChkClick(); }); });
  connect(Image1, &QToolButton::clicked, this,
          [this] { Guarded([this] { AddFile1Click(Image1); }); });
  connect(KeywordEdit, &QLineEdit::textChanged, this,
          [this] { Guarded([this] { KeywordEditChange(KeywordEdit); }); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (cutting_memo_) return;
    memo_text_cut_ = false;
    // The Text To Type holds at most 32000 characters; a longer text is cut at a whole line
    // or tag, and Type It says so.
    const int length = Memo1Control().TextLength();
    if (length <= kMaxTextToTypeLength) return;
    const std::string text = Memo1Control().Text();
    cutting_memo_ = true;
    try {
      Memo1Control().SetText(text.substr(0, FittingLengthOfTaggedText(text, kMaxTextToTypeLength)));
    } catch (...) {
      cutting_memo_ = false;
      throw;
    }
    cutting_memo_ = false;
    memo_text_cut_ = true;
    memo_whole_length_ = static_cast<std::size_t>(length);
  });
  Grid->SetOnSelectCell([this](int row) { Guarded([this, row] { GridSelectCell(row); }); });
  Grid->SetOnDblClick([this] { Guarded([this] { TypeItBtnClick(); }); });
  Grid->SetOnMouseUp([this] { Guarded([this] { GridMouseUp(); }); });
  TabSet1->SetOnChange([this](int index) {
    bool allowed = false;
    Guarded([this, index, &allowed] { allowed = TabSet1Change(index); });
    return allowed;
  });
  TabSet1->SetOnClick([this] { Guarded([this] { TabSet1Click(); }); });
#ifndef QT_NO_SESSIONMANAGER
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!WMQueryEndSession()) manager.cancel();
  });
#endif
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr) last_active_form_ = now->window();
  });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn &&
      type != QEvent::MouseButtonPress) {
    return QMainWindow::eventFilter(watched, event);
  }
  if (watched == KeywordEdit && type == QEvent::FocusIn) {
    if (keyword_auto_select_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
      KeywordEdit->selectAll();
    }
    return false;
  }
  if ((watched == AutoReplaceLbl || watched == AutoReplaceALbl) &&
      type == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Guarded([this] { AutoReplaceLblClick(); });
    return true;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
    return QMainWindow::eventFilter(watched, event);
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (type == QEvent::KeyRelease) return IsIconic();  // key ups do nothing while iconic
  bool taken = false;
  Guarded([&] { taken = FormKeyDown(key); });
  if (taken) return true;
  if (widget == KeywordEdit) {
    Guarded([&] { taken = KeywordEditKeyDown(key.key(), key.modifiers()); });
  }
  return taken;
}

bool TMainForm::FormKeyDown(const QKeyEvent& event) {
  // While the window is iconic its keys do nothing; the characters typed still reach the
  // keyword box of a window kept iconic.
  if (IsIconic()) {
    // The default and cancel buttons still answer Enter and Esc, and Backspace is a
    // character the box takes.
    if (event.modifiers() == Qt::NoModifier) {
      switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          TypeItBtnClick();
          return true;
        case Qt::Key_Escape:
          HideBtnClick();
          return true;
        case Qt::Key_Backspace:
          return false;
        default:
          break;
      }
    }
    const QString text = event.text();
    return text.isEmpty() || !text.front().isPrint();
  }
  bool launched = false;
  if (RunFileShortcut(KeyCodeOfEvent(event), launched)) {
    if (launched) MinimizeApplication();
    return true;
  }
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (modifiers != Qt::NoModifier) return false;
      // The focused button, else the default one: Type It.
      if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
          button != nullptr && button->window() == this) {
        button->click();
      } else {
        TypeItBtnClick();
      }
      return true;
    }
    case Qt::Key_Escape:
      if (modifiers != Qt::NoModifier) return false;
      HideBtnClick();
      return true;
    case Qt::Key_F1:
      if (modifiers != Qt::NoModifier) return false;
      ShowHelp(kHelpMainWindow);
      return true;
    default:
      return false;
  }
}

}  // namespace app
