#include "app/controls/pick_list.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/exceptions.h"

namespace app {
namespace {

constexpr int kHeaderFlag = 1;
constexpr int kCheckSize = 12;
constexpr int kBoldTextLeft = 15;

// Whether a piece of a tab-stop text converts to an integer, as the class library's
// string-to-integer conversion reads it.
bool IsIntegerText(const QString& piece) {
  bool ok = false;
  piece.trimmed().toInt(&ok);
  return ok && !piece.isEmpty();
}

// Blocks the click handling while the program itself changes the choice: only the user's
// clicks and keys are clicks.
class ProgrammaticChange {
 public:
  explicit ProgrammaticChange(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~ProgrammaticChange() { flag_ = previous_; }
  ProgrammaticChange(const ProgrammaticChange&) = delete;
  ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

class PickListDelegate : public QStyledItemDelegate {
 public:
  explicit PickListDelegate(TPickList& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.row();
    painter->save();
    try {
      PaintItem(painter, option, index, row);
    } catch (const std::exception&) {
      // Drawing runs inside the event loop, which no exception may cross; the item stays
      // as the list's background.
    }
    painter->restore();
    if (!list_.hide_selection_ && !list_.hasFocus() && row == list_.CaretIndex()) {
      painter->save();
      QPen pen(list_.palette().color(QPalette::Text));
      pen.setStyle(Qt::DotLine);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                 const QModelIndex& /*index*/) const override {
    const int width = list_.columns_ > 1 ? (list_.width() + list_.columns_ - 3) / list_.columns_
                                         : list_.viewport()->width();
    return {std::max(width, 1), list_.item_height_};
  }

 private:
  void PaintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                 int row) const {
    switch (list_.selected_style_) {
      case psCheckbox:
        list_.DrawCheckboxItem(*painter, option.rect, row);
        break;
      case psBoldText:
        list_.DrawBoldItem(*painter, option.rect, row);
        break;
      case psOwnerDraw:
        if (list_.on_draw_item_) {
          list_.on_draw_item_(list_, row, *painter, option.rect, list_.Selected(row));
          break;
        }
        [[fallthrough]];
      case psStandard:
        QStyledItemDelegate::paint(painter, option, index);
        break;
    }
  }

  TPickList& list_;
};

TPickList::TPickList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new PickListDelegate(*this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ApplyColumns();
}

TPickList::~TPickList() = default;

void TPickList::SetItemHeader(int index, bool is_header) {
  if (QListWidgetItem* it = item(index)) it->setData(Qt::UserRole, is_header ? kHeaderFlag : 0);
}

bool TPickList::IsItemHeader(int index) const {
  const QListWidgetItem* it = item(index);
  return it != nullptr && (it->data(Qt::UserRole).toInt() & kHeaderFlag) != 0;
}

void TPickList::SetHideSelection(bool hide) {
  hide_selection_ = hide;
  Repaint();
}

void TPickList::SetUseItemStyles(bool use) {
  use_item_styles_ = use;
  Repaint();
}

void TPickList::SetHeaderStyle(TFontStyles style) {
  header_style_ = style;
  Repaint();
}

void TPickList::SetUseTabStops(bool use) {
  if (use == use_tab_stops_) return;
  use_tab_stops_ = use;
  Repaint();
}

void TPickList::SetSelectedStyle(TSelectedStyle style) {
  if (style == selected_style_) return;
  selected_style_ = style;
  if (style == psBoldText && check_bitmap_.isNull()) {
    // A black check mark on white.
    QPixmap bitmap(kCheckSize, kCheckSize);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    QPen pen(Qt::black);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawLine(2, 6, 5, 9);
    painter.drawLine(5, 9, 10, 2);
    painter.end();
    check_bitmap_ = bitmap;
  }
  Repaint();
}

std::string TPickList::TabStops() const {
  return tab_stops_.join(QLatin1Char(';')).left(255).toStdString();
}

void TPickList::SetTabStops(const std::string& text) {
  tab_stops_.clear();
  if (text.empty()) return;
  const QString all = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  QString piece;
  const auto add = [this, &piece] {
    if (!IsIntegerText(piece)) {
      throw platform::Exception(piece.toStdString() + " is an invalid tab stop");
    }
    tab_stops_.append(piece);
    piece.clear();
  };
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i] == QLatin1Char(';') && i >= 1) {
      add();
    } else {
      piece += all[i];
    }
  }
  add();
  Repaint();
}

std::vector<int> TPickList::TabPositions() const {
  std::vector<int> positions;
  const int average = AverageCharWidth();
  for (const QString& stop : tab_stops_) {
    bool ok = false;
    const int value = stop.trimmed().toInt(&ok);
    if (!ok) throw platform::Exception(stop.toStdString() + " is an invalid tab stop");
    positions.push_back(value * average);
  }
  return positions;
}

void TPickList::SetMultiSelect(bool multi) {
  multi_select_ = multi;
  const ProgrammaticChange change(clicking_);
  setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void TPickList::SetColumns(int columns) {
  columns_ = std::max(columns, 0);
  ApplyColumns();
}

void TPickList::SetItemHeight(int height) {
  item_height_ = std::max(height, 1);
  doItemsLayout();
}

void TPickList::ApplyColumns() {
  setFlow(QListView::TopToBottom);
  setWrapping(columns_ > 1);
  setResizeMode(QListView::Adjust);
  doItemsLayout();
  Repaint();
}

void TPickList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  doItemsLayout();
}

int TPickList::ItemIndex() const {
  if (multi_select_) return currentRow();
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : row(chosen.front());
}

void TPickList::SetItemIndex(int index) {
  const ProgrammaticChange change(clicking_);
  if (multi_select_) {
    SetCaretIndex(index);
    return;
  }
  clearSelection();
  // With no current item the caret stays where it was.
  if (index >= 0 && index < count()) setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TPickList::SetCaretIndex(int index) {
  const ProgrammaticChange change(clicking_);
  setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

bool TPickList::Selected(int index) const {
  const QListWidgetItem* it = item(index);
  return it != nullptr && it->isSelected();
}

void TPickList::SetSelected(int index, bool selected) {
  const ProgrammaticChange change(clicking_);
  if (QListWidgetItem* it = item(index)) it->setSelected(selected);
}

int TPickList::SelCount() const { return static_cast<int>(selectedItems().size()); }

void TPickList::Change() {
  last_index_ = ItemIndex();
  if (on_change_) on_change_(*this);
}

void TPickList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QListWidget::selectionChanged(selected, deselected);
  if (!clicking_) Click();
  Repaint();
}

void TPickList::Click() {
  const ProgrammaticChange change(clicking_);
  const int current = ItemIndex();
  if (use_item_styles_ && multi_select_ && current >= 0 && IsItemHeader(current)) {
    SetSelected(current, false);  // a header cannot stay chosen
  }
  if (on_click_) on_click_(*this);
  if (ItemIndex() != last_index_) Change();
}

void TPickList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  Repaint();
}

void TPickList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  Repaint();
}

int TPickList::AverageCharWidth() const { return QFontMetrics(font()).averageCharWidth(); }

QFont TPickList::HeaderFont() const {
  QFont header = font();
  header.setBold(header_style_.bold);
  header.setItalic(header_style_.italic);
  header.setUnderline(header_style_.underline);
  header.setStrikeOut(header_style_.strike_out);
  return header;
}

QString TPickList::FittedText(int index) const {
  const QListWidgetItem* it = item(index);
  if (it == nullptr) return {};
  QString text = it->text();
  if (columns_ <= 1) return text;
  const bool header = use_item_styles_ && IsItemHeader(index);
  const QFontMetrics metrics(header ? HeaderFont() : font());
  const int available = (width() + columns_ - 3) / columns_ - 1 + (header ? item_height_ : 0) -
                        3 * AverageCharWidth();
  if (metrics.horizontalAdvance(text) <= available) return text;
  while (!text.isEmpty() && metrics.horizontalAdvance(text + QStringLiteral("..")) >= available) {
    text.chop(1);
  }
  return text + QStringLiteral("..");
}

void TPickList::DrawItemText(QPainter& painter, int x, const QRect& rect,
                             const QString& text) const {
  const QFontMetrics metrics(painter.font());
  const auto draw = [&](int at, const QString& piece) {
    painter.drawText(
        QRect(at, rect.top(), std::max(rect.right() - at + 1, 0) + 4096, rect.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
  };
  if (!use_tab_stops_) {
    draw(x, QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    return;
  }
  const std::vector<int> stops = TabPositions();
  const QStringList pieces = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      // On to the first stop after the text so far; past the last one, a blank's width.
      const auto next = std::upper_bound(stops.begin(), stops.end(), x);
      x = next != stops.end() ? *next : x + metrics.horizontalAdvance(QLatin1Char(' '));
    }
    draw(x, pieces[i]);
    x += metrics.horizontalAdvance(pieces[i]);
  }
}

void TPickList::DrawCheckboxItem(QPainter& painter, const QRect& rect, int index) const {
  const int l = rect.left();
  const int t = rect.top();
  const int ih = item_height_;
  const bool header = use_item_styles_ && IsItemHeader(index);
  if (header) painter.setFont(HeaderFont());
  const QString text = FittedText(index);
  const QColor color = palette().color(QPalette::Base);
  painter.fillRect(rect, color);
  painter.setPen(palette().color(QPalette::Text));
  if (header) {
    DrawItemText(painter, l + 4, rect, text);
    return;
  }
  painter.setBrush(color);
  painter.drawRect(l + 2, t + 1, ih - 3, ih - 3);
  if (Selected(index)) {
    painter.drawLine(l + 2, t + 1, l + ih - 1, t + ih - 2);
    painter.drawLine(l + ih - 2, t + 1, l + 1, t + ih - 2);
  }
  DrawItemText(painter, l + ih + 4, rect, text);
}

void TPickList::DrawBoldItem(QPainter& painter, const QRect& rect, int index) const {
  painter.fillRect(rect, palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  QFont text_font = font();
  const bool chosen = Selected(index);
  text_font.setBold(chosen);
  painter.setFont(text_font);
  if (chosen) {
    const int bottom = rect.bottom() + 1;
    painter.drawPixmap(rect.left() + 1, (bottom - rect.top() - kCheckSize) / 2 + rect.top(),
                       check_bitmap_);
  }
  const QListWidgetItem* it = item(index);
  DrawItemText(painter, rect.left() + kBoldTextLeft, rect, it != nullptr ? it->text() : QString());
}

}  // namespace app
