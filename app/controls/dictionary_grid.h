// The main window's dictionary grid: one title row and one row per entry of the dictionary in
// keyword order (a blank row when it has none), with the columns keyword, shortcut (while
// shown) and description. Rows are numbered as the system numbers them: row 0 is the title,
// row r >= 1 shows entry r - 1. The cells are drawn from the dictionary when they are shown,
// so a dictionary of any size fills the grid at once.
//
// The current row is the entry selected; the whole-row mark (RowSelect) says whether it is
// shown highlighted, and no cell shows the selection otherwise.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

namespace engine {
class TDictionaryList;
}

namespace app {

class DictionaryGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DictionaryGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // The dictionary must outlive the model's use of it (nullptr: none).
  void SetDictionary(engine::TDictionaryList* dictionary) { dictionary_ = dictionary; }
  // Takes the dictionary's entries and the column layout afresh.
  void Refill(bool show_shortcuts);
  bool ShowsShortcuts() const { return show_shortcuts_; }
  // Whether the model row (0 for the first entry) holds an entry now.
  bool HasEntry(int model_row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString CellText(int model_row, int column) const;

  engine::TDictionaryList* dictionary_ = nullptr;
  int rows_ = 1;
  bool show_shortcuts_ = true;
};

class TDictionaryGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDictionaryGrid(QWidget* parent = nullptr);

  DictionaryGridModel& Model() { return model_; }

  // The title row and the entry rows (at least 2).
  int RowCount() const { return model_.rowCount() + 1; }
  int ColCount() const { return model_.columnCount(); }
  // The current row (1 .. RowCount() - 1).
  int Row() const;
  void SetRow(int row);
  // The first entry row in view.
  int TopRow() const;
  void SetTopRow(int row);
  // The entry rows wholly in view.
  int VisibleRowCount() const;
  bool RowSelect() const { return row_select_; }
  void SetRowSelect(bool on);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int height);
  int ColWidth(int column) const { return columnWidth(column); }
  void SetColWidth(int column, int width) { setColumnWidth(column, width); }
  // Scrolls by one page, as the scroll bar does.
  void PageDown();
  void PageUp();

  // The current row changed (by the program too: the handler decides).
  void SetOnSelectCell(std::function<void(int row)> handler) {
    on_select_cell_ = std::move(handler);
  }
  void SetOnDblClick(std::function<void()> handler) { on_dbl_click_ = std::move(handler); }
  // After a mouse button was released on the grid or its title row (a column may have been
  // dragged wider).
  void SetOnMouseUp(std::function<void()> handler) { on_mouse_up_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  DictionaryGridModel model_;
  bool row_select_ = true;
  std::function<void(int)> on_select_cell_;
  std::function<void()> on_dbl_click_;
  std::function<void()> on_mouse_up_;
};

}  // namespace app
