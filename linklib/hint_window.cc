#include "linklib/hint_window.h"

#include <QMouseEvent>
#include <algorithm>

#include "app/adapters/qt_placed_form.h"
#include "app/adapters/qt_text.h"
#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "linklib/hint_placement.h"
#include "platform/desktop.h"
#include "platform/hooks.h"

namespace linklib {
namespace {

constexpr char kSection[] = "HintWindow";
constexpr int kLabelLeft = 4;
constexpr int kKeywordTop = 0;
constexpr int kPreviewTop = 16;
constexpr int kDictionaryTop = 31;
constexpr int kDictionaryWidth = 176;
constexpr int kDictionaryHeight = 13;
constexpr int kMinimumWidth = 50;
constexpr int kBorder = 1;

QLabel* MakeLabel(QWidget* parent, const QFont& font, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QFont SansFont(bool bold, bool italic) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(11);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

int TextWidth(const QLabel& label) { return label.fontMetrics().horizontalAdvance(label.text()); }

// Where the window lies, for the placement the INI file keeps: an address inside this library
// names its INI file.
const void* LibraryAddress() { return reinterpret_cast<const void*>(&LibraryAddress); }

}  // namespace

HintWindow::HintWindow()
    : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
  setWindowTitle(QStringLiteral("QM5LINK hint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kBorder);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 128));
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);

  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPixelSize(13);
  keyword_txt_ = MakeLabel(this, courier, Qt::black);
  desc1_txt_ = MakeLabel(this, SansFont(true, false), Qt::black);
  desc2_txt_ = MakeLabel(this, SansFont(true, true), Qt::red);
  keyword_txt_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  desc1_txt_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  desc2_txt_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  desc2_txt_->setGeometry(kLabelLeft + kBorder, kDictionaryTop + kBorder, kDictionaryWidth,
                          kDictionaryHeight);
  desc2_txt_->setText(QStringLiteral("Quillmark: XXXXXXXX.QMD"));
  resize(189 + 2 * kBorder, 73 + 2 * kBorder);
  RestorePlacement();
}

HintWindow::~HintWindow() { SavePlacement(); }

void HintWindow::RestorePlacement() {
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni(LibraryAddress());
    app::QtPlacedForm placed(*this, false);
    engine::RestoreFormPlacement(*ini, kSection, placed);
  } catch (...) {
    // A placement that cannot be read leaves the window centred.
  }
}

void HintWindow::SavePlacement() {
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni(LibraryAddress());
    app::QtPlacedForm placed(*this, false);
    engine::SaveFormPlacement(*ini, kSection, placed);
  } catch (...) {
    // The library is going away: a placement that cannot be written is not kept.
  }
}

void HintWindow::SetKeywordText(const std::string& text) {
  keyword_txt_->setText(app::QStringFromAnsi(text));
  keyword_txt_->adjustSize();
}

void HintWindow::SetPreviewText(const std::string& text) {
  preview_ = text;
  desc1_txt_->setText(app::QStringFromAnsi(text));
  desc1_txt_->adjustSize();
}

void HintWindow::SetDictionaryText(const std::string& text) {
  desc2_txt_->setText(app::QStringFromAnsi(text));
}

void HintWindow::Hide() { hide(); }

bool HintWindow::IsVisible() const { return isVisible(); }

void HintWindow::Show(platform::HWND focus_window, std::uint8_t options) {
  const bool always_show = (options & engine::kAutoReplaceAlwaysShow) != 0;
  const int keyword_width = TextWidth(*keyword_txt_);
  const int preview_width = TextWidth(*desc1_txt_);
  const int preview_height = desc1_txt_->sizeHint().height();
  int client_width = 0;
  int client_height = 0;
  Qt::Alignment alignment;
  int label_left = 0;
  if (always_show) {
    client_height = kDictionaryTop + kDictionaryHeight;
    client_width = kDictionaryWidth + 16;
    alignment = Qt::AlignLeft | Qt::AlignTop;
    label_left = kLabelLeft;
  } else {
    client_height = kPreviewTop + preview_height + 2;
    client_width = std::max({kMinimumWidth, preview_width + 16, keyword_width + 16});
    alignment = Qt::AlignHCenter | Qt::AlignTop;
  }
  const int width = client_width + 2 * kBorder;
  const int height = client_height + 2 * kBorder;

  std::optional<platform::RECT> focus;
  platform::RECT focus_rect;
  if (!always_show && focus_window != platform::kNoWindow &&
      platform::GetWindowRect(focus_window, focus_rect)) {
    focus = focus_rect;
  }
  const HintPoint at =
      PlaceHint(focus, {x(), y()}, width, height, platform::CurrentDesktop().Screen());
  setGeometry(at.x, at.y, width, height);
  const int label_width = client_width - label_left;
  keyword_txt_->setAlignment(alignment);
  desc1_txt_->setAlignment(alignment);
  keyword_txt_->setGeometry(kBorder + label_left, kBorder + kKeywordTop, label_width,
                            keyword_txt_->sizeHint().height());
  desc1_txt_->setGeometry(kBorder + label_left, kBorder + kPreviewTop, label_width, preview_height);
  show();
  raise();
}

void HintWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  QFrame::mousePressEvent(event);
}

void HintWindow::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) != 0) {
    move(event->globalPosition().toPoint() - drag_offset_);
  }
  QFrame::mouseMoveEvent(event);
}

}  // namespace linklib
