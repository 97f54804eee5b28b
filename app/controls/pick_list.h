// The list on which a pick-list field offers its items. It shows the choice of each item by
// marks of its own instead of the usual highlight: an empty square that gets an X when the
// item is chosen, or a check mark with bold text. Items can be group headers, drawn in their
// own font style, which cannot stay chosen in a list of several choices; tabs in an item line
// up at tab stops given in average character widths; with several columns, texts too long for
// their column end in "..".
#pragma once

#include <QFont>
#include <QListWidget>
#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

enum TSelectedStyle : std::uint8_t {
  psStandard = 0,  // the list draws itself
  psCheckbox = 1,  // a square, with an X when chosen
  psBoldText = 2,  // a check mark and bold text when chosen
  psOwnerDraw = 3,
};

// The font styles a header can have.
struct TFontStyles {
  bool bold = false, italic = false, underline = false, strike_out = false;
};

class TPickList : public QListWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TPickList& sender)>;
  using TDrawItemEvent = std::function<void(TPickList& sender, int index, QPainter& painter,
                                            const QRect& rect, bool selected)>;

  explicit TPickList(QWidget* parent = nullptr);
  ~TPickList() override;

  void SetItemHeader(int index, bool is_header);
  bool IsItemHeader(int index) const;

  bool HideSelection() const { return hide_selection_; }
  void SetHideSelection(bool hide);
  bool UseItemStyles() const { return use_item_styles_; }
  void SetUseItemStyles(bool use);
  TFontStyles HeaderStyle() const { return header_style_; }
  void SetHeaderStyle(TFontStyles style);
  bool UseTabStops() const { return use_tab_stops_; }
  void SetUseTabStops(bool use);
  TSelectedStyle SelectedStyle() const { return selected_style_; }
  void SetSelectedStyle(TSelectedStyle style);
  // Integers in average character widths separated by ";". Setting it refuses a piece that is
  // not an integer (an empty one too) with "<piece> is an invalid tab stop", keeping the pieces
  // accepted before it.
  std::string TabStops() const;
  void SetTabStops(const std::string& text);
  // The tab stops in pixels from the control's left edge.
  std::vector<int> TabPositions() const;

  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool multi);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height);

  // The current item: the chosen one of a single-choice list, the one with the caret in a
  // list of several choices; -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The item with the caret (the focus rectangle).
  int CaretIndex() const { return currentRow(); }
  void SetCaretIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;

  void SetOnChange(TNotifyEvent handler) { on_change_ = std::move(handler); }
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }
  void SetOnDrawItem(TDrawItemEvent handler) { on_draw_item_ = std::move(handler); }

  // The text an item shows: with several columns, shortened to fit its column.
  QString FittedText(int index) const;

  // Called when the current item has changed: remembers it and tells the owner.
  virtual void Change();

 protected:
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class PickListDelegate;
  void Click();
  void ApplyColumns();
  void Repaint() { viewport()->update(); }
  int AverageCharWidth() const;
  QFont HeaderFont() const;
  void DrawCheckboxItem(QPainter& painter, const QRect& rect, int index) const;
  void DrawBoldItem(QPainter& painter, const QRect& rect, int index) const;
  void DrawItemText(QPainter& painter, int x, const QRect& rect, const QString& text) const;

  bool hide_selection_ = true;
  bool use_item_styles_ = false;
  TFontStyles header_style_;
  bool use_tab_stops_ = true;
  TSelectedStyle selected_style_ = psCheckbox;
  QStringList tab_stops_;
  QPixmap check_bitmap_;
  bool multi_select_ = false;
  int columns_ = 0;
  int item_height_ = 16;
  int last_index_ = -1;
  bool clicking_ = false;
  TNotifyEvent on_change_;
  TNotifyEvent on_click_;
  TDrawItemEvent on_draw_item_;
};

}  // namespace app
