// What the fake hook libraries were asked, and what they answer. The log lives in a shared
// library of its own, linked by the tests and by both fakes, so that it outlives every load of
// a fake and both builds write to the one log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace fake_hook {

struct Call {
  std::string build;                     // "QM16DLL" or "QM32DLL"
  std::string name;                      // the export's mixed-case name
  std::vector<std::uint64_t> arguments;  // each as a 64-bit value (signed ones sign-extended)
  std::string text;                      // DisplayText of QM16DLL: the text it was given
  std::string module_path;               // InitHooksDll: the file the fake was loaded from

  bool operator==(const Call&) const = default;
};

struct Answers {
  std::int32_t init_hooks_dll = 0;
  std::int32_t install_keyboard_filter = 0;
  std::int32_t fsm_state = 0;
  std::uint16_t jammed_key = 0;
  std::uint32_t count_all = 0;
  std::uint32_t count_typing = 0;
  platform::HWND calling_window = 0;
  std::uint32_t caret_position = 0;
  std::int32_t install_playback = 0;
};

class CallLog {
 public:
  void Record(Call call) { calls_.push_back(std::move(call)); }
  const std::vector<Call>& calls() const { return calls_; }
  // The calls of one export.
  std::vector<Call> CallsOf(const std::string& name) const;
  Answers& answers() { return answers_; }
  void Reset();

 private:
  std::vector<Call> calls_;
  Answers answers_;
};

CallLog& TheCallLog();

}  // namespace fake_hook
