// QtPlacedForm: a Qt window's placement as the INI file keeps it.
#include "app/adapters/qt_placed_form.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ini_file.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace app {
namespace {

TEST(QtPlacedForm, ReadsAndSetsTheWindowsPlacement) {
  QWidget window;
  window.setGeometry(30, 40, 300, 200);
  QtPlacedForm form(window);
  EXPECT_EQ(form.Left(), 30);
  EXPECT_EQ(form.Top(), 40);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 200);
  form.SetLeft(-5);
  form.SetTop(70);
  form.SetWidth(320);
  form.SetHeight(180);
  EXPECT_EQ(window.pos(), QPoint(-5, 70));
  EXPECT_EQ(window.size(), QSize(320, 180));
}

TEST(QtPlacedForm, SizeableUnlessTheSizeIsFixedOrAsTold) {
  QWidget window;
  EXPECT_TRUE(QtPlacedForm(window).IsSizeable());
  window.setFixedSize(272, 96);
  EXPECT_FALSE(QtPlacedForm(window).IsSizeable());
  EXPECT_TRUE(QtPlacedForm(window, true).IsSizeable());
  QWidget other;
  EXPECT_FALSE(QtPlacedForm(other, false).IsSizeable());
}

TEST(QtPlacedForm, AClosedWindowReadsAsZero) {
  auto window = std::make_unique<QWidget>();
  window->setGeometry(30, 40, 300, 200);
  QtPlacedForm form(*window);
  window.reset();
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Width(), 0);
  EXPECT_FALSE(form.IsSizeable());
  form.SetLeft(10);
  form.SetWidth(10);
}

TEST(QtPlacedForm, ThePlacementSurvivesTheIniFile) {
  platform::sim::InstallSimDesktop();
  const testing_support::TemporaryFolder folder;
  platform::TIniFile ini(folder.File("QUILLMRK.INI"));
  QWidget saved;
  saved.setGeometry(120, 80, 500, 350);
  engine::SaveFormPlacement(ini, "MainForm", QtPlacedForm(saved));

  QWidget restored;
  restored.setGeometry(0, 0, 200, 100);
  QtPlacedForm form(restored);
  engine::RestoreFormPlacement(ini, "MainForm", form);
  EXPECT_EQ(restored.geometry(), QRect(120, 80, 500, 350));

  QWidget fixed;
  fixed.setFixedSize(272, 96);
  QtPlacedForm fixed_form(fixed);
  engine::RestoreFormPlacement(ini, "MainForm", fixed_form);
  EXPECT_EQ(fixed.geometry(), QRect(120, 80, 272, 96)) << "a fixed size is not restored";
}

}  // namespace
}  // namespace app
