#include "app/controls/qt_edit_control.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "app/adapters/qt_text.h"

namespace app {
namespace {

bool IsQtLineEnd(QChar unit) {
  return unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator || unit == u'\n';
}

// The document's characters, one per position; the raw text keeps non-breaking spaces,
// which the plain text would turn into blanks.
QString DocumentText(const QPlainTextEdit& edit) { return edit.document()->toRawText(); }

std::string AnsiFromDocumentText(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) + 16);
  for (QChar unit : text) {
    if (IsQtLineEnd(unit)) {
      out += "\r\n";
    } else {
      out += AnsiFromQChar(unit);
    }
  }
  return out;
}

// CR LF, a lone CR and a lone LF each become one '\n'.
QString DocumentTextFromAnsi(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(u'\n');
    } else {
      out.append(QCharFromAnsi(text[i]));
    }
  }
  return out;
}

// The system offset of a document position: each line end before it counts twice.
int OffsetOfPosition(const QString& text, int position) {
  const int end = std::min(position, static_cast<int>(text.size()));
  int offset = 0;
  for (int i = 0; i < end; ++i) offset += IsQtLineEnd(text[i]) ? 2 : 1;
  return offset;
}

// The document position of a system offset; inside a line end, the line end's position.
int PositionOfOffset(const QString& text, int offset) {
  int consumed = 0;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const int width = IsQtLineEnd(text[i]) ? 2 : 1;
    if (consumed + width > offset) return i;
    consumed += width;
  }
  return static_cast<int>(text.size());
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// ---- QtEditControl ----

QtEditControl::QtEditControl(QPlainTextEdit& edit) : edit_(&edit) {}

std::string QtEditControl::Text() const {
  return edit_ ? AnsiFromDocumentText(DocumentText(*edit_)) : std::string();
}

void QtEditControl::SetText(std::string_view text) {
  if (edit_) edit_->setPlainText(DocumentTextFromAnsi(text));
}

int QtEditControl::TextLength() const {
  if (!edit_) return 0;
  const QString text = DocumentText(*edit_);
  return OffsetOfPosition(text, static_cast<int>(text.size()));
}

int QtEditControl::SelStart() const {
  if (!edit_) return 0;
  return OffsetOfPosition(DocumentText(*edit_), edit_->textCursor().selectionStart());
}

int QtEditControl::SelLength() const {
  if (!edit_) return 0;
  const QString text = DocumentText(*edit_);
  const QTextCursor cursor = edit_->textCursor();
  return OffsetOfPosition(text, cursor.selectionEnd()) -
         OffsetOfPosition(text, cursor.selectionStart());
}

void QtEditControl::SetSelection(int start, int length) {
  if (!edit_) return;
  const QString text = DocumentText(*edit_);
  const int size = OffsetOfPosition(text, static_cast<int>(text.size()));
  const int first = Clamp(start, 0, size);
  const int last = first + Clamp(length, 0, size - first);
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(PositionOfOffset(text, first));
  cursor.setPosition(PositionOfOffset(text, last), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
}

void QtEditControl::ReplaceSelection(std::string_view text) {
  if (!edit_) return;
  QTextCursor cursor = edit_->textCursor();
  cursor.insertText(DocumentTextFromAnsi(text));
  edit_->setTextCursor(cursor);
}

void QtEditControl::ClearUndo() {
  if (edit_) edit_->document()->clearUndoRedoStacks();
}

// ---- QtLineEditControl ----

QtLineEditControl::QtLineEditControl(QLineEdit& edit) : edit_(&edit) {}

std::string QtLineEditControl::Text() const {
  return edit_ ? AnsiFromQString(edit_->text()) : std::string();
}

void QtLineEditControl::SetText(std::string_view text) {
  if (edit_) edit_->setText(QStringFromAnsi(text));
}

int QtLineEditControl::TextLength() const {
  return edit_ ? static_cast<int>(edit_->text().size()) : 0;
}

int QtLineEditControl::SelStart() const {
  if (!edit_) return 0;
  return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int QtLineEditControl::SelLength() const {
  return edit_ && edit_->hasSelectedText() ? edit_->selectionLength() : 0;
}

void QtLineEditControl::SetSelection(int start, int length) {
  if (!edit_) return;
  const int size = TextLength();
  const int first = Clamp(start, 0, size);
  const int count = Clamp(length, 0, size - first);
  if (count == 0) {
    edit_->setCursorPosition(first);
  } else {
    edit_->setSelection(first, count);
  }
}

void QtLineEditControl::ReplaceSelection(std::string_view text) {
  if (edit_) edit_->insert(QStringFromAnsi(text));
}

void QtLineEditControl::ClearUndo() {
  // A line edit keeps its undo history only while its text is not set from outside; putting
  // its own text back clears it and keeps the selection.
  if (!edit_) return;
  const int start = SelStart();
  const int length = SelLength();
  edit_->setText(edit_->text());
  SetSelection(start, length);
}

}  // namespace app
