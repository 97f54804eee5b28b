// A panel of the main window: a plain area with a background colour of its own that tells its
// owner of every size change, so that the owner lays out the controls on it.
#pragma once

#include <QFrame>
#include <functional>

#include "app/adapters/vcl_color.h"

namespace app {

class TPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  void SetOnResize(std::function<void()> handler) { on_resize_ = std::move(handler); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TColor color_ = -16;  // the button face
  std::function<void()> on_resize_;
};

}  // namespace app
