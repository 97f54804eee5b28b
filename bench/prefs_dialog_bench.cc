// The preferences dialog with a 10,000-entry dictionary open, on a real X server: how long
// File > Preferences takes until the dialog is up and taking input, and how long OK takes with
// a new hot key (the check that no other program holds it, the options stored, the key list
// rebuilt, the INI file written, the hook listening for the new key). A plain program: it
// copies itself as QUILLMRK into a program folder of its own beside the hook libraries and
// runs there (bench/run-prefs-bench.sh runs it on an X server of its own).
//
//   prefs_dialog_bench PROGRAM_FOLDER_WITH_QUILLMRK
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/adapters/qt_user_interface_hooks.h"
#include "app/dialogs/prefs_dlg.h"
#include "app/main_form/main_form.h"
#include "bench/app_program_folder.h"
#include "bench/timing_summary.h"
#include "platform/backend.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/messages.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 10'000;
constexpr int kRounds = 30;
constexpr char kRunFlag[] = "--in-program-folder";

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Watches the event loop until the preferences dialog is shown and has taken its first turn
// of events; then runs the step on it.
void WhenDialogUp(const std::function<void(app::TPreferencesDlg&)>& step) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    auto* dialog = qobject_cast<app::TPreferencesDlg*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    step(*dialog);
  });
  timer->start();
}

int RunInProgramFolder(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallChosenDesktop();
  platform::LoadFormatSettingsFromLocale();
  app::InstallQtUserInterfaceHooks();
  platform::SetPostedMessageWakeup([&application] {
    QMetaObject::invokeMethod(
        &application, [] { platform::DispatchPostedMessages(); }, Qt::QueuedConnection);
  });
  std::vector<double> shown;
  std::vector<double> applied;
  {
    app::TMainForm form;
    if (!form.Create()) return 1;
    form.show();
    QTimer::singleShot(500, &form, [&] {
      for (int round = 0; round < kRounds; ++round) {
        // F6 and F7 in turn: each OK takes a new hot key.
        const engine::KeyCode key = round % 2 == 0 ? 0x75 : 0x76;
        Clock::time_point ok_pressed;
        const Clock::time_point asked = Clock::now();
        WhenDialogUp([&](app::TPreferencesDlg& dialog) {
          shown.push_back(MillisecondsSince(asked));
          dialog.SetNewHotKey(key);
          ok_pressed = Clock::now();
          dialog.OKBtn->click();
        });
        form.Preferences1->trigger();
        applied.push_back(MillisecondsSince(ok_pressed));
        if (form.HotKeyCode != key) {
          std::fprintf(stderr, "prefs_dialog_bench: OK did not take the new hot key\n");
          break;
        }
      }
      form.NoConfirmExit = true;
      QApplication::quit();
    });
    QApplication::exec();
  }
  platform::SetPostedMessageWakeup({});
  const app_bench::Summary up = app_bench::Summarize(shown);
  const app_bench::Summary ok = app_bench::Summarize(applied);
  std::printf("%-58s %9s %9s %5s\n", "preferences, 10,000 entries open", "median", "worst", "runs");
  std::printf("%-58s %6.1f ms %6.1f ms %5zu\n", "File > Preferences until the dialog is up",
              up.median, up.worst, up.runs);
  std::printf("%-58s %6.1f ms %6.1f ms %5zu\n", "OK with a new hot key until applied and written",
              ok.median, ok.worst, ok.runs);
  return static_cast<int>(applied.size()) == kRounds ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == kRunFlag) return RunInProgramFolder(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s QUILLMRK\n", argv[0]);
    return 2;
  }
  try {
    const app_bench::ProgramFolder folder(argv[1], kEntries);
    folder.WriteSettings(false);
    // This program in place of QUILLMRK: the settings and the hook libraries are found beside
    // it under the program's own names.
    fs::copy_file("/proc/self/exe", folder.program(), fs::copy_options::overwrite_existing);
    const pid_t child = fork();
    if (child == 0) {
      execl(folder.program().c_str(), folder.program().c_str(), kRunFlag, nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  } catch (const platform::Exception& error) {
    std::fprintf(stderr, "prefs_dialog_bench: %s\n", error.what());
    return 1;
  }
}
