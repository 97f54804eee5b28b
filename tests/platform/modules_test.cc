#include "platform/modules.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/sim/sim_desktop.h"

namespace platform {
namespace {

// A QM16DLL stand-in whose exports carry upper-case names.
const std::string kUpperCaseLibrary = std::string(QM_FAKE_HOOK_PROGRAM_DIR) + "/QM16DLL.so";
// A QM32DLL stand-in with mixed-case names.
const std::string kMixedCaseLibrary = std::string(QM_FAKE_HOOK_PROGRAM_DIR) + "/QM32DLL.so";

class ModulesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetSystemVariant(std::nullopt);
    SetSystemModuleMissing("KERNEL", false);
    ::unsetenv("QM_SYSTEM_VARIANT");
  }
};

// KERNEL's thunk entry points, bound as a program does.
struct Thunk {
  Module kernel;
  LoadLibraryEx32WProc* load = nullptr;
  GetProcAddress32WProc* find = nullptr;
  FreeLibrary32WProc* release = nullptr;
  CallProc32WProc* call = nullptr;

  Thunk() : kernel(LoadLibrary("KERNEL")) {
    load = reinterpret_cast<LoadLibraryEx32WProc*>(GetProcAddress(kernel, "LoadLibraryEx32W"));
    find = reinterpret_cast<GetProcAddress32WProc*>(GetProcAddress(kernel, "GetProcAddress32W"));
    release = reinterpret_cast<FreeLibrary32WProc*>(GetProcAddress(kernel, "FreeLibrary32W"));
    call = reinterpret_cast<CallProc32WProc*>(GetProcAddress(kernel, "CallProc32W"));
  }
};

TEST_F(ModulesTest, TheSystemVariantComesFromTheSettingThenTheEnvironment) {
  EXPECT_EQ(CurrentSystemVariant(), SystemVariant::kWindowsNT);  // the default
  struct Setting {
    const char* text;
    SystemVariant variant;
  };
  for (const Setting& setting :
       {Setting{"win31", SystemVariant::kWindows31}, Setting{"WIN95", SystemVariant::kWindows95},
        Setting{"nt", SystemVariant::kWindowsNT}, Setting{"win98", SystemVariant::kWindowsNT},
        Setting{"", SystemVariant::kWindowsNT}}) {
    SCOPED_TRACE(setting.text);
    ::setenv("QM_SYSTEM_VARIANT", setting.text, 1);
    EXPECT_EQ(CurrentSystemVariant(), setting.variant);
  }
  ::setenv("QM_SYSTEM_VARIANT", "win31", 1);
  SetSystemVariant(SystemVariant::kWindows95);
  EXPECT_EQ(CurrentSystemVariant(), SystemVariant::kWindows95);
  SetSystemVariant(std::nullopt);
  EXPECT_EQ(CurrentSystemVariant(), SystemVariant::kWindows31);
  EXPECT_EQ(ParseSystemVariant("Win31"), SystemVariant::kWindows31);
  EXPECT_EQ(ParseSystemVariant("nt4"), std::nullopt);
}

TEST_F(ModulesTest, ASharedObjectIsLoadedOnlyByItsFullPath) {
  // libc is found on the system's search path by a bare name; we never look there.
  for (const char* name : {"libc.so.6", "QM16DLL.so", "./QM16DLL.so", "", "USER32.DLL"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadLibrary(name));
  }
  Module module = LoadLibrary(kUpperCaseLibrary);
  ASSERT_TRUE(module);
  FreeLibrary(module);
  EXPECT_FALSE(module);
  EXPECT_EQ(GetProcAddress(module, "INITHOOKSDLL"), nullptr);
  EXPECT_FALSE(LoadLibrary(std::string(QM_FAKE_HOOK_PROGRAM_DIR) + "/NOSUCH.so"));
}

TEST_F(ModulesTest, TheProgramsLoaderMatchesNamesWithoutRegardToCase) {
  const Module module = LoadLibrary(kUpperCaseLibrary);
  ASSERT_TRUE(module);
  void* const exported = GetProcAddress(module, "INITHOOKSDLL");
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(GetProcAddress(module, "InitHooksDll"), exported);
  EXPECT_EQ(GetProcAddress(module, "inithooksdll"), exported);
  EXPECT_EQ(GetProcAddress(module, "InitHooks"), nullptr);
  EXPECT_EQ(GetProcAddress(module, std::string_view("INITHOOKSDLL\0x", 14)), nullptr);
}

TEST_F(ModulesTest, KernelOffersTheThunkExceptOnWindows31) {
  for (SystemVariant variant :
       {SystemVariant::kWindows31, SystemVariant::kWindows95, SystemVariant::kWindowsNT}) {
    SetSystemVariant(variant);
    const bool has_thunk = variant != SystemVariant::kWindows31;
    const Module kernel = LoadLibrary("kernel");
    ASSERT_TRUE(kernel);
    for (const char* name :
         {"LoadLibraryEx32W", "GetProcAddress32W", "CallProc32W", "FreeLibrary32W"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(GetProcAddress(kernel, name) != nullptr, has_thunk);
    }
  }
  SetSystemModuleMissing("Kernel", true);
  EXPECT_FALSE(LoadLibrary("KERNEL"));
}

TEST_F(ModulesTest, The32BitLoaderMatchesNamesExactly) {
  const Thunk thunk;
  ASSERT_NE(thunk.load, nullptr);
  const HMODULE32 user32 = thunk.load("user32.dll", 0, 0);
  ASSERT_NE(user32, 0u);
  EXPECT_NE(thunk.find(user32, "keybd_event"), nullptr);
  EXPECT_EQ(thunk.find(user32, "KEYBD_EVENT"), nullptr);
  EXPECT_EQ(thunk.find(user32, nullptr), nullptr);

  const HMODULE32 library = thunk.load(kMixedCaseLibrary.c_str(), 0, 0);
  ASSERT_NE(library, 0u);
  EXPECT_NE(thunk.find(library, "SetText"), nullptr);
  EXPECT_EQ(thunk.find(library, "SETTEXT"), nullptr);

  EXPECT_TRUE(thunk.release(library));
  EXPECT_FALSE(thunk.release(library));  // freed once only
  EXPECT_EQ(thunk.find(library, "SetText"), nullptr);
  EXPECT_TRUE(thunk.release(user32));
}

TEST_F(ModulesTest, The32BitLoaderRefusesWhatIsNoModuleOfIts) {
  const Thunk thunk;
  EXPECT_EQ(thunk.load("QM32DLL.so", 0, 0), 0u);  // a bare name
  EXPECT_EQ(thunk.load("KERNEL", 0, 0), 0u);      // the program's loader's
  EXPECT_EQ(thunk.load(nullptr, 0, 0), 0u);
  EXPECT_EQ(thunk.load("USER32.DLL", 1, 0), 0u);  // the reserved file must be 0
  EXPECT_EQ(thunk.find(12345, "GetVersion"), nullptr);
  EXPECT_FALSE(thunk.release(0));
}

TEST_F(ModulesTest, GetVersionTellsWindowsNTByBit31) {
  const Thunk thunk;
  const HMODULE32 kernel32 = thunk.load("KERNEL32.DLL", 0, 0);
  ASSERT_NE(kernel32, 0u);
  const Entry32<win32::GetVersionProc> get_version{thunk.find(kernel32, "GetVersion")};
  ASSERT_TRUE(get_version);
  SetSystemVariant(SystemVariant::kWindows95);
  EXPECT_NE(CallProc32(thunk.call, get_version, 0) & win32::kVersionNotNT, 0u);
  SetSystemVariant(SystemVariant::kWindowsNT);
  EXPECT_EQ(CallProc32(thunk.call, get_version, 0) & win32::kVersionNotNT, 0u);
  thunk.release(kernel32);
}

// ---- CallProc32W

struct Received {
  std::int8_t small = 0;
  std::uint16_t word = 0;
  HWND window = 0;
  int calls = 0;
} received;

std::int32_t Probe(std::int8_t small, std::uint16_t word, HWND window, std::uint32_t* out) {
  ++received.calls;
  received.small = small;
  received.word = word;
  received.window = window;
  if (out != nullptr) *out = 0xC0FFEE;
  return -2;
}

TEST_F(ModulesTest, CallProc32WCarriesEveryValueWhole) {
  const Thunk thunk;
  received = {};
  std::uint32_t out = 0;
  const Entry32<decltype(Probe)> probe{reinterpret_cast<PROC32>(&Probe)};
  const HWND window = 0x0123'4567'89AB'CDEFu;

  const std::uint64_t answer =
      CallProc32(thunk.call, probe, 0b1, std::int32_t{-1}, std::uint32_t{0xFFFF}, window, &out);

  EXPECT_EQ(received.calls, 1);
  EXPECT_EQ(received.small, -1);  // sign-extended on the way, narrowed on arrival
  EXPECT_EQ(received.word, 0xFFFF);
  EXPECT_EQ(received.window, window);
  EXPECT_EQ(out, 0xC0FFEEu);  // the address argument reached our memory
  EXPECT_EQ(LowWordOf(answer), -2);
  EXPECT_EQ(LowDoubleWordOf(answer), 0xFFFF'FFFEu);
}

TEST_F(ModulesTest, CallProc32WRefusesACallThatDoesNotAddUp) {
  const Thunk thunk;
  received = {};
  const std::uint64_t arguments[kMaxThunkArguments + 1] = {};
  const ThunkInvoker invoke = &ThunkCall<decltype(Probe)>::Invoke;
  const PROC32 entry = reinterpret_cast<PROC32>(&Probe);
  struct Refused {
    const char* name;
    const std::uint64_t* arguments;
    PROC32 entry;
    std::uint32_t mask;
    std::uint32_t count;
    ThunkInvoker invoker;
  };
  const Refused cases[] = {
      {"no entry point", arguments, nullptr, 0, 4, invoke},
      {"no invoker", arguments, entry, 0, 4, nullptr},
      {"too many arguments", arguments, entry, 0, kMaxThunkArguments + 1, invoke},
      {"an address flag beyond the arguments", arguments, entry, 0b10000, 4, invoke},
      {"no arguments given", nullptr, entry, 0, 4, invoke},
  };
  for (const Refused& call : cases) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(thunk.call(call.arguments, call.entry, call.mask, call.count, call.invoker), 0u);
  }
  EXPECT_EQ(received.calls, 0);
}

TEST_F(ModulesTest, User32ReachesTheDesktop) {
  sim::SimDesktop& desktop = sim::InstallSimDesktop();
  const HWND window = desktop.CreateWindow();
  const Thunk thunk;
  const HMODULE32 user32 = thunk.load("USER32.DLL", 0, 0);
  ASSERT_NE(user32, 0u);
  const Entry32<win32::GetWindowThreadProcessIdProc> thread_of{
      thunk.find(user32, "GetWindowThreadProcessId")};
  std::uint32_t process = 99;
  EXPECT_EQ(LowDoubleWordOf(CallProc32(thunk.call, thread_of, 0b1, window, &process)),
            desktop.GetWindowThreadProcessId(window));
  EXPECT_EQ(process, 0u);  // the desktop does not tell processes

  const Entry32<win32::SetForegroundWindowProc> set_foreground{
      thunk.find(user32, "SetForegroundWindow")};
  const Entry32<win32::GetForegroundWindowProc> get_foreground{
      thunk.find(user32, "GetForegroundWindow")};
  EXPECT_NE(LowDoubleWordOf(CallProc32(thunk.call, set_foreground, 0, window)), 0u);
  EXPECT_EQ(CallProc32(thunk.call, get_foreground, 0), window);
  thunk.release(user32);
}

}  // namespace
}  // namespace platform
