// The hint window: a small borderless window above all others that shows the word being
// typed and the preview of the entry it would be replaced by. It never takes the focus (the
// program the user types in keeps it) and its labels are plain text. Its place is kept in
// the library's INI file, section "HintWindow".
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <string>

#include "linklib/hint_view.h"

namespace linklib {

class HintWindow : public QFrame, public HintView {
 public:
  HintWindow();
  ~HintWindow() override;
  HintWindow(const HintWindow&) = delete;
  HintWindow& operator=(const HintWindow&) = delete;

  void SetKeywordText(const std::string& text) override;
  void SetPreviewText(const std::string& text) override;
  const std::string& PreviewText() const override { return preview_; }
  void SetDictionaryText(const std::string& text) override;
  void Hide() override;
  bool IsVisible() const override;
  void Show(platform::HWND focus_window, std::uint8_t options) override;

 protected:
  // Dragged by any point of it with the left button.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void RestorePlacement();
  void SavePlacement();

  QLabel* keyword_txt_;
  QLabel* desc1_txt_;
  QLabel* desc2_txt_;
  std::string preview_;
  QPoint drag_offset_;
};

}  // namespace linklib
