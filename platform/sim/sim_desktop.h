// The simulated desktop: deterministic and in the process. Its clipboard is in memory, its
// keyboard layout is US, its clock is virtual and only moves when a test moves it, and it
// records the beeps it was asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace platform::sim {

class SimClipboard : public Clipboard {
 public:
  void Empty() override { blocks_.clear(); }
  void SetData(UINT format, std::string block) override { blocks_[format] = std::move(block); }
  std::optional<std::string> GetData(UINT format) override;
  bool HasFormat(UINT format) override { return blocks_.count(format) != 0; }
  UINT RegisterFormat(std::string_view name) override;

 private:
  std::map<UINT, std::string> blocks_;
  std::map<std::string, UINT, std::less<>> registered_;
};

class SimDesktop : public Desktop {
 public:
  std::string_view BackendName() const override { return "sim"; }
  Clipboard& clipboard() override { return clipboard_; }
  const KeyboardLayout& keyboard_layout() override { return UsKeyboardLayout(); }
  void MessageBeep(UINT type) override { beeps_.push_back(type); }
  ScreenSize Screen() override { return screen_; }
  TDateTime Now() override { return now_; }
  std::uint32_t GetTickCount() override { return ticks_; }

  void SetNow(TDateTime now) { now_ = now; }
  void SetScreen(ScreenSize screen) { screen_ = screen; }
  const std::vector<UINT>& beeps() const { return beeps_; }
  void ClearBeeps() { beeps_.clear(); }

 private:
  SimClipboard clipboard_;
  std::vector<UINT> beeps_;
  ScreenSize screen_{1024, 768};
  TDateTime now_ = 36526.5;  // 1 January 2000, noon
  std::uint32_t ticks_ = 1000;
};

// Installs a fresh simulated desktop and answers it (for tests).
SimDesktop& InstallSimDesktop();

}  // namespace platform::sim
