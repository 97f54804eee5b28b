#include <gtest/gtest.h>

#include <string>

#include "engine/utilities.h"
#include "platform/exceptions.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace engine {
namespace {

using testing_support::TemporaryFolder;

struct Placement {
  int top = 0, left = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "top " << p.top << " left " << p.left << " width " << p.width << " height "
             << p.height;
}

class FakeForm : public PlacedForm {
 public:
  FakeForm(Placement placement, bool sizeable) : p_(placement), sizeable_(sizeable) {}
  int Top() const override { return p_.top; }
  int Left() const override { return p_.left; }
  int Width() const override { return p_.width; }
  int Height() const override { return p_.height; }
  void SetTop(int top) override { p_.top = top; }
  void SetLeft(int left) override { p_.left = left; }
  void SetWidth(int width) override { p_.width = width; }
  void SetHeight(int height) override { p_.height = height; }
  bool IsSizeable() const override { return sizeable_; }
  const Placement& placement() const { return p_; }

 private:
  Placement p_;
  bool sizeable_;
};

// The sim screen is set to 1000 x 800 pixels; the form is 200 wide and 100 high as designed.
class FormPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::sim::InstallSimDesktop().SetScreen({1000, 800}); }

  Placement Restore(const std::string& section_lines, bool sizeable) {
    folder_.Write("QUILLMRK.INI", "[Form]\n" + section_lines);
    // An INI object reads its file once: each case opens the file anew.
    const platform::TIniFile ini(folder_.File("QUILLMRK.INI"));
    FakeForm form({5, 6, 200, 100}, sizeable);
    RestoreFormPlacement(ini, "Form", form);
    return form.placement();
  }

  TemporaryFolder folder_;
  platform::TIniFile ini_{folder_.File("QUILLMRK.INI")};
};

TEST_F(FormPlacementTest, SaveWritesTopLeftHeightWidthInThatOrder) {
  const FakeForm form({10, 20, 300, 400}, true);
  SaveFormPlacement(ini_, "MainForm", form);
  EXPECT_EQ(folder_.Read("QUILLMRK.INI"), "[MainForm]\nTop=10\nLeft=20\nHeight=400\nWidth=300\n");
}

TEST_F(FormPlacementTest, RestoreFollowsTheStoredValuesAndTheScreenEdges) {
  struct Case {
    const char* name;
    std::string lines;
    bool sizeable;
    Placement result;
  };
  const Case cases[] = {
      {"no section centres", "", true, {350, 400, 200, 100}},
      {"stored position", "Top=30\nLeft=40\n", true, {30, 40, 200, 100}},
      // Centring uses the designed size: the stored size is read after it.
      {"stored size", "Width=500\nHeight=250\n", true, {350, 400, 500, 250}},
      {"negative top goes to the bottom edge", "Top=-5\nLeft=40\n", true, {700, 40, 200, 100}},
      {"negative left goes to the right edge", "Top=30\nLeft=-1\n", true, {30, 800, 200, 100}},
      {"more than half below the bottom", "Top=751\n", true, {700, 400, 200, 100}},
      {"exactly half below stays", "Top=750\n", true, {750, 400, 200, 100}},
      {"more than half right of the screen", "Left=901\n", true, {350, 800, 200, 100}},
      {"negative size counts as its absolute value",
       "Width=-300\nHeight=-50\n",
       true,
       {350, 400, 300, 50}},
      {"fixed size ignores stored size",
       "Top=30\nLeft=40\nWidth=900\nHeight=700\n",
       false,
       {30, 40, 200, 100}},
      {"limits of 16 bits pass", "Top=-32768\nLeft=32767\n", true, {700, 800, 200, 100}},
      {"not a number keeps the default", "Top=high\n", true, {350, 400, 200, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(Restore(c.lines, c.sizeable), c.result) << c.name;
}

TEST_F(FormPlacementTest, ValueOutsideSixteenBitsRaisesRangeError) {
  for (const char* lines : {"Top=32768\n", "Left=-32769\n", "Width=100000\n", "Height=$10000\n"}) {
    EXPECT_THROW(Restore(lines, true), platform::ERangeError) << lines;
  }
}

TEST_F(FormPlacementTest, SavedPlacementRestoresUnchanged) {
  const FakeForm saved({123, 456, 321, 234}, true);
  SaveFormPlacement(ini_, "Form", saved);
  FakeForm restored({0, 0, 50, 50}, true);
  RestoreFormPlacement(ini_, "Form", restored);
  EXPECT_EQ(restored.placement(), saved.placement());
}

TEST_F(FormPlacementTest, CenterOnScreenNeverGoesNegative) {
  FakeForm small({0, 0, 200, 100}, true);
  CenterOnScreen(small);
  EXPECT_EQ(small.placement(), (Placement{350, 400, 200, 100}));
  FakeForm large({9, 9, 1200, 900}, true);
  CenterOnScreen(large);
  EXPECT_EQ(large.placement(), (Placement{0, 0, 1200, 900}));
}

TEST(OpenProgramIni, TheModulesExtensionBecomesIni) {
  struct Case {
    const char* program;
    const char* ini;
  };
  const Case cases[] = {
      {"/opt/qm/QUILLMRK", "/opt/qm/QUILLMRK.INI"},
      {"/opt/qm/QUILLMRK.EXE", "/opt/qm/QUILLMRK.INI"},
      {"/opt/q.m/QUILLMRK", "/opt/q.m/QUILLMRK.INI"},
      {"/opt/qm/.quillmark", "/opt/qm/.quillmark.INI"},
  };
  for (const Case& c : cases) {
    platform::SetProgramFileName(c.program);
    EXPECT_EQ(OpenProgramIni()->FileName(), c.ini) << c.program;
  }
  platform::SetProgramFileName("");
}

TEST(OpenProgramIni, APluginGetsTheIniBesideItsOwnFile) {
  // The platform library is a shared object like a link library.
  const auto* address = reinterpret_cast<const void*>(&platform::ProgramFileName);
  const std::string module = platform::ModuleFileName(address);
  ASSERT_NE(module.find(".so"), std::string::npos) << module;
  EXPECT_EQ(OpenProgramIni(address)->FileName(), module.substr(0, module.rfind('.')) + ".INI");
}

}  // namespace
}  // namespace engine
