#include "app/controls/page_tab_bar.h"

#include <QFile>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "app/adapters/qt_text.h"
#include "engine/utilities.h"

namespace app {
namespace {

// File names on the disk are the system's bytes (UTF-8 here).
QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
  setMovable(true);
  setExpanding(false);
  setDrawBase(false);
  setUsesScrollButtons(true);
  setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
  setShape(QTabBar::RoundedSouth);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QTabBar::tabMoved, this, [this](int from, int to) {
    if (from < 0 || to < 0 || static_cast<std::size_t>(from) >= pages_.size() ||
        static_cast<std::size_t>(to) >= pages_.size()) {
      return;
    }
    Page moved = std::move(pages_[static_cast<std::size_t>(from)]);
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, std::move(moved));
    // The tab bar carries its current tab along.
    if (current_ >= 0) current_ = currentIndex();
  });
}

std::string TPageTabBar::CaptionOf(const std::string& page) {
  const std::string trimmed = engine::TrimBlanks(page);
  return trimmed.empty() ? "[NONE]" : engine::BaseName(trimmed);
}

bool TPageTabBar::SetTabIndex(int index) {
  if (index < 0 || index >= count() || index == current_) return false;
  if (on_change_ && !on_change_(index)) return false;
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  current_ = index;
  if (on_click_) on_click_();
  return true;
}

const std::string& TPageTabBar::PageString(int index) const {
  return pages_.at(static_cast<std::size_t>(index)).text;
}

std::vector<std::string> TPageTabBar::PageStrings() const {
  std::vector<std::string> strings;
  strings.reserve(pages_.size());
  for (const Page& page : pages_) strings.push_back(page.text);
  return strings;
}

std::uint16_t TPageTabBar::PageId(int index) const {
  return pages_.at(static_cast<std::size_t>(index)).id;
}

void TPageTabBar::SetPageId(int index, std::uint16_t id) {
  pages_.at(static_cast<std::size_t>(index)).id = id;
}

int TPageTabBar::AddPage(const std::string& text) {
  const QSignalBlocker quiet(this);
  pages_.push_back({text, 0});
  const int index = addTab(WithoutMnemonics(PathText(CaptionOf(text))));
  setTabToolTip(index, PathText(text));
  // Qt selects the first tab added; the current page stays what it was.
  if (current_ >= 0) setCurrentIndex(current_);
  return index;
}

void TPageTabBar::RemovePage(int index) {
  if (index < 0 || index >= count()) return;
  const bool was_current = index == current_;
  {
    const QSignalBlocker quiet(this);
    pages_.erase(pages_.begin() + index);
    removeTab(index);
  }
  // The tab bar has chosen the page in its place: the next one, else the new last one.
  if (current_ >= 0) current_ = currentIndex();
  if (was_current && on_click_) on_click_();
}

void TPageTabBar::ClearPages() {
  const QSignalBlocker quiet(this);
  while (count() > 0) removeTab(count() - 1);
  pages_.clear();
  current_ = -1;
}

void TPageTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int index = tabAt(event->position().toPoint());
    // A refused change leaves the tabs as they were, and nothing is dragged.
    if (index >= 0 && index != current_ && !SetTabIndex(index)) return;
  }
  const QSignalBlocker quiet(this);
  QTabBar::mousePressEvent(event);
}

void TPageTabBar::wheelEvent(QWheelEvent* event) {
  // The wheel does not change pages: every change goes through OnChange.
  event->ignore();
}

void TPageTabBar::keyPressEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace app
