// The screen cursor of the class library: one value for the whole program that overrides the
// cursor of every window while it is not crDefault. It is held as Qt's application override
// cursor; all of the program's override cursors go through here, so that the one entry this
// module pushes is always the top of Qt's stack.
#pragma once

#include <Qt>
#include <cstdint>

namespace app {

// The class library's cursor numbers (stored in form properties).
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -5;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;

// The Qt shape of a cursor number; numbers of no standard cursor give the arrow.
Qt::CursorShape QtCursorShape(TCursor cursor);

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

// Sets the screen cursor and puts the previous one back when it goes out of scope.
class ScopedScreenCursor {
 public:
  explicit ScopedScreenCursor(TCursor cursor) : previous_(ScreenCursor()) {
    SetScreenCursor(cursor);
  }
  ~ScopedScreenCursor() { SetScreenCursor(previous_); }
  ScopedScreenCursor(const ScopedScreenCursor&) = delete;
  ScopedScreenCursor& operator=(const ScopedScreenCursor&) = delete;

 private:
  TCursor previous_;
};

}  // namespace app
