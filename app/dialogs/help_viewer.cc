#include "app/dialogs/help_viewer.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "app/adapters/qt_text.h"

namespace app {
namespace {

struct TopicEntry {
  int context;
  const char* title;
  const char* text;
};

constexpr std::array<TopicEntry, 3> kTopics = {{
    {kHelpContents, "Quillmark Help",
     "Quillmark types the texts you keep in dictionaries into any program.\r\n\r\n"
     "Press the hot key (F10 unless you changed it) in the program you are working in. The "
     "Quillmark window comes up with the keyword box. Type a keyword: the list follows as you "
     "type and shows the entry's Text To Type. Press Enter (Type It): the window goes away and "
     "the text is typed into the program you came from. Esc (Hide) goes back without typing.\r\n"
     "\r\nA shortcut key given to an entry types that entry at once. A file shortcut opens a "
     "dictionary or starts a program.\r\n\r\nDictionaries are kept on pages below the list; "
     "the File menu opens, saves and closes them."},
    {kHelpMainWindow, "The Quillmark window",
     "Keyword: type the keyword of an entry. Up and Down move through the list; Ctrl+Left and "
     "Ctrl+Right change the dictionary page; Page Up, Page Down, Ctrl+Home and Ctrl+End move in "
     "the list.\r\n\r\nText to Type: the text of the entry shown.\r\n\r\nType It (Enter): types "
     "the text into the program that had the focus when the hot key was pressed.\r\n\r\nHide "
     "(Esc): puts the window away.\r\n\r\nAutoReplace: replaces keywords while you type in other "
     "programs."},
    {kHelpWarranty, "Warranty",
     "Quillmark is provided as is, without warranty of any kind, express or implied. In no "
     "event shall the authors be liable for any claim, damages or other liability arising from "
     "the use of the program."},
}};

QPointer<QDialog>& HelpWindow() {
  static QPointer<QDialog> window;
  return window;
}

}  // namespace

HelpTopic HelpTopicOf(int context) {
  for (const TopicEntry& topic : kTopics) {
    if (topic.context == context) return {topic.title, topic.text};
  }
  return {kTopics[0].title, kTopics[0].text};
}

void ShowHelpContext(QWidget* owner, int context) {
  QPointer<QDialog>& window = HelpWindow();
  if (window == nullptr) {
    window = new QDialog(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    window->resize(420, 300);
    auto* layout = new QVBoxLayout(window);
    auto* text = new QPlainTextEdit(window);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("Close"), window);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
  }
  const HelpTopic topic = HelpTopicOf(context);
  window->setWindowTitle(QStringFromAnsi(topic.title));
  window->findChild<QPlainTextEdit*>(QStringLiteral("HelpText"))
      ->setPlainText(
          QStringFromAnsi(topic.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace app
