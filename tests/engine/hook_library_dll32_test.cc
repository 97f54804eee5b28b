// The binding with the real hook libraries of the program folder: each road of the system
// loads its build, binds every export with the binding's types (a type that differs from the
// library's fails the call under the sanitizers) and types a text into a window of the
// simulated desktop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/hook_library.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"

namespace engine {
namespace {

using platform::SystemVariant;

const std::string kRealProgramFolder = QM_REAL_HOOK_PROGRAM_DIR;

class SilentWindow : public platform::WindowProcedure {
 public:
  platform::LRESULT HandleMessage(platform::UINT, platform::WPARAM, platform::LPARAM) override {
    return 0;
  }
};

struct RealRoad {
  const char* name;
  SystemVariant variant;
  HookLibrary::Build build;
  const char* file_name;
  friend void PrintTo(const RealRoad& road, std::ostream* out) { *out << road.name; }
};

class HookLibraryWithDll32Test : public ::testing::TestWithParam<RealRoad> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRealProgramFolder + "/" + GetParam().file_name)) {
      GTEST_SKIP() << "the hook library is not built";
    }
    desktop_ = &platform::sim::InstallSimDesktop();
    // A lock of its own: other test programs may hold the library at the same time.
    desktop_->SetDesktopName("hook-library-binding-" + std::to_string(::getpid()));
    platform::SetProgramFileName(kRealProgramFolder + "/QUILLMRK");
    platform::SetSystemVariant(GetParam().variant);
  }

  void TearDown() override {
    library_.reset();
    platform::SetSystemVariant(std::nullopt);
    platform::SetProgramFileName("");
  }

  platform::sim::SimDesktop* desktop_ = nullptr;
  SilentWindow procedure_;
  platform::OwnWindow main_window_{procedure_};
  std::unique_ptr<HookLibrary> library_ = std::make_unique<HookLibrary>();
};

TEST_P(HookLibraryWithDll32Test, BindsTheLibraryAndTypesThroughIt) {
  const platform::HWND target = desktop_->CreateWindow();
  desktop_->SetFocus(target);
  library_->InitWin32Thunks();
  ASSERT_EQ(library_->LoadHookLibrary(main_window_.handle()), 0);
  ASSERT_EQ(library_->LoadedBuild(), GetParam().build);

  EXPECT_EQ(library_->HookInstallKeyboardFilter(true), 0);
  library_->HookSetFSMState(3);
  EXPECT_EQ(library_->HookGetFSMState(), 3);
  library_->HookSetJammedKey(0x4041);
  EXPECT_EQ(library_->HookGetJammedKey(), 0x4041);
  library_->HookSetJammedKey(0);
  library_->HookResetKeyCount();

  library_->HookDisplayText("Hi there", platform::kNoWindow, 1, 0);
  library_->HookWaitingForInsertDone();
  EXPECT_TRUE(desktop_->RunUntilIdle());
  EXPECT_EQ(desktop_->window(target).text(), "Hi there");
  std::uint32_t all = 0;
  std::uint32_t typing = 0;
  library_->HookGetKeyCount(all, typing);
  EXPECT_GT(typing, 0u);

  EXPECT_EQ(library_->HookInstallKeyboardFilter(false), 0);
  library_->UnloadHookLibrary(main_window_.handle());
  EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
}

const RealRoad kRealRoads[] = {
    {"Windows31", SystemVariant::kWindows31, HookLibrary::Build::kQM16DLL, "QM16DLL.so"},
    {"WindowsNT", SystemVariant::kWindowsNT, HookLibrary::Build::kQM32DLL, "QM32DLL.so"},
};

INSTANTIATE_TEST_SUITE_P(Systems, HookLibraryWithDll32Test, ::testing::ValuesIn(kRealRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
