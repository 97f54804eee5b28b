// A one-line edit field never holds a line break: of a text pasted or dropped into it only the
// first line is taken, as the platform's one-line edit control does. A break kept there would
// end the field's text early wherever it is read line by line.
#pragma once

class QLineEdit;

namespace app {

void KeepToOneLine(QLineEdit& edit);

}  // namespace app
