// Dictionary > Info: the loaded dictionary's file, its three information lines and its number
// of entries.
#pragma once

#include <QDialog>

#include "app/main_form/main_window_queries.h"

class QLabel;
class QPushButton;

namespace app {

class TDictionaryInfoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TDictionaryInfoDlg(const MainWindowQueries& main_window, QWidget* owner = nullptr);

  QLabel* DictionaryLbl = nullptr;
  QLabel* CountLbl = nullptr;
  QLabel* Line1Lbl = nullptr;
  QLabel* Line2Lbl = nullptr;
  QLabel* Line3Lbl = nullptr;
  QPushButton* OKBtn = nullptr;
};

// Shows the dialog for the main window's current dictionary, modally.
void ShowDictionaryInfo(const MainWindowQueries& main_window, QWidget* owner = nullptr);

}  // namespace app
