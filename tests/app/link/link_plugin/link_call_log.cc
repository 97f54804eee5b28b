#include "link_call_log.h"

namespace test_link {

std::vector<std::string> LinkLog::CallNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls_) names.push_back(call.name);
  return names;
}

std::int16_t LinkLog::AnswerOf(const std::string& callback) const {
  const auto found = answers_.find(callback);
  return found == answers_.end() ? std::int16_t{0} : found->second;
}

std::vector<Request> LinkLog::TakeScript(const std::string& callback) {
  const auto found = scripts_.find(callback);
  if (found == scripts_.end()) return {};
  std::vector<Request> requests = std::move(found->second);
  scripts_.erase(found);
  return requests;
}

const char* LinkLog::Keep(std::string text) {
  // A deque never moves what it holds when it grows.
  kept_texts_.push_back(std::move(text));
  return kept_texts_.back().c_str();
}

void LinkLog::Reset() {
  calls_.clear();
  lifetime_.clear();
  answers_.clear();
  throwing_.clear();
  clipboard_texts_.clear();
  scripts_.clear();
  replies_.clear();
  kept_texts_.clear();
}

std::optional<std::string> LinkLog::ClipboardTextOf(const std::string& callback) const {
  const auto it = clipboard_texts_.find(callback);
  if (it == clipboard_texts_.end()) return std::nullopt;
  return it->second;
}

LinkLog& TheLinkLog() {
  static LinkLog log;
  return log;
}

}  // namespace test_link
