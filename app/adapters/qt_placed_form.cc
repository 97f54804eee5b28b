#include "app/adapters/qt_placed_form.h"

namespace app {

QtPlacedForm::QtPlacedForm(QWidget& form, std::optional<bool> sizeable)
    : form_(&form), sizeable_(sizeable) {}

// QWidget::pos of a window is its frame's position, and move() places the frame there; its
// size is the client area's, and resize() sets that. The frame's own size is known only once
// the window manager has framed the window, after the first show, so a size that counted it
// would not be the size restored before the show.
int QtPlacedForm::Top() const { return form_ ? form_->y() : 0; }

int QtPlacedForm::Left() const { return form_ ? form_->x() : 0; }

int QtPlacedForm::Width() const { return form_ ? form_->width() : 0; }

int QtPlacedForm::Height() const { return form_ ? form_->height() : 0; }

void QtPlacedForm::SetTop(int top) {
  if (form_) form_->move(form_->x(), top);
}

void QtPlacedForm::SetLeft(int left) {
  if (form_) form_->move(left, form_->y());
}

void QtPlacedForm::SetWidth(int width) {
  if (form_) form_->resize(width, form_->height());
}

void QtPlacedForm::SetHeight(int height) {
  if (form_) form_->resize(form_->width(), height);
}

bool QtPlacedForm::IsSizeable() const {
  if (sizeable_) return *sizeable_;
  if (!form_) return false;
  return form_->minimumSize() != form_->maximumSize() &&
         !form_->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace app
