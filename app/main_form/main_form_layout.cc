// The main window's controls as designed, and the layout of its two panels.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "app/controls/dictionary_grid.h"
#include "app/controls/grab_bar.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "app/controls/widget_window.h"
#include "app/main_form/main_form.h"

namespace app {
namespace {

// The designed client size; the INI file's placement usually replaces it.
constexpr QSize kDesignedClientSize(444, 372);
// The smallest the window may be made.
constexpr QSize kMinimumTrackingSize(255, 72);
constexpr int kInputPnlHeight = 124;
constexpr int kGrabBarThickness = 6;
constexpr int kPanelColor = 16777088;
constexpr QSize kButtonSize(65, 25);
constexpr int kTypeItTop = 8;
constexpr int kHideBelowTypeIt = 28;
constexpr int kMemoMinHeight = 37;
constexpr int kKeywordMaxLetters = 32;
constexpr int kTabSetHeight = 21;
constexpr int kTabFontPixels = 11;

constexpr const char* kKeywordHint = "Use Up, Down, Ctrl+Left, Ctrl+Right Arrow keys to navigate";
constexpr const char* kTypeItHint = "Type the text in the Text To Type box.";
constexpr const char* kHideHint = "Hide and activate Quillmark";
constexpr const char* kAutoReplaceHint =
    "Check this box to enable automatic replacement of keywords while you type";
constexpr const char* kGrabBarHint = "Drag this bar to resize the panels";
constexpr const char* kOpenPictureHint = "Click here to open a dictionary";

QLabel* MakeLabel(QWidget* parent, const char* caption, QPoint at) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

void TMainForm::CreateControls() {
  MainPnl = new TPanel(this);
  setCentralWidget(MainPnl);

  // ---- The upper panel: keyword box, Text To Type, Type It and Hide, AutoReplace
  InputPnl = new TPanel(MainPnl);
  InputPnl->SetColor(kPanelColor);
  InputPnl->setGeometry(0, 0, kDesignedClientSize.width(), kInputPnlHeight);

  Label1 = MakeLabel(InputPnl, "&Keyword", {8, 4});
  KeywordEdit = new QLineEdit(InputPnl);
  KeywordEdit->setGeometry(8, 20, 240, 20);
  KeywordEdit->setToolTip(QString::fromLatin1(kKeywordHint));
  Label1->setBuddy(KeywordEdit);

  Label3 = MakeLabel(InputPnl, "Te&xt to Type", {8, 48});
  Memo1 = new QPlainTextEdit(InputPnl);
  Memo1->setGeometry(8, 64, 400, 56);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Label3->setBuddy(Memo1);

  TypeItBtn = new QPushButton(QStringLiteral("&Type It"), InputPnl);
  TypeItBtn->setGeometry(QRect(QPoint(0, kTypeItTop), kButtonSize));
  TypeItBtn->setToolTip(QString::fromLatin1(kTypeItHint));
  TypeItBtn->setEnabled(false);
  TypeItBtn->setAutoDefault(false);
  HideBtn = new QPushButton(QStringLiteral("H&ide"), InputPnl);
  HideBtn->setGeometry(QRect(QPoint(0, kTypeItTop + kHideBelowTypeIt), kButtonSize));
  HideBtn->setToolTip(QString::fromLatin1(kHideHint));
  HideBtn->setAutoDefault(false);

  // The box's own caption holds only the accelerator; the two labels beside it read
  // "AutoReplace".
  AutoReplaceChk = new QCheckBox(QStringLiteral("     &A"), InputPnl);
  AutoReplaceChk->setGeometry(0, 46, 15, 17);
  AutoReplaceALbl = MakeLabel(InputPnl, "A", {0, 48});
  QFont underlined = AutoReplaceALbl->font();
  underlined.setUnderline(true);
  AutoReplaceALbl->setFont(underlined);
  AutoReplaceALbl->adjustSize();
  AutoReplaceLbl = MakeLabel(InputPnl, "utoReplace", {0, 48});
  for (QWidget* part :
       {static_cast<QWidget*>(AutoReplaceChk), static_cast<QWidget*>(AutoReplaceALbl),
        static_cast<QWidget*>(AutoReplaceLbl)}) {
    part->setToolTip(QString::fromLatin1(kAutoReplaceHint));
  }
  AutoReplaceALbl->installEventFilter(this);
  AutoReplaceLbl->installEventFilter(this);

  // ---- The splitter between the panels
  GrabBar = new TGrabBar(MainPnl);
  GrabBar->SetThickness(kGrabBarThickness);
  GrabBar->setToolTip(QString::fromLatin1(kGrabBarHint));

  // ---- The lower panel: the dictionary's name, the grid and the pages
  DictionaryPnl = new TPanel(MainPnl);
  DictionaryPnl->SetColor(kPanelColor);
  Label2 = MakeLabel(DictionaryPnl, "Dictio&nary:", {8, 12});
  Image1 = new QToolButton(DictionaryPnl);
  Image1->setGeometry(76, 10, 18, 18);
  Image1->setAutoRaise(true);
  Image1->setFocusPolicy(Qt::NoFocus);
  Image1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  Image1->setToolTip(QString::fromLatin1(kOpenPictureHint));
  DictionaryFileLbl = MakeLabel(DictionaryPnl, "", {100, 12});
  Grid = new TDictionaryGrid(DictionaryPnl);
  Grid->move(4, 32);
  Label2->setBuddy(Grid);
  TabSet1 = new TPageTabBar(DictionaryPnl);
  QFont tab_font = font();
  tab_font.setPixelSize(kTabFontPixels);
  tab_font.setBold(false);
  TabSet1->setFont(tab_font);
  TabSet1->setAutoFillBackground(true);

  GrabBar->SetBounds(0, kInputPnlHeight, kDesignedClientSize.width(), kGrabBarThickness);
  GrabBar->SetWindowA(InputPnl);
  GrabBar->SetWindowB(DictionaryPnl);

  // The main panel fills the client area; the bar keeps its place and the panels fill the
  // space above and below it.
  MainPnl->SetOnResize([this] {
    const int bar_bottom = GrabBar->y() + GrabBar->Thickness();
    InputPnl->setGeometry(0, 0, MainPnl->width(), std::max(0, GrabBar->y()));
    DictionaryPnl->setGeometry(0, bar_bottom, MainPnl->width(),
                               std::max(0, MainPnl->height() - bar_bottom));
  });
  InputPnl->SetOnResize([this] { InputPnlResize(); });
  DictionaryPnl->SetOnResize([this] { DictionaryPnlResize(); });

  memo1_control_ = std::make_unique<QtEditControl>(*Memo1);
  keyword_edit_control_ = std::make_unique<QtLineEditControl>(*KeywordEdit);
  keyword_edit_window_ = std::make_unique<WidgetWindow>(EditPasteHandler(*KeywordEdit));
  hide_btn_window_ = std::make_unique<WidgetWindow>(ButtonClickHandler(*HideBtn));
  auto_replace_chk_window_ = std::make_unique<WidgetWindow>(ButtonClickHandler(*AutoReplaceChk));

  KeywordEdit->setFocus();
  setMinimumSize(kMinimumTrackingSize);
  resize(kDesignedClientSize);
}

void TMainForm::InputPnlResize() {
  const int width = InputPnl->width();
  Memo1->resize(width - 2 * Memo1->x(),
                std::max(kMemoMinHeight, InputPnl->height() - Memo1->y() - 4));
  const int button_left = width - TypeItBtn->width() - 8;
  TypeItBtn->move(button_left, TypeItBtn->y());
  HideBtn->move(button_left, HideBtn->y());
  const int letter_width = QFontMetrics(font()).horizontalAdvance(QLatin1Char('m'));
  KeywordEdit->resize(
      std::min(button_left - KeywordEdit->x() - 8, kKeywordMaxLetters * letter_width),
      KeywordEdit->height());
  // The check box's right edge meets the keyword box's; the labels stand left of it.
  AutoReplaceChk->move(KeywordEdit->x() + KeywordEdit->width() - AutoReplaceChk->width(),
                       AutoReplaceChk->y());
  AutoReplaceLbl->move(AutoReplaceChk->x() - AutoReplaceLbl->width() - 4, AutoReplaceLbl->y());
  AutoReplaceALbl->move(AutoReplaceLbl->x() - AutoReplaceALbl->width(), AutoReplaceALbl->y());
}

void TMainForm::DictionaryPnlResize() {
  const int width = DictionaryPnl->width();
  const int height = DictionaryPnl->height();
  TabSet1->setGeometry(0, height - kTabSetHeight, width, kTabSetHeight);
  Grid->resize(width - 2 * Grid->x(),
               std::max(Grid->DefaultRowHeight(), height - Grid->y() - kTabSetHeight - 1));
  Grid->SetColWidth(Grid->ColCount() - 1, Grid->width());
}

void TMainForm::SetBackgroundColor(TColor color) {
  InputPnl->SetColor(color);
  DictionaryPnl->SetColor(color);
  QPalette palette = TabSet1->palette();
  palette.setColor(QPalette::Window, QColorFromTColor(color));
  TabSet1->setPalette(palette);
}

TColor TMainForm::GetBackgroundColor() const { return InputPnl->Color(); }

void TMainForm::SetEditorFont(const QFont& font) {
  EditorFont = font;
  Memo1->setFont(font);
}

void TMainForm::SetGridFont(const QFont& font) {
  Grid->setFont(font);
  Grid->horizontalHeader()->setFont(font);
  const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
  Grid->SetDefaultRowHeight(size + 8);
}

QFont TMainForm::GetGridFont() const { return Grid->font(); }

platform::HWND TMainForm::KeywordEditWindow() const { return keyword_edit_window_->handle(); }

platform::HWND TMainForm::HideBtnWindow() const { return hide_btn_window_->handle(); }

platform::HWND TMainForm::AutoReplaceChkWindow() const {
  return auto_replace_chk_window_->handle();
}

}  // namespace app
