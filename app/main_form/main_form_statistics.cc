// The keystroke statistics the main window keeps, and the two information commands,
// Dictionary > Info and Help > Statistics.
#include "app/main_form/main_form.h"
#include "platform/desktop.h"

namespace app {

void TMainForm::GetKeystrokeCounts(std::int64_t& program_count, std::int64_t& user_count) {
  std::uint32_t all = 0;
  std::uint32_t typing = 0;
  hook_.HookGetKeyCount(all, typing);
  // The hook library's counters are 32-bit and count each character twice (down and up);
  // their difference is taken in their own width, so that a counter that went round still
  // gives the events since. Totals are kept in 64 bits: years of typing do not wrap them.
  const std::uint32_t user_events = all - typing;
  program_count = std::int64_t{typing / 2} + ClipboardCharCount + AutoKeys;
  user_count = std::int64_t{user_events / 2} + UserKeys;
}

void TMainForm::ResetStatistics() {
  ClipboardCharCount = 0;
  hook_.HookResetKeyCount();
  AutoKeys = 0;
  UserKeys = 0;
  StatDate = platform::CurrentDesktop().Now();
}

void TMainForm::Info1Click() {
  const HiddenWhileDialog hidden(*this);
  windows_.ShowDictionaryInfo(*this);
}

void TMainForm::Stats1Click() {
  const HiddenWhileDialog hidden(*this);
  windows_.ShowStatistics(*this);
}

}  // namespace app
