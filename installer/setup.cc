// The program block of SETUP: the application and its one window.
#include <QApplication>

#include "app/adapters/qt_user_interface_hooks.h"
#include "installer/setup_main_form.h"
#include "installer/setup_messages.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(
      QString::fromLatin1(installer::kSetupTitle.data(), installer::kSetupTitle.size()));
  // The window ends the program, not a message box that closes while it is out of sight.
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallChosenDesktop();
  app::InstallQtUserInterfaceHooks();

  installer::TMainForm form;
  if (!form.FormCreate()) return 1;
  QObject::connect(&form, &installer::TMainForm::FormClosed, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  form.showMaximized();
  return QApplication::exec();
}
