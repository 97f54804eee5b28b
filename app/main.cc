// The program block of QUILLMRK: the desktop, the application and its main window.
#include <QApplication>
#include <QMetaObject>

#include "app/adapters/qt_user_interface_hooks.h"
#include "app/adapters/shown_window_watch.h"
#include "app/controls/hint_pause_style.h"
#include "app/main_form/main_form.h"
#include "platform/backend.h"
#include "platform/format_settings.h"
#include "platform/messages.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(
      app::kBaseCaption.data(), static_cast<qsizetype>(app::kBaseCaption.size())));
  // The main window ends the program, not the last window that happens to close (a message box
  // may be the only window shown while the main window is out of the way).
  QApplication::setQuitOnLastWindowClosed(false);
  // Hints show after 400 ms.
  QApplication::setStyle(new app::HintPauseStyle);

  // The real desktop when there is a display, the simulated one otherwise; chosen once.
  platform::InstallChosenDesktop();
  platform::LoadFormatSettingsFromLocale();
  app::InstallQtUserInterfaceHooks();
  app::KeepShownWindowsOnScreen(application);
  // Messages posted to the program's windows (from this thread or the desktop's) are delivered
  // by the event loop.
  platform::SetPostedMessageWakeup([&application] {
    QMetaObject::invokeMethod(
        &application, [] { platform::DispatchPostedMessages(); }, Qt::QueuedConnection);
  });

  int status = 0;
  {
    app::TMainForm form;
    QObject::connect(&form, &app::TMainForm::FormClosed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    if (form.Create()) {
      form.show();
      status = QApplication::exec();
    } else {
      // An error in the settings ended the program at start.
      status = 1;
    }
  }
  platform::SetPostedMessageWakeup({});
  return status;
}
