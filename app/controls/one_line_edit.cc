#include "app/controls/one_line_edit.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace app {

void KeepToOneLine(QLineEdit& edit) {
  QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& text) {
    const qsizetype line_break = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (line_break < 0) return;
    // The field held no break before this edit, so the break lies in what was just put in,
    // which ends at the caret: what follows the break up to there is dropped.
    const int caret = edit.cursorPosition();
    const qsizetype end = caret > line_break ? caret : text.size();
    QString kept = text;
    kept.remove(line_break, end - line_break);
    edit.setText(kept);
    edit.setCursorPosition(static_cast<int>(line_break));
  });
}

}  // namespace app
