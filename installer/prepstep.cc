// The program block of PREPSTEP: the starter window, shown maximised, until it has started
// the setup archive.
#include <QApplication>

#include "app/adapters/qt_user_interface_hooks.h"
#include "installer/setup_starter.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("SETUP"));
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallChosenDesktop();
  app::InstallQtUserInterfaceHooks();

  installer::TStarterWindow window(
      [] { return installer::StartFromCurrentFolder(installer::kSetupArchive); });
  QObject::connect(&window, &installer::TStarterWindow::Closed, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  window.showMaximized();
  return QApplication::exec();
}
