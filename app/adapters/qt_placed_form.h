// A Qt window as the engine's PlacedForm, whose position and size the INI file keeps. Left,
// top, width and height are the window's outer frame, as the system stores them.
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
