#include "app/dialogs/message_form.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/adapters/qt_screen.h"

namespace app {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 8;
constexpr int kIconSize = 32;

std::optional<QStyle::StandardPixmap> IconPixmap(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kWarning:
      return QStyle::SP_MessageBoxWarning;
    case MessageIcon::kError:
      return QStyle::SP_MessageBoxCritical;
    case MessageIcon::kInformation:
      return QStyle::SP_MessageBoxInformation;
    case MessageIcon::kQuestion:
      return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::kNone:
      break;
  }
  return std::nullopt;
}

// The text wraps within half the screen's width, as the standard message form does.
int TextWrapWidth() { return std::max(200, ScreenSize().width() / 2); }

}  // namespace

MessageForm::MessageForm(MessageIcon icon, const QString& text,
                         const std::vector<MessageFormButton>& buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      icon_(icon) {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  top->setSpacing(kMargin);
  top->setSizeConstraint(QLayout::SetFixedSize);

  auto* content = new QHBoxLayout;
  content->setSpacing(kMargin);
  if (const auto pixmap = IconPixmap(icon)) {
    auto* icon_label = new QLabel(this);
    icon_label->setObjectName("Image");
    icon_label->setPixmap(style()->standardIcon(*pixmap, nullptr, this).pixmap(kIconSize));
    icon_label->setAlignment(Qt::AlignTop);
    content->addWidget(icon_label, 0, Qt::AlignTop);
  }
  text_label_ = new QLabel(this);
  text_label_->setObjectName("Message");
  text_label_->setTextFormat(Qt::PlainText);  // never rich text: the text may come from a file
  text_label_->setWordWrap(true);
  text_label_->setText(text);
  const QRect text_rect = QFontMetrics(text_label_->font())
                              .boundingRect(QRect(0, 0, TextWrapWidth(), 0x7FFF),
                                            Qt::TextWordWrap | Qt::TextExpandTabs, text);
  text_label_->setFixedSize(text_rect.width() + 1, std::max(text_rect.height(), kIconSize / 2));
  content->addWidget(text_label_, 1, Qt::AlignTop);
  top->addLayout(content);

  auto* row = new QHBoxLayout;
  row->setSpacing(kButtonSpacing);
  row->addStretch();
  for (const MessageFormButton& entry : buttons) {
    auto* button = new QPushButton(entry.caption, this);
    button->setAutoDefault(true);  // the focused button is the one Enter presses
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    const TModalResult result = entry.modal_result;
    connect(button, &QPushButton::clicked, this, [this, result] {
      if (result != mrNone) done(result);
    });
    row->addWidget(button);
    buttons_.push_back(button);
    results_.push_back(result);
  }
  row->addStretch();
  top->addLayout(row);

  if (!buttons_.empty()) buttons_.front()->setFocus();
  adjustSize();
}

QString MessageForm::text() const { return text_label_->text(); }

QPushButton* MessageForm::ButtonWithResult(TModalResult result) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (results_[i] == result) return buttons_[i];
  }
  return nullptr;
}

void MessageForm::SetCloseResult(std::optional<TModalResult> result) {
  close_result_ = result;
  setWindowFlag(Qt::WindowCloseButtonHint, result.has_value());
}

void MessageForm::reject() {
  // Reached by the window's close button (Escape is handled in keyPressEvent).
  if (close_result_) done(*close_result_);
}

void MessageForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (escape_button_ != nullptr) escape_button_->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace app
