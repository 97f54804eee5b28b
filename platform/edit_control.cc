#include "platform/edit_control.h"

#include <algorithm>

namespace platform {

void MemoryEditControl::SetText(std::string_view text) {
  text_ = text;
  sel_start_ = 0;
  sel_length_ = 0;
}

void MemoryEditControl::SetSelection(int start, int length) {
  const int size = static_cast<int>(text_.size());
  sel_start_ = std::clamp(start, 0, size);
  sel_length_ = std::clamp(length, 0, size - sel_start_);
}

void MemoryEditControl::ReplaceSelection(std::string_view text) {
  text_.replace(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_), text);
  sel_start_ += static_cast<int>(text.size());
  sel_length_ = 0;
}

}  // namespace platform
