// The edit-control adapters: the system's Windows-1252 text with CR LF line ends, counted as
// two characters in every offset, over Qt's widgets that keep one character per line end.
#include "app/controls/qt_edit_control.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <string>

#include "engine/memo_search.h"

namespace app {
namespace {

class QtEditControlTest : public ::testing::Test {
 protected:
  // Selects in Qt's own positions, as the user's mouse would.
  void SelectInQt(int anchor, int position) {
    QTextCursor cursor = edit_.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit_.setTextCursor(cursor);
  }
  std::pair<int, int> Selection() const { return {control_.SelStart(), control_.SelLength()}; }

  QPlainTextEdit edit_;
  QtEditControl control_{edit_};
};

TEST_F(QtEditControlTest, LineEndsAreCrLfAndCountTwice) {
  control_.SetText("ab\r\ncd\r\n\r\nef");
  EXPECT_EQ(control_.Text(), "ab\r\ncd\r\n\r\nef");
  EXPECT_EQ(control_.TextLength(), 12);
  EXPECT_EQ(edit_.document()->blockCount(), 4);
  EXPECT_EQ(edit_.toPlainText(), "ab\ncd\n\nef");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
}

TEST_F(QtEditControlTest, ALoneCrOrLfBecomesALineEnd) {
  control_.SetText("a\nb\rc\r\n");
  EXPECT_EQ(control_.Text(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(control_.TextLength(), 9);
}

TEST_F(QtEditControlTest, OffsetsFromQtCountEachLineEndBefore) {
  control_.SetText("ab\r\ncd\r\nef");
  const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {8, 10}};
  for (const auto& [qt_position, offset] : cases) {
    SelectInQt(qt_position, qt_position);
    EXPECT_EQ(control_.SelStart(), offset) << qt_position;
    EXPECT_EQ(control_.SelLength(), 0);
  }
  SelectInQt(7, 1);  // a selection made backwards, from "f" to "b"
  EXPECT_EQ(Selection(), std::make_pair(1, 8));
}

TEST_F(QtEditControlTest, EverySelectionReadsBackAsTheTextBetweenItsOffsets) {
  const std::string text = "one\r\n\r\ntwo\r\nthree";
  control_.SetText(text);
  const int size = static_cast<int>(text.size());
  for (int start = 0; start <= size; ++start) {
    for (int length = 0; start + length <= size; ++length) {
      control_.SetSelection(start, length);
      const auto [sel_start, sel_length] = Selection();
      // An offset between CR and LF stands for the start of that line end.
      const auto inside_line_end = [&text](int offset) {
        return offset > 0 && offset < static_cast<int>(text.size()) && text[offset - 1] == '\r';
      };
      const int expected_start = inside_line_end(start) ? start - 1 : start;
      const int expected_end =
          inside_line_end(start + length) ? start + length - 1 : start + length;
      ASSERT_EQ(sel_start, expected_start) << start << "," << length;
      ASSERT_EQ(sel_start + sel_length, std::max(expected_start, expected_end))
          << start << "," << length;
    }
  }
}

TEST_F(QtEditControlTest, ASelectionSpanningLineEnds) {
  control_.SetText("ab\r\ncd\r\nef");
  control_.SetSelection(1, 8);
  EXPECT_EQ(Selection(), std::make_pair(1, 8));
  EXPECT_EQ(edit_.textCursor().selectedText(), QString("b\u2029cd\u2029e"));
}

TEST_F(QtEditControlTest, SelectionsAreClampedToTheText) {
  control_.SetText("ab\r\ncd");
  control_.SetSelection(-5, 4);
  EXPECT_EQ(Selection(), std::make_pair(0, 4));
  control_.SetSelection(100, 5);
  EXPECT_EQ(Selection(), std::make_pair(6, 0));
  control_.SetSelection(2, 100);
  EXPECT_EQ(Selection(), std::make_pair(2, 4));
  control_.SetSelection(1, -4);
  EXPECT_EQ(Selection(), std::make_pair(1, 0));
  control_.SetSelStart(4);
  EXPECT_EQ(Selection(), std::make_pair(4, 0));
  control_.SetSelLength(2);
  EXPECT_EQ(Selection(), std::make_pair(4, 2));
}

TEST_F(QtEditControlTest, ReplacingASelectionThatHoldsALineEnd) {
  control_.SetText("ab\r\ncd\r\nef");
  control_.SetSelection(1, 4);  // "b\r\nc"
  control_.ReplaceSelection("X");
  EXPECT_EQ(control_.Text(), "aXd\r\nef");
  EXPECT_EQ(Selection(), std::make_pair(2, 0)) << "the caret behind the new text";
  control_.ReplaceSelection("1\r\n2\r\n");
  EXPECT_EQ(control_.Text(), "aX1\r\n2\r\nd\r\nef");
  EXPECT_EQ(Selection(), std::make_pair(8, 0));
  control_.SetSelection(0, control_.TextLength());
  control_.ReplaceSelection("");
  EXPECT_EQ(control_.Text(), "");
  EXPECT_EQ(control_.TextLength(), 0);
}

TEST_F(QtEditControlTest, Windows1252CharactersOneByteEach) {
  const std::string text =
      "Gr\xFC\xDF"
      "e\xA0\x80 \x93quoted\x94\r\n\xE9t\xE9";
  control_.SetText(text);
  EXPECT_EQ(edit_.toPlainText(),
            QString::fromUtf8("Grüße\u00A0€ “quoted”\nété").replace(QChar(0x00A0), QChar(' ')));
  EXPECT_EQ(control_.Text(), text) << "the no-break space survives";
  EXPECT_EQ(control_.TextLength(), static_cast<int>(text.size()));
  control_.SetSelection(2, 3);
  EXPECT_EQ(edit_.textCursor().selectedText(), QString::fromUtf8("üße"));
  control_.SetSelection(18, 3);
  EXPECT_EQ(edit_.textCursor().selectedText(), QString::fromUtf8("été"));
}

TEST_F(QtEditControlTest, CharactersTheCodePageLacksKeepTheOffsets) {
  control_.SetText("ab");
  edit_.moveCursor(QTextCursor::End);
  edit_.insertPlainText(QString::fromUtf8("日😀\nz"));  // one BMP character, one pair
  const std::string text = control_.Text();
  EXPECT_EQ(text, "ab???\r\nz");
  EXPECT_EQ(control_.TextLength(), static_cast<int>(text.size()));
  EXPECT_EQ(control_.SelStart(), static_cast<int>(text.size()));
}

TEST_F(QtEditControlTest, ALineBreakTypedWithShiftEnterIsALineEnd) {
  control_.SetText("ab");
  edit_.moveCursor(QTextCursor::End);
  edit_.insertPlainText(QString(QChar::LineSeparator) + "c");
  EXPECT_EQ(control_.Text(), "ab\r\nc");
  EXPECT_EQ(control_.SelStart(), 5);
}

TEST_F(QtEditControlTest, ClearUndoEmptiesTheUndoBuffer) {
  control_.SetText("abc");
  control_.SetSelection(3, 0);
  control_.ReplaceSelection("def");
  EXPECT_TRUE(edit_.document()->isUndoAvailable());
  control_.ClearUndo();
  EXPECT_FALSE(edit_.document()->isUndoAvailable());
  EXPECT_EQ(control_.Text(), "abcdef");
}

TEST_F(QtEditControlTest, MemoSearchFindsAndSelectsAcrossLineEnds) {
  control_.SetText("line one\r\nline two\r\nline three");
  control_.SetSelection(0, 0);
  EXPECT_TRUE(engine::FindInMemo(control_, "two", engine::frDown));
  EXPECT_EQ(Selection(), std::make_pair(15, 3));
  EXPECT_EQ(edit_.textCursor().selectedText(), "two");
  EXPECT_TRUE(engine::FindInMemo(control_, "line", 0));
  EXPECT_EQ(Selection(), std::make_pair(10, 4));
}

TEST(QtEditControl, ADestroyedWidgetReadsAsEmpty) {
  auto edit = std::make_unique<QPlainTextEdit>();
  QtEditControl control(*edit);
  control.SetText("gone soon");
  edit.reset();
  EXPECT_EQ(control.Text(), "");
  EXPECT_EQ(control.TextLength(), 0);
  EXPECT_EQ(control.SelStart(), 0);
  control.SetSelection(1, 2);
  control.ReplaceSelection("x");
  control.ClearUndo();
}

class QtLineEditControlTest : public ::testing::Test {
 protected:
  std::pair<int, int> Selection() const { return {control_.SelStart(), control_.SelLength()}; }

  QLineEdit edit_;
  QtLineEditControl control_{edit_};
};

TEST_F(QtLineEditControlTest, OneCharacterPerCharacter) {
  control_.SetText(
      "Gr\xFC\xDF"
      "e \x80"
      "5");
  EXPECT_EQ(edit_.text(), QString::fromUtf8("Grüße €5"));
  EXPECT_EQ(control_.Text(),
            "Gr\xFC\xDF"
            "e \x80"
            "5");
  EXPECT_EQ(control_.TextLength(), 8);
}

TEST_F(QtLineEditControlTest, ALineEndInAOneLineFieldIsKeptAsTwoCharacters) {
  control_.SetText("a\r\nb");
  EXPECT_EQ(control_.Text(), "a\r\nb");
  EXPECT_EQ(control_.TextLength(), 4);
  control_.SetSelection(1, 2);
  EXPECT_EQ(edit_.selectedText(), "\r\n");
}

TEST_F(QtLineEditControlTest, SelectionAndReplacement) {
  control_.SetText("keyword");
  control_.SetSelection(3, 4);
  EXPECT_EQ(Selection(), std::make_pair(3, 4));
  EXPECT_EQ(edit_.selectedText(), "word");
  control_.ReplaceSelection("\xE9");
  EXPECT_EQ(control_.Text(), "key\xE9");
  EXPECT_EQ(Selection(), std::make_pair(4, 0));
  control_.SetSelection(1, 0);
  EXPECT_EQ(Selection(), std::make_pair(1, 0));
  control_.SetSelection(-3, 100);
  EXPECT_EQ(Selection(), std::make_pair(0, 4));
  edit_.setSelection(4, -3);  // made backwards
  EXPECT_EQ(Selection(), std::make_pair(1, 3));
}

TEST_F(QtLineEditControlTest, ClearUndoKeepsTextAndSelection) {
  control_.SetText("abc");
  control_.SetSelection(3, 0);
  edit_.insert("def");
  EXPECT_TRUE(edit_.isUndoAvailable());
  control_.SetSelection(1, 2);
  control_.ClearUndo();
  EXPECT_FALSE(edit_.isUndoAvailable());
  EXPECT_EQ(control_.Text(), "abcdef");
  EXPECT_EQ(Selection(), std::make_pair(1, 2));
}

}  // namespace
}  // namespace app
