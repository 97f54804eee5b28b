#include "installer/setup_starter.h"

#include <spawn.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QMetaObject>
#include <QPainter>
#include <filesystem>

#include "platform/desktop.h"

extern char** environ;

namespace installer {

bool StartFromCurrentFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return false;
  const std::string path = (folder / name).string();
  std::string argument0 = path;
  char* const arguments[] = {argument0.data(), nullptr};
  pid_t child = 0;
  // posix_spawn reports a program that cannot be run (missing, not executable) as its result.
  return ::posix_spawn(&child, path.c_str(), nullptr, nullptr, arguments, environ) == 0;
}

TStarterWindow::TStarterWindow(std::function<bool()> start_archive, QWidget* parent)
    : QWidget(parent), start_archive_(std::move(start_archive)) {
  setWindowTitle(QStringLiteral("SETUP"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  setPalette(white);
}

void TStarterWindow::paintEvent(QPaintEvent* /*event*/) {
  {
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("Preparing SETUP files (this may take a few minutes)..."));
  }
  if (archive_started_) return;
  archive_started_ = true;
  // After the paint: the error box must not open inside a paint event.
  QMetaObject::invokeMethod(
      this, [this] { StartArchive(); }, Qt::QueuedConnection);
}

void TStarterWindow::StartArchive() {
  bool started = false;
  try {
    started = start_archive_ && start_archive_();
  } catch (...) {
  }
  if (!started) {
    platform::MessageBeep(0);
    platform::MessageBox("Error loading $QMPRSET.EXE", "SETUP Error", platform::MB_OK);
  }
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

void TStarterWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit Closed();
}

}  // namespace installer
