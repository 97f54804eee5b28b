#include "engine/hook_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hook_call_log.h"
#include "platform/desktop.h"
#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace engine {
namespace {

using platform::HWND;
using platform::SystemVariant;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The main window, with bits above the low 32 so that a cut handle shows.
constexpr HWND kMainWindow = platform::kOwnWindowTag | 0x0000'00C0'0000'0042;
constexpr HWND kTargetWindow = HWND{0xA5} << 32 | 0x17;

const std::string kProgramFolder = QM_FAKE_HOOK_PROGRAM_DIR;
const std::string kIncompleteFolder = QM_FAKE_HOOK_INCOMPLETE_DIR;

struct ShownBox {
  std::string text;
  std::string caption;
  platform::UINT type;
  bool operator==(const ShownBox&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ShownBox& box) {
    return out << box.caption << ": " << box.text << " (type " << box.type << ")";
  }
};

// What a call looked like, without the details the fake adds.
struct CallSeen {
  std::string name;
  std::vector<std::uint64_t> arguments;
  bool operator==(const CallSeen&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const CallSeen& call) {
    out << call.name << "(";
    for (std::uint64_t argument : call.arguments) out << std::hex << "0x" << argument << " ";
    return out << ")";
  }
};

std::vector<CallSeen> CallsSeen() {
  std::vector<CallSeen> seen;
  for (const fake_hook::Call& call : fake_hook::TheCallLog().calls()) {
    seen.push_back({call.name, call.arguments});
  }
  return seen;
}

class HookLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    platform::SetSystemVariant(SystemVariant::kWindowsNT);
    UseProgramFolder(kProgramFolder);
    fake_hook::TheCallLog().Reset();
    platform::UserInterfaceHooks hooks;
    hooks.message_box = [this](std::string_view text, std::string_view caption,
                               platform::UINT type) {
      boxes_.push_back({std::string(text), std::string(caption), type});
      return 1;
    };
    platform::SetUserInterfaceHooks(std::move(hooks));
  }

  void TearDown() override {
    library_.reset();  // calls into the fake while it is still loaded
    platform::SetSystemVariant(std::nullopt);
    for (const char* name : {"KERNEL", "KERNEL32.DLL", "USER32.DLL"}) {
      platform::SetSystemModuleMissing(name, false);
    }
    platform::SetProgramFileName("");
    platform::SetUserInterfaceHooks({});
  }

  static void UseProgramFolder(const std::string& folder) {
    platform::SetProgramFileName(folder + "/QUILLMRK");
  }

  // The program's start: the thunk, then the library.
  std::int16_t Start(SystemVariant variant) {
    platform::SetSystemVariant(variant);
    library_->InitWin32Thunks();
    return library_->LoadHookLibrary(kMainWindow);
  }

  void ForgetCalls() {
    const fake_hook::Answers answers = fake_hook::TheCallLog().answers();
    fake_hook::TheCallLog().Reset();
    fake_hook::TheCallLog().answers() = answers;
  }

  static ShownBox ErrorBox(const std::string& text) {
    return {text, "Error", platform::MB_OK | platform::MB_ICONHAND};
  }

  platform::sim::SimDesktop* desktop_ = nullptr;
  std::unique_ptr<HookLibrary> library_ = std::make_unique<HookLibrary>();
  std::vector<ShownBox> boxes_;
};

// ---- The three systems

struct Road {
  const char* name;
  SystemVariant variant;
  bool thunk_ready;
  bool windows_nt;
  HookLibrary::Build build;
  const char* build_name;
  const char* file_name;
  friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

const Road kRoads[] = {
    {"Windows31", SystemVariant::kWindows31, false, false, HookLibrary::Build::kQM16DLL, "QM16DLL",
     "QM16DLL.so"},
    {"Windows95", SystemVariant::kWindows95, true, false, HookLibrary::Build::kQM16DLL, "QM16DLL",
     "QM16DLL.so"},
    {"WindowsNT", SystemVariant::kWindowsNT, true, true, HookLibrary::Build::kQM32DLL, "QM32DLL",
     "QM32DLL.so"},
};

class HookLibraryRoadTest : public HookLibraryTest, public ::testing::WithParamInterface<Road> {};

TEST_P(HookLibraryRoadTest, LoadsTheBuildOfTheSystemFromTheProgramFolder) {
  const Road& road = GetParam();
  platform::SetSystemVariant(road.variant);

  EXPECT_EQ(library_->InitWin32Thunks(), road.thunk_ready);
  EXPECT_EQ(library_->IsThunkReady(), road.thunk_ready);
  EXPECT_EQ(library_->IsWindowsNT(), road.windows_nt);
  EXPECT_EQ(library_->LoadHookLibrary(kMainWindow), 0);

  EXPECT_THAT(boxes_, IsEmpty());  // Windows 3.1's missing thunk is not reported
  EXPECT_EQ(library_->LoadedBuild(), road.build);
  const auto calls = fake_hook::TheCallLog().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].build, road.build_name);
  EXPECT_EQ(calls[0].name, "InitHooksDll");
  EXPECT_THAT(calls[0].arguments, ElementsAre(kMainWindow));  // the whole handle
  // Loaded by its full path in the program folder.
  EXPECT_EQ(std::filesystem::path(calls[0].module_path),
            std::filesystem::path(kProgramFolder) / road.file_name);
}

TEST_P(HookLibraryRoadTest, Win32FunctionsWorkWhereverTheThunkIs) {
  const Road& road = GetParam();
  ASSERT_EQ(Start(road.variant), 0);
  const HWND target = desktop_->CreateWindow();
  const HWND other = desktop_->CreateWindow();
  desktop_->SetForegroundWindow(other);
  const std::uint32_t target_thread = desktop_->GetWindowThreadProcessId(target);
  ASSERT_NE(target_thread, 0u);

  EXPECT_EQ(library_->GetForegroundWindow32(), road.thunk_ready ? other : platform::kNoWindow);
  EXPECT_EQ(library_->SetForegroundWindow32(target), road.thunk_ready);
  EXPECT_EQ(desktop_->GetForegroundWindow(), road.thunk_ready ? target : other);
  EXPECT_EQ(library_->GetWindowThreadProcessId32(target), road.thunk_ready ? target_thread : 0u);
  EXPECT_EQ(
      library_->AttachThreadInput32(platform::sim::SimDesktop::kProgramThread, target_thread, 1),
      road.thunk_ready);
  EXPECT_EQ(desktop_->IsThreadAttached(platform::sim::SimDesktop::kProgramThread, target_thread),
            road.thunk_ready);

  desktop_->ClearKeyLog();
  library_->KeybdEvent32(0x41, 0x1E, 0, 0);
  library_->KeybdEvent32(0x41, 0x1E, platform::KEYEVENTF_KEYUP, 0);
  if (road.thunk_ready) {
    ASSERT_EQ(desktop_->key_log().size(), 2u);
    EXPECT_EQ(desktop_->key_log()[0].vk, 0x41);
    EXPECT_TRUE(desktop_->key_log()[0].injected);
    EXPECT_EQ(desktop_->key_log()[1].key_data & platform::kKeyDataRelease,
              platform::kKeyDataRelease);
  } else {
    EXPECT_THAT(desktop_->key_log(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, HookLibraryRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every wrapper through each build

struct WrapperCase {
  const char* name;
  // Sets the fake's answer, calls the wrapper and answers what the wrapper answered.
  std::function<std::int64_t(HookLibrary&, fake_hook::Answers&)> call;
  std::int64_t expected_result;
  CallSeen expected_call;
};

const std::vector<WrapperCase>& WrapperCases() {
  static const std::vector<WrapperCase> cases = {
      {"filter on",
       [](HookLibrary& library, fake_hook::Answers&) {
         return library.HookInstallKeyboardFilter(true);
       },
       0,
       {"InstallKeyboardFilter", {1}}},
      {"filter off, the library's -1 passed on",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.install_keyboard_filter = -1;
         return library.HookInstallKeyboardFilter(false);
       },
       -1,
       {"InstallKeyboardFilter", {0}}},
      {"state set",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.HookSetFSMState(3);
         return 0;
       },
       0,
       {"SetFSMState", {3}}},
      {"negative state set, as its byte",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.HookSetFSMState(-1);
         return 0;
       },
       0,
       {"SetFSMState", {0xFF}}},
      {"state read",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.fsm_state = 5;
         return library.HookGetFSMState();
       },
       5,
       {"GetFSMState", {}}},
      {"negative state read",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.fsm_state = -1;
         return library.HookGetFSMState();
       },
       -1,
       {"GetFSMState", {}}},
      {"jammed key set, zero-extended",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.HookSetJammedKey(0xA041);
         return 0;
       },
       0,
       {"SetJammedKey", {0xA041}}},
      {"jammed key read",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.jammed_key = 0x8041;
         return library.HookGetJammedKey();
       },
       0x8041,
       {"GetJammedKey", {}}},
      {"key counts reset",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.HookResetKeyCount();
         return 0;
       },
       0,
       {"ResetKeyCount", {}}},
      {"calling window, whole",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.calling_window = kTargetWindow;
         return static_cast<std::int64_t>(library.HookGetCallingHwnd());
       },
       static_cast<std::int64_t>(kTargetWindow),
       {"GetCallingHwnd", {}}},
      {"caret position",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.caret_position = 0x00C8'0064;
         return library.HookGetCaretScreenPos();
       },
       0x00C8'0064,
       {"GetCaretScreenPos", {}}},
      {"caret position with the high bit set",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.caret_position = 0xFFFF'FFF6;
         return library.HookGetCaretScreenPos();
       },
       0xFFFF'FFF6,
       {"GetCaretScreenPos", {}}},
      {"playback started, its answer dropped",
       [](HookLibrary& library, fake_hook::Answers& answers) {
         answers.install_playback = -2;
         library.HookInstallPlayBackFunc();
         return 0;
       },
       0,
       {"InstallPlayBackFunc", {1}}},
      {"insert done polled",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.HookWaitingForInsertDone();
         return 0;
       },
       0,
       {"WaitingForInsertDone", {}}},
      {"library unloaded",
       [](HookLibrary& library, fake_hook::Answers&) {
         library.UnloadHookLibrary(kMainWindow);
         return 0;
       },
       0,
       {"UninstallHooksDll", {kMainWindow}}},
  };
  return cases;
}

// The Windows 95 road calls QM16DLL directly; the NT road calls QM32DLL through the thunk.
const Road kBuildRoads[] = {kRoads[1], kRoads[2]};

class HookLibraryBuildTest : public HookLibraryTest, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    ASSERT_EQ(Start(GetParam().variant), 0);
    ASSERT_EQ(library_->LoadedBuild(), GetParam().build);
    ForgetCalls();
  }
};

TEST_P(HookLibraryBuildTest, EveryWrapperCallsItsExport) {
  for (const WrapperCase& wrapper : WrapperCases()) {
    SCOPED_TRACE(wrapper.name);
    library_ = std::make_unique<HookLibrary>();
    ASSERT_EQ(Start(GetParam().variant), 0);
    fake_hook::TheCallLog().Reset();

    EXPECT_EQ(wrapper.call(*library_, fake_hook::TheCallLog().answers()), wrapper.expected_result);
    EXPECT_THAT(CallsSeen(), ElementsAre(wrapper.expected_call));
    for (const fake_hook::Call& call : fake_hook::TheCallLog().calls()) {
      EXPECT_EQ(call.build, GetParam().build_name);
    }
  }
}

TEST_P(HookLibraryBuildTest, KeyCountsArriveInTheCallersVariables) {
  fake_hook::TheCallLog().answers().count_all = 4'000'000'000u;
  fake_hook::TheCallLog().answers().count_typing = 42;
  std::uint32_t all = 0;
  std::uint32_t typing = 0;
  library_->HookGetKeyCount(all, typing);
  EXPECT_EQ(all, 4'000'000'000u);
  EXPECT_EQ(typing, 42u);
}

TEST_P(HookLibraryBuildTest, TheShutdownOrderStillReachesTheLibrary) {
  // Shutdown lets the thunk go before it turns the filter off and unloads the library.
  library_->DoneWin32Thunks();
  EXPECT_FALSE(library_->IsWindowsNT());
  EXPECT_EQ(library_->HookInstallKeyboardFilter(false), 0);
  library_->UnloadHookLibrary(kMainWindow);

  EXPECT_THAT(CallsSeen(), ElementsAre(CallSeen{"InstallKeyboardFilter", {0}},
                                       CallSeen{"UninstallHooksDll", {kMainWindow}}));
  EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
}

TEST_P(HookLibraryBuildTest, ALibraryStillLoadedAtTheEndIsTurnedOffAndUnloaded) {
  library_.reset();
  EXPECT_THAT(CallsSeen(), ElementsAre(CallSeen{"InstallKeyboardFilter", {0}},
                                       CallSeen{"UninstallHooksDll", {kMainWindow}}));
}

TEST_P(HookLibraryBuildTest, LoadingAgainLetsTheFirstLoadGo) {
  EXPECT_EQ(library_->LoadHookLibrary(kMainWindow), 0);
  EXPECT_THAT(CallsSeen(), ElementsAre(CallSeen{"InstallKeyboardFilter", {0}},
                                       CallSeen{"UninstallHooksDll", {kMainWindow}},
                                       CallSeen{"InitHooksDll", {kMainWindow}}));
  EXPECT_EQ(library_->LoadedBuild(), GetParam().build);
}

INSTANTIATE_TEST_SUITE_P(Builds, HookLibraryBuildTest, ::testing::ValuesIn(kBuildRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The text

using HookDisplayTextTest = HookLibraryTest;

TEST_F(HookDisplayTextTest, QM16DLLGetsTheTextItself) {
  ASSERT_EQ(Start(SystemVariant::kWindows95), 0);
  ForgetCalls();
  library_->HookDisplayText(std::string_view("Hello\r\nW\xE9lt\0rest", 15), kTargetWindow, 1, 25);

  const auto calls = fake_hook::TheCallLog().CallsOf("DisplayText");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Hello\r\nW\xE9lt");  // up to the first zero byte
  ASSERT_EQ(calls[0].arguments.size(), 4u);
  EXPECT_EQ(calls[0].arguments[1], kTargetWindow);
  EXPECT_EQ(calls[0].arguments[2], 1u);
  EXPECT_EQ(calls[0].arguments[3], 25u);
  EXPECT_EQ(fake_hook::TheCallLog().calls().size(), 1u);
}

// QM32DLL: SetText per byte, SetText(0, length), then DisplayText(0, ...).
std::vector<CallSeen> TextRoad(std::string_view bytes, HWND target, std::uint8_t after,
                               std::uint32_t delay) {
  std::vector<CallSeen> calls;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    calls.push_back({"SetText", {static_cast<std::uint8_t>(bytes[i]), i}});
  }
  calls.push_back({"SetText", {0, bytes.size()}});
  calls.push_back({"DisplayText", {0, target, after, delay}});
  return calls;
}

TEST_F(HookDisplayTextTest, QM32DLLGetsTheTextByteByByte) {
  struct TextCase {
    const char* name;
    std::string_view given;
    std::string_view sent;
  };
  const TextCase cases[] = {
      {"plain", "Hi", "Hi"},
      {"bytes above 127 zero-extended", "\xE9\xFF\x80", "\xE9\xFF\x80"},
      {"up to the first zero byte", std::string_view("AB\0CD", 5), "AB"},
      {"empty: only the end", "", ""},
  };
  ASSERT_EQ(Start(SystemVariant::kWindowsNT), 0);
  for (const TextCase& text : cases) {
    SCOPED_TRACE(text.name);
    ForgetCalls();
    library_->HookDisplayText(text.given, kTargetWindow, 1, 7);
    EXPECT_EQ(CallsSeen(), TextRoad(text.sent, kTargetWindow, 1, 7));
  }
}

TEST_F(HookDisplayTextTest, QM32DLLGetsEveryByteOfALongText) {
  std::string text(40000, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(1 + i % 255);
  ASSERT_EQ(Start(SystemVariant::kWindowsNT), 0);
  ForgetCalls();

  library_->HookDisplayText(text, platform::kNoWindow, 1, 0);

  const std::vector<CallSeen> calls = CallsSeen();
  ASSERT_EQ(calls.size(), 40002u);
  EXPECT_EQ(calls, TextRoad(text, platform::kNoWindow, 1, 0));
  EXPECT_EQ(calls[40000], (CallSeen{"SetText", {0, 40000}}));
}

// ---- No library

TEST_F(HookLibraryTest, EveryWrapperAnswersItsDefaultWithoutALibrary) {
  struct Moment {
    const char* name;
    std::optional<SystemVariant> loaded_on;  // loaded and unloaded again before the checks
  };
  const Moment moments[] = {{"never loaded", std::nullopt},
                            {"QM16DLL unloaded", SystemVariant::kWindows95},
                            {"QM32DLL unloaded", SystemVariant::kWindowsNT}};
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    library_ = std::make_unique<HookLibrary>();
    if (moment.loaded_on) {
      ASSERT_EQ(Start(*moment.loaded_on), 0);
      library_->UnloadHookLibrary(kMainWindow);
    }
    fake_hook::TheCallLog().Reset();
    fake_hook::TheCallLog().answers().fsm_state = 5;  // would show if the library answered

    EXPECT_EQ(library_->HookInstallKeyboardFilter(true), -1);
    EXPECT_EQ(library_->HookGetFSMState(), 0);
    EXPECT_EQ(library_->HookGetJammedKey(), 0);
    EXPECT_EQ(library_->HookGetCallingHwnd(), platform::kNoWindow);
    EXPECT_EQ(library_->HookGetCaretScreenPos(), 0u);
    std::uint32_t all = 7;
    std::uint32_t typing = 7;
    library_->HookGetKeyCount(all, typing);
    EXPECT_EQ(all, 0u);
    EXPECT_EQ(typing, 0u);
    library_->HookDisplayText("text", kTargetWindow, 1, 0);
    library_->HookSetFSMState(1);
    library_->HookSetJammedKey(0x41);
    library_->HookResetKeyCount();
    library_->HookInstallPlayBackFunc();
    library_->HookWaitingForInsertDone();
    library_->UnloadHookLibrary(kMainWindow);

    EXPECT_THAT(fake_hook::TheCallLog().calls(), IsEmpty());
    EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
  }
}

TEST_F(HookLibraryTest, Win32FunctionsAnswerTheirDefaultsWithoutTheThunk) {
  const HWND target = desktop_->CreateWindow();
  desktop_->SetForegroundWindow(target);
  const std::uint32_t thread = desktop_->GetWindowThreadProcessId(target);
  // Never set up, and let go again.
  for (bool set_up_and_done : {false, true}) {
    SCOPED_TRACE(set_up_and_done ? "after DoneWin32Thunks" : "never set up");
    library_ = std::make_unique<HookLibrary>();
    if (set_up_and_done) {
      ASSERT_TRUE(library_->InitWin32Thunks());
      library_->DoneWin32Thunks();
    }
    desktop_->ClearKeyLog();
    EXPECT_FALSE(library_->IsWindowsNT());
    EXPECT_EQ(library_->GetForegroundWindow32(), platform::kNoWindow);
    EXPECT_FALSE(library_->SetForegroundWindow32(target));
    EXPECT_EQ(library_->GetWindowThreadProcessId32(target), 0u);
    EXPECT_FALSE(
        library_->AttachThreadInput32(platform::sim::SimDesktop::kProgramThread, thread, 1));
    library_->KeybdEvent32(0x41, 0x1E, 0, 0);
    EXPECT_THAT(desktop_->key_log(), IsEmpty());
    EXPECT_FALSE(desktop_->IsThreadAttached(platform::sim::SimDesktop::kProgramThread, thread));
  }
}

TEST_F(HookLibraryTest, Win32FunctionsRefuseAMissingWindowOrThread) {
  ASSERT_TRUE(library_->InitWin32Thunks());
  const HWND target = desktop_->CreateWindow();
  desktop_->SetForegroundWindow(target);
  const std::uint32_t thread = desktop_->GetWindowThreadProcessId(target);

  EXPECT_FALSE(library_->SetForegroundWindow32(platform::kNoWindow));
  EXPECT_EQ(desktop_->GetForegroundWindow(), target);
  EXPECT_EQ(library_->GetWindowThreadProcessId32(platform::kNoWindow), 0u);
  EXPECT_FALSE(library_->AttachThreadInput32(0, thread, 1));
  EXPECT_FALSE(library_->AttachThreadInput32(thread, 0, 1));
}

// ---- Failures

TEST_F(HookLibraryTest, AMissingLibraryFileIsReportedWithItsFullPath) {
  struct MissingCase {
    const char* name;
    SystemVariant variant;
    const char* present;  // the other build lies in the folder
    const char* missing;
  };
  const MissingCase cases[] = {
      // QM16DLL is not tried in its place.
      {"NT without QM32DLL", SystemVariant::kWindowsNT, "QM16DLL.so", "QM32DLL.so"},
      {"Windows 3.1 without QM16DLL", SystemVariant::kWindows31, "QM32DLL.so", "QM16DLL.so"},
      {"Windows 95 without QM16DLL", SystemVariant::kWindows95, "QM32DLL.so", "QM16DLL.so"},
  };
  for (const MissingCase& missing : cases) {
    SCOPED_TRACE(missing.name);
    testing_support::TemporaryFolder folder;
    std::filesystem::copy_file(kProgramFolder + "/" + missing.present,
                               folder.File(missing.present));
    UseProgramFolder(folder.path());
    library_ = std::make_unique<HookLibrary>();
    boxes_.clear();
    fake_hook::TheCallLog().Reset();

    EXPECT_EQ(Start(missing.variant), -1);

    EXPECT_THAT(boxes_, ElementsAre(ErrorBox("Error loading " + folder.File(missing.missing))));
    EXPECT_THAT(fake_hook::TheCallLog().calls(), IsEmpty());
    EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
    EXPECT_EQ(library_->HookInstallKeyboardFilter(true), -1);
  }
}

TEST_F(HookLibraryTest, AFileThatIsNoLibraryIsReported) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    testing_support::TemporaryFolder folder;
    folder.Write(road.file_name, "MZ not a shared object");
    UseProgramFolder(folder.path());
    library_ = std::make_unique<HookLibrary>();
    boxes_.clear();

    EXPECT_EQ(Start(road.variant), -1);
    EXPECT_THAT(boxes_, ElementsAre(ErrorBox("Error loading " + folder.File(road.file_name))));
    EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
  }
}

TEST_F(HookLibraryTest, ALibraryWithoutAnExportIsReportedAndLetGo) {
  UseProgramFolder(kIncompleteFolder);
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    library_ = std::make_unique<HookLibrary>();
    boxes_.clear();
    fake_hook::TheCallLog().Reset();

    EXPECT_EQ(Start(road.variant), -1);

    EXPECT_THAT(boxes_,
                ElementsAre(ErrorBox("Error loading " + kIncompleteFolder + "/" + road.file_name)));
    // Never initialised; the unload that follows the failure is all the library hears.
    EXPECT_THAT(CallsSeen(), ElementsAre(CallSeen{"UninstallHooksDll", {kMainWindow}}));
    EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kNone);
    EXPECT_EQ(library_->HookGetFSMState(), 0);
  }
}

TEST_F(HookLibraryTest, AnotherCopyHoldingTheLibraryIsPassedOnSilently) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    library_ = std::make_unique<HookLibrary>();
    fake_hook::TheCallLog().Reset();
    fake_hook::TheCallLog().answers().init_hooks_dll = -1;

    EXPECT_EQ(Start(road.variant), -1);
    EXPECT_THAT(boxes_, IsEmpty());
    EXPECT_EQ(library_->LoadedBuild(), road.build);
  }
}

TEST_F(HookLibraryTest, SettingUpTheThunkTwiceIsRefused) {
  ASSERT_TRUE(library_->InitWin32Thunks());
  try {
    library_->InitWin32Thunks();
    ADD_FAILURE() << "no exception";
  } catch (const platform::EAbort&) {
    ADD_FAILURE() << "a silent abort";
  } catch (const platform::Exception& error) {
    EXPECT_STREQ(error.what(), "WOW Library already loaded!");
  }
  EXPECT_TRUE(library_->IsWindowsNT());  // the first set-up stands

  library_->DoneWin32Thunks();
  EXPECT_TRUE(library_->InitWin32Thunks());
}

TEST_F(HookLibraryTest, WithoutKernelTheUserIsWarnedAndQM16DLLIsUsed) {
  platform::SetSystemModuleMissing("KERNEL", true);

  EXPECT_EQ(Start(SystemVariant::kWindowsNT), 0);

  EXPECT_THAT(boxes_, ElementsAre(ShownBox{"WARNING: Unable to load Windows KERNEL", "Error",
                                           platform::MB_OK}));
  EXPECT_FALSE(library_->IsThunkReady());
  EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kQM16DLL);
  // KERNEL was never held: a second set-up is no error.
  platform::SetSystemModuleMissing("KERNEL", false);
  EXPECT_TRUE(library_->InitWin32Thunks());
}

TEST_F(HookLibraryTest, AMissing32BitSystemLibraryLeavesTheThunkUnsetSilently) {
  for (const char* name : {"KERNEL32.DLL", "USER32.DLL"}) {
    SCOPED_TRACE(name);
    platform::SetSystemModuleMissing(name, true);
    library_ = std::make_unique<HookLibrary>();

    EXPECT_EQ(Start(SystemVariant::kWindowsNT), 0);

    EXPECT_THAT(boxes_, IsEmpty());
    EXPECT_FALSE(library_->IsThunkReady());
    EXPECT_FALSE(library_->IsWindowsNT());
    EXPECT_EQ(library_->LoadedBuild(), HookLibrary::Build::kQM16DLL);
    // Everything was let go, KERNEL too: setting up again works once the library is back.
    platform::SetSystemModuleMissing(name, false);
    EXPECT_TRUE(library_->InitWin32Thunks());
    EXPECT_TRUE(library_->IsWindowsNT());
  }
}

// ---- Lookups

TEST_F(HookLibraryTest, LookupsFailWithTheirOwnKinds) {
  const platform::Module kernel = platform::LoadLibrary("KERNEL");
  EXPECT_NE(HookLibrary::GetProcAddressOrFail(kernel, "CallProc32W"), nullptr);
  try {
    HookLibrary::GetProcAddressOrFail(kernel, "NoSuchExport");
    ADD_FAILURE() << "no exception";
  } catch (const platform::EAbort&) {
    ADD_FAILURE() << "a silent abort";
  } catch (const platform::Exception& error) {
    EXPECT_STREQ(error.what(), "Unable to find NoSuchExport");
  }

  // Without GetProcAddress32W, every 32-bit lookup is a silent abort.
  EXPECT_THROW(library_->GetProcAddress32OrAbort(1, "GetVersion"), platform::EAbort);
  ASSERT_TRUE(library_->InitWin32Thunks());
  EXPECT_THROW(library_->GetProcAddress32OrAbort(0, "GetVersion"), platform::EAbort);
}

}  // namespace
}  // namespace engine
