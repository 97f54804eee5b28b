#include "hook_call_log.h"

namespace fake_hook {

std::vector<Call> CallLog::CallsOf(const std::string& name) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

void CallLog::Reset() {
  calls_.clear();
  answers_ = {};
}

CallLog& TheCallLog() {
  static CallLog log;
  return log;
}

}  // namespace fake_hook
