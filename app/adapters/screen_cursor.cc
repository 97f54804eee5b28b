/*
 * Keeps the program's cursor number and mirrors it in at most one entry on Qt's override stack.
 * Leaving crDefault pushes the entry, a change between two other cursors replaces it, and going
 * back to crDefault pops it. The number and the flag for the pushed entry live in one shared
 * state, which SetScreenCursor alone changes.
 */
#include "app/adapters/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <array>
#include <utility>

namespace app {
namespace {

struct CursorEntry {
  TCursor cursor;
  Qt::CursorShape shape;
};

constexpr std::array<CursorEntry, 17> kCursorShapes = {{
    {crNone, Qt::BlankCursor},
    {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},
    {crSize, Qt::SizeAllCursor},
    {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor},
    {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragMoveCursor},
    {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},
    {crMultiDrag, Qt::DragCopyCursor},
    {crSQLWait, Qt::BusyCursor},
}};

struct ScreenCursorState {
  TCursor cursor = crDefault;
  bool override_pushed = false;  // this module's entry is on Qt's override stack
};

// A function-local static is built on first use, so the state is ready even for a call made during
// static initialization.
ScreenCursorState& State() {
  static ScreenCursorState state;
  return state;
}

}  // namespace

Qt::CursorShape QtCursorShape(TCursor cursor) {
  for (const CursorEntry& entry : kCursorShapes) {
    if (entry.cursor == cursor) return entry.shape;
  }
  return Qt::ArrowCursor;
}

TCursor ScreenCursor() { return State().cursor; }

void SetScreenCursor(TCursor cursor) {
  ScreenCursorState& state = State();
  if (cursor == state.cursor) return;
  state.cursor = cursor;
  // Without an application object there is no cursor to change; the value is still kept.
  if (qGuiApp == nullptr) return;
  if (cursor == crDefault) {
    // Pops only what this module pushed; a cursor set before the application existed left no entry
    // to pop.
    if (std::exchange(state.override_pushed, false)) QGuiApplication::restoreOverrideCursor();
  } else if (state.override_pushed) {
    // Replacing the top entry instead of pushing another keeps the stack one deep, so a single
    // restore is enough.
    QGuiApplication::changeOverrideCursor(QCursor(QtCursorShape(cursor)));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(QtCursorShape(cursor)));
    state.override_pushed = true;
  }
}

}  // namespace app
