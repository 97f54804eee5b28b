#include "app/adapters/qt_placed_form.h"

namespace app {

QtPlacedForm::QtPlacedForm(QWidget& form, std::optional<bool> sizeable)
    : form_(&form), sizeable_(sizeable) {}

// QWidget::pos of a window is its frame's position; its size is the client area's.
int QtPlacedForm::Top() const { return form_ ? form_->y() : 0; }

int QtPlacedForm::Left() const { return form_ ? form_->x() : 0; }

int QtPlacedForm::Width() const { return form_ ? form_->frameGeometry().width() : 0; }

int QtPlacedForm::Height() const { return form_ ? form_->frameGeometry().height() : 0; }

void QtPlacedForm::SetTop(int top) {
  if (form_) form_->move(form_->x(), top);
}

void QtPlacedForm::SetLeft(int left) {
  if (form_) form_->move(left, form_->y());
}

void QtPlacedForm::SetWidth(int width) {
  if (!form_) return;
  const int frame = form_->frameGeometry().width() - form_->width();
  form_->resize(width - frame, form_->height());
}

void QtPlacedForm::SetHeight(int height) {
  if (!form_) return;
  const int frame = form_->frameGeometry().height() - form_->height();
  form_->resize(form_->width(), height - frame);
}

bool QtPlacedForm::IsSizeable() const {
  if (sizeable_) return *sizeable_;
  if (!form_) return false;
  return form_->minimumSize() != form_->maximumSize() &&
         !form_->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace app
