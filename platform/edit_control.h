// A text box as the system's code sees it: Windows-1252 text in which a line end is CR LF,
// counted as two characters in the length, the selection and every offset.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class EditControl {
 public:
  virtual ~EditControl() = default;

  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual int TextLength() const { return static_cast<int>(Text().size()); }

  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  // Selects length characters from start (both clamped to the text); length 0 puts the
  // caret at start.
  virtual void SetSelection(int start, int length) = 0;
  // Replaces the selection by the text and puts the caret behind it.
  virtual void ReplaceSelection(std::string_view text) = 0;
  virtual void ClearUndo() {}

  // The class library's SelStart and SelLength setters: setting the start collapses the
  // selection there; setting the length keeps the start.
  void SetSelStart(int start) { SetSelection(start, 0); }
  void SetSelLength(int length) { SetSelection(SelStart(), length); }
};

// An edit control that only holds its text and selection: for code that works on a text
// without a window, and for tests.
class MemoryEditControl : public EditControl {
 public:
  MemoryEditControl() = default;
  explicit MemoryEditControl(std::string_view text) : text_(text) {}

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  int SelStart() const override { return sel_start_; }
  int SelLength() const override { return sel_length_; }
  void SetSelection(int start, int length) override;
  void ReplaceSelection(std::string_view text) override;

 private:
  std::string text_;
  int sel_start_ = 0;
  int sel_length_ = 0;
};

}  // namespace platform
