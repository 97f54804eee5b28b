// What the auto-replace engine needs of the hint window: its three labels, whether it shows,
// and placing it. The Qt window implements it; tests use a recorder of their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace linklib {

class HintView {
 public:
  virtual ~HintView() = default;
  virtual void SetKeywordText(const std::string& text) = 0;
  virtual void SetPreviewText(const std::string& text) = 0;
  virtual const std::string& PreviewText() const = 0;
  virtual void SetDictionaryText(const std::string& text) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // Lays the window out for the options and shows it, without taking the focus, below the
  // focus window (or at its own place with AutoReplaceAlwaysShow, or when focus_window is 0).
  virtual void Show(platform::HWND focus_window, std::uint8_t options) = 0;
};

}  // namespace linklib
