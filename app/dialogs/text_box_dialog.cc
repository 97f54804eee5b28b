#include "app/dialogs/text_box_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <exception>
#include <memory>

#include "app/adapters/qt_placed_form.h"
#include "app/dialogs/entry_editor/tag_menu.h"
#include "app/dialogs/msg_dlg.h"
#include "engine/utilities.h"
#include "platform/ini_file.h"

namespace app {
namespace {

constexpr int kSideButtonWidth = 77;
constexpr int kSideButtonHeight = 27;
constexpr int kSideButtonStep = 32;
constexpr int kEditButtonHeight = 25;
constexpr int kEditButtonGap = 2;

}  // namespace

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption,
                              const char* hint) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  if (hint != nullptr) button->setToolTip(QString::fromLatin1(hint));
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeBuddyLabel(QWidget* parent, const char* caption, QWidget* buddy, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setBuddy(buddy);
  label->adjustSize();
  label->move(left, top);
  return label;
}

SideButtons MakeSideButtons(QDialog& dialog, const char* ok_caption) {
  QStyle& style = *dialog.style();
  SideButtons buttons;
  buttons.ok = new QPushButton(style.standardIcon(QStyle::SP_DialogOkButton),
                               QString::fromLatin1(ok_caption), &dialog);
  buttons.ok->setObjectName("OKBtn");
  buttons.ok->setDefault(true);
  buttons.cancel =
      new QPushButton(style.standardIcon(QStyle::SP_DialogCancelButton), "Cancel", &dialog);
  buttons.cancel->setObjectName("CancelBtn");
  buttons.cancel->setAutoDefault(false);
  buttons.help = new QPushButton(style.standardIcon(QStyle::SP_DialogHelpButton), "&Help", &dialog);
  buttons.help->setObjectName("HelpBtn");
  buttons.help->setAutoDefault(false);
  return buttons;
}

void PlaceBesideSideButtons(const QDialog& dialog, const SideButtons& buttons,
                            QWidget& main_panel) {
  const int left = dialog.width() - kSideButtonWidth - 4;
  int top = 8;
  for (QPushButton* button : {buttons.ok, buttons.cancel, buttons.help}) {
    button->setGeometry(left, top, kSideButtonWidth, kSideButtonHeight);
    top += kSideButtonStep;
  }
  main_panel.resize(left - 2 * main_panel.x(), dialog.height() - 2 * main_panel.y());
}

EditButtonRow MakeEditButtonRow(QWidget& panel, const EditButtonHints& hints, int top, int width) {
  EditButtonRow row;
  struct Button {
    QPushButton* EditButtonRow::*field;
    const char* name;
    const char* caption;
  };
  static constexpr Button kButtons[] = {
      {&EditButtonRow::tags, "TagsBtn", "{Ta&gs}"},
      {&EditButtonRow::undo, "UndoBtn", "&Undo"},
      {&EditButtonRow::cut, "CutBtn", "Cu&t"},
      {&EditButtonRow::copy, "CopyBtn", "Cop&y"},
      {&EditButtonRow::paste, "PasteBtn", "&Paste"},
      {&EditButtonRow::select_all, "SelectAllBtn", "Select &All"},
  };
  int left = 4;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    QPushButton* button = MakeDialogButton(&panel, kButtons[i].name, kButtons[i].caption, hints[i]);
    button->setGeometry(left, top, width, kEditButtonHeight);
    left += width + kEditButtonGap;
    row.*kButtons[i].field = button;
  }
  return row;
}

void RestoreDialogPlacement(QWidget& dialog, std::string_view section) {
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    QtPlacedForm placement(dialog, true);
    engine::RestoreFormPlacement(*ini, section, placement);
  } catch (const std::exception&) {
    // Without its placement the dialog keeps its designed one.
  }
}

void SaveDialogPlacement(QWidget& dialog, std::string_view section) {
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    engine::SaveFormPlacement(*ini, section, QtPlacedForm(dialog, true));
  } catch (const std::exception&) {
    // The placement is not kept this time.
  }
}

void MakeAbandonChangesQuestion(TMessageDialog& question) {
  question.SetMsgType(mtConfirmation);
  question.SetText("Abandon changes.\\nAre you sure?");
  question.SetButtons({mbYes, mbNo});
  question.SetDefaultButton(mbNo);
  question.SetMsgBeep(mbQuestion);
}

void RestWhileTagDialogOpen(TTagMenu& menu, QTimer& timer) {
  menu.SetNestedDialogHandler([&timer](bool running) {
    if (running) {
      timer.start();
    } else {
      timer.stop();
    }
  });
}

}  // namespace app
