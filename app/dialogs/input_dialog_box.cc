#include "app/dialogs/input_dialog_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "app/adapters/qt_screen.h"

namespace app {

TInputDialogBox::TInputDialogBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      label1_(new QLabel(this)),
      edit1_(new QLineEdit(this)),
      ok_btn_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)),
      cancel_btn_(
          new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this)) {
  setWindowTitle("Input");
  // The form's font is a bold sans serif in the window text colour; the application's font,
  // bold, stands in for it.
  QFont bold = QApplication::font();
  bold.setBold(true);
  setFont(bold);

  label1_->setObjectName("Label1");
  label1_->setTextFormat(Qt::PlainText);
  label1_->setWordWrap(true);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label1_->setGeometry(10, 12, 251, 11);
  edit1_->setObjectName("Edit1");
  edit1_->setGeometry(8, 32, 257, 20);
  ok_btn_->setObjectName("OKBtn");
  ok_btn_->setGeometry(56, 60, 77, 27);
  ok_btn_->setDefault(true);
  cancel_btn_->setObjectName("CancelBtn");
  cancel_btn_->setGeometry(140, 60, 77, 27);
  connect(ok_btn_, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(cancel_btn_, &QPushButton::clicked, this, [this] { done(mrCancel); });

  setFixedSize(kClientWidth, kClientHeight);
  edit1_->setFocus();
}

void TInputDialogBox::reject() { done(mrCancel); }

std::unique_ptr<TInputDialogBox> CreateInputBox(const QString& caption, const QString& prompt,
                                                const QString& text) {
  auto box = std::make_unique<TInputDialogBox>();
  box->setWindowTitle(caption);
  QLabel* label = box->Label1();
  label->setText(prompt);
  // The label wraps within its width and grows downwards; an empty prompt keeps one line.
  const int line_height = QFontMetrics(label->font()).height();
  label->resize(label->width(), std::max(line_height, label->heightForWidth(label->width())));
  box->Edit1()->setText(text);

  QLineEdit* edit = box->Edit1();
  edit->move(edit->x(), label->y() + label->height() + 7);
  QPushButton* ok = box->OKBtn();
  ok->move(ok->x(), edit->y() + edit->height() + 8);
  box->CancelBtn()->move(box->CancelBtn()->x(), ok->y());
  box->setFixedSize(box->width(), ok->y() + ok->height() + 8);

  CenterOnScreen(*box);
  return box;
}

}  // namespace app
