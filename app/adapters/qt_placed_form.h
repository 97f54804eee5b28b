// A Qt window as the engine's PlacedForm, whose position and size the INI file keeps. Left and
// top are the position of the window's frame, width and height the size of its client area:
// the rectangle saved is the one restored, with a window manager's frame or without one.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "engine/utilities.h"

namespace app {

class QtPlacedForm : public engine::PlacedForm {
 public:
  // sizeable: whether the size is kept; by default, unless the window has a fixed size.
  explicit QtPlacedForm(QWidget& form, std::optional<bool> sizeable = std::nullopt);

  int Top() const override;
  int Left() const override;
  int Width() const override;
  int Height() const override;
  void SetTop(int top) override;
  void SetLeft(int left) override;
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  bool IsSizeable() const override;

 private:
  QPointer<QWidget> form_;
  std::optional<bool> sizeable_;
};

}  // namespace app
