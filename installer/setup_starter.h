// PREPSTEP's window: a plain screen saying that the setup files are being prepared, which at
// its first paint starts the setup archive $QMPRSET.EXE of the current folder and closes.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

namespace installer {

constexpr const char* kSetupArchive = "$QMPRSET.EXE";

// Starts the program file of the current folder with that name, as it is (no shell, no
// search path, nothing in the name expanded), without waiting for it; false when it could
// not be started.
bool StartFromCurrentFolder(const std::string& name);

class TStarterWindow : public QWidget {
  Q_OBJECT

 public:
  // start_archive starts the setup archive and answers whether it started.
  explicit TStarterWindow(std::function<bool()> start_archive, QWidget* parent = nullptr);

  bool ArchiveStarted() const { return archive_started_; }

 signals:
  void Closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartArchive();

  std::function<bool()> start_archive_;
  bool archive_started_ = false;
};

}  // namespace installer
