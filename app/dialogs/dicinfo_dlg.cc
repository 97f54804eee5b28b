#include "app/dialogs/dicinfo_dlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "engine/utilities.h"

namespace app {
namespace {

QLabel* CentredLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QStringFromAnsi(text), parent);
  label->setAlignment(Qt::AlignCenter);
  // A file name or an information line is shown as it is, never as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TDictionaryInfoDlg::TDictionaryInfoDlg(const MainWindowQueries& main_window, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint) {
  setWindowTitle("Dictionary Info");
  setFixedSize(386, 207);
  const engine::TDictionaryList& dictionary = main_window.LoadedDictionary();
  const std::array<std::string, 3> lines = dictionary.Lines();

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  DictionaryLbl = CentredLabel(main_window.LoadedDictionaryFileName(), panel);
  DictionaryLbl->setWordWrap(true);
  QFont larger = DictionaryLbl->font();
  larger.setPointSize(larger.pointSize() + 2);
  larger.setBold(true);
  DictionaryLbl->setFont(larger);
  DictionaryLbl->setStyleSheet("color: blue");
  CountLbl = CentredLabel("Dictionary Entries = " + std::to_string(dictionary.Count()), panel);
  Line1Lbl = CentredLabel(engine::TrimBlanks(lines[0]), panel);
  Line2Lbl = CentredLabel(engine::TrimBlanks(lines[1]), panel);
  Line3Lbl = CentredLabel(engine::TrimBlanks(lines[2]), panel);
  auto* column = new QVBoxLayout(panel);
  for (QLabel* label : {DictionaryLbl, CountLbl, Line1Lbl, Line2Lbl, Line3Lbl}) {
    column->addWidget(label);
  }

  OKBtn = new QPushButton("OK", this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addLayout(buttons);
  CenterOnScreen(*this);
}

void ShowDictionaryInfo(const MainWindowQueries& main_window, QWidget* owner) {
  TDictionaryInfoDlg dialog(main_window, owner);
  dialog.exec();
}

}  // namespace app
