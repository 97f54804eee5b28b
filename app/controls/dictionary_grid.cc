#include "app/controls/dictionary_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/adapters/qt_text.h"
#include "app/adapters/vcl_color.h"
#include "engine/dictionary_list.h"
#include "platform/ansi_text.h"

namespace app {
namespace {

constexpr int kDesignedRowHeight = 16;
// Cell texts start this far right of and below the cell's corner.
constexpr int kTextInset = 2;

// Draws each cell as the grid does: the text at its inset, clipped to the cell, on the cell's
// own background; the current row in the highlight colours while the whole-row mark is on.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  explicit GridCellDelegate(TDictionaryGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool marked = grid_.RowSelect() && index.row() + 1 == grid_.Row();
    const QPalette& palette = option.palette;
    painter->save();
    painter->setClipRect(option.rect);
    painter->fillRect(option.rect, marked ? palette.highlight() : palette.base());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QColor pen = marked ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (foreground.canConvert<QColor>()) pen = foreground.value<QColor>();
    painter->setPen(pen);
    painter->setFont(option.font);
    const QRect text_rect = option.rect.adjusted(kTextInset, 0, 0, 0);
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

 private:
  TDictionaryGrid& grid_;
};

}  // namespace

// ---- DictionaryGridModel

void DictionaryGridModel::Refill(bool show_shortcuts) {
  beginResetModel();
  show_shortcuts_ = show_shortcuts;
  rows_ = std::max(1, dictionary_ != nullptr ? dictionary_->Count() : 0);
  endResetModel();
}

bool DictionaryGridModel::HasEntry(int model_row) const {
  return dictionary_ != nullptr && model_row >= 0 && model_row < dictionary_->Count();
}

int DictionaryGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DictionaryGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return show_shortcuts_ ? 3 : 2;
}

QString DictionaryGridModel::CellText(int model_row, int column) const {
  // The dictionary may have changed since the last refill: a row it no longer has is blank.
  if (!HasEntry(model_row)) return {};
  engine::TDictionaryItem& entry = dictionary_->Items(model_row);
  if (column == 0) return QStringFromAnsi(platform::AnsiUpperCase(entry.Keyword()));
  if (show_shortcuts_ && column == 1) {
    return entry.ShortCut() != 0 ? QStringFromAnsi(engine::KeyCodeToText(entry.ShortCut()))
                                 : QString();
  }
  return QStringFromAnsi(entry.DisplayDescription());
}

QVariant DictionaryGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
  // The keywords are shown in red.
  if (role == Qt::ForegroundRole && index.column() == 0 && HasEntry(index.row())) {
    return QColorFromTColor(clRed);
  }
  return {};
}

QVariant DictionaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return QStringLiteral("Keyword");
  if (section == columnCount() - 1) return QStringLiteral("Description");
  return QStringLiteral("Shortcut");
}

// ---- TDictionaryGrid

TDictionaryGrid::TDictionaryGrid(QWidget* parent) : QTableView(parent) {
  setModel(&model_);
  setItemDelegate(new GridCellDelegate(*this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setShowGrid(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SetDefaultRowHeight(kDesignedRowHeight);

  QHeaderView* titles = horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setStretchLastSection(false);
  titles->setHighlightSections(false);
  titles->setSectionsClickable(false);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titles->setMinimumSectionSize(0);
  titles->setStyleSheet(QStringLiteral(
      "QHeaderView::section { background-color: #C0C0C0; padding-left: 2px;"
      " border: 0px; border-right: 1px solid gray; border-bottom: 1px solid gray; }"));
  titles->viewport()->installEventFilter(this);

  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            viewport()->update();
            if (on_select_cell_ && current.isValid()) on_select_cell_(current.row() + 1);
          });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { viewport()->update(); });
}

int TDictionaryGrid::Row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

void TDictionaryGrid::SetRow(int row) {
  const int model_row = std::clamp(row - 1, 0, model_.rowCount() - 1);
  const int column = std::max(0, currentIndex().column());
  selectionModel()->setCurrentIndex(model_.index(model_row, column), QItemSelectionModel::NoUpdate);
}

int TDictionaryGrid::TopRow() const { return verticalScrollBar()->value() + 1; }

void TDictionaryGrid::SetTopRow(int row) { verticalScrollBar()->setValue(std::max(0, row - 1)); }

int TDictionaryGrid::VisibleRowCount() const {
  const int height = std::max(1, DefaultRowHeight());
  return std::min(model_.rowCount(), viewport()->height() / height);
}

void TDictionaryGrid::SetRowSelect(bool on) {
  if (on == row_select_) return;
  row_select_ = on;
  viewport()->update();
}

int TDictionaryGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TDictionaryGrid::SetDefaultRowHeight(int height) {
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setFixedHeight(height + 1);
}

void TDictionaryGrid::PageDown() {
  verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void TDictionaryGrid::PageUp() {
  verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

bool TDictionaryGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease &&
      on_mouse_up_) {
    on_mouse_up_();
  }
  return QTableView::eventFilter(watched, event);
}

void TDictionaryGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (on_mouse_up_) on_mouse_up_();
}

void TDictionaryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && on_dbl_click_) on_dbl_click_();
}

}  // namespace app
