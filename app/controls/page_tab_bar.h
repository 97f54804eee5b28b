// The row of dictionary pages under the grid. Each page holds a string (the dictionary file's
// path as it was given) and a number (the DictionaryId last opened in it); its tab shows the
// file's base name, its hint the whole string. A change of the current page is offered to
// OnChange first, which may refuse it, and reported to OnClick afterwards; pressing a tab
// selects it that way, and dragging it moves the page without either event.
#pragma once

#include <QTabBar>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

class TPageTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit TPageTabBar(QWidget* parent = nullptr);

  int Count() const { return count(); }
  // -1 when there is no page.
  int TabIndex() const { return current_; }
  // Makes the page current after OnChange agreed, then runs OnClick; false when refused.
  // The current page itself runs nothing.
  bool SetTabIndex(int index);

  const std::string& PageString(int index) const;
  std::vector<std::string> PageStrings() const;
  std::uint16_t PageId(int index) const;
  void SetPageId(int index, std::uint16_t id);
  // Appends a page without changing the current one (none stays none); answers its index.
  int AddPage(const std::string& text);
  // Removes the page; when it was current, the page in its place (the next one, else the new
  // last one) becomes current and OnClick runs.
  void RemovePage(int index);
  // Every page goes; the current page is none. No event runs.
  void ClearPages();

  // The text a page's tab shows.
  static std::string CaptionOf(const std::string& page);

  // Answers whether the page may change to new_index.
  void SetOnChange(std::function<bool(int new_index)> handler) { on_change_ = std::move(handler); }
  void SetOnClick(std::function<void()> handler) { on_click_ = std::move(handler); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Page {
    std::string text;
    std::uint16_t id = 0;
  };
  // Pages in tab order; moved along when a tab is dragged.
  std::vector<Page> pages_;
  // The current page. Qt's tab bar always has one while it has tabs; the pages may have none
  // (until the first is chosen).
  int current_ = -1;
  std::function<bool(int)> on_change_;
  std::function<void()> on_click_;
};

}  // namespace app
