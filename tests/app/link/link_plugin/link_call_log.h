// What the test link libraries were called with, what they answer, and the messages they send
// back to the main window from inside their callbacks. The log lives in a shared library of
// its own, linked by the tests and by every test plug-in, so that it outlives each load of a
// plug-in.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace test_link {

struct Call {
  std::string library;                   // the plug-in's file name without extension
  std::string name;                      // the callback's export name
  std::vector<std::uint64_t> arguments;  // the numbers, in order (window handles whole)
  std::vector<std::string> texts;        // the texts, in order

  bool operator==(const Call&) const = default;
};

// A message a plug-in sends (or posts) from its next call of a callback, to the window it was
// given last (the main window).
struct Request {
  platform::UINT message = 0;
  platform::WPARAM wparam = 0;
  // lParam: the address of this text, kept valid by the log until Reset; else lparam itself.
  std::optional<std::string> text;
  platform::LPARAM lparam = 0;
  bool post = false;
};

// What came back. For the messages answering with the answer buffer, the texts the plug-in
// read at the answered address: the preview, and (all but UM_GETENTRYPREVIEW) the entry's
// text up to its first zero byte.
struct Reply {
  platform::UINT message = 0;
  platform::LRESULT answer = 0;
  std::optional<std::string> preview;
  std::optional<std::string> text;
};

class LinkLog {
 public:
  void Record(Call call) { calls_.push_back(std::move(call)); }
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> CallNames() const;

  // Loads and unloads, as "load NAME" and "unload NAME".
  void RecordLifetime(std::string event) { lifetime_.push_back(std::move(event)); }
  const std::vector<std::string>& lifetime() const { return lifetime_; }

  // The answer a callback gives (0 unless set), and whether it throws instead.
  void SetAnswer(const std::string& callback, std::int16_t answer) { answers_[callback] = answer; }
  std::int16_t AnswerOf(const std::string& callback) const;
  void SetThrowing(const std::string& callback) { throwing_ = callback; }
  bool Throws(const std::string& callback) const { return throwing_ == callback; }
  // A text the callback puts on the clipboard (as CF_TEXT) before it answers, as a library
  // hands a replacement over.
  void SetClipboardText(const std::string& callback, std::string text) {
    clipboard_texts_[callback] = std::move(text);
  }
  std::optional<std::string> ClipboardTextOf(const std::string& callback) const;

  // The requests for a callback's next call; taken by that call.
  void Script(const std::string& callback, std::vector<Request> requests) {
    scripts_[callback] = std::move(requests);
  }
  std::vector<Request> TakeScript(const std::string& callback);
  void RecordReply(Reply reply) { replies_.push_back(std::move(reply)); }
  const std::vector<Reply>& replies() const { return replies_; }
  // A text that stays valid (for a posted message) until Reset.
  const char* Keep(std::string text);

  void Reset();

 private:
  std::vector<Call> calls_;
  std::vector<std::string> lifetime_;
  std::map<std::string, std::int16_t> answers_;
  std::string throwing_;
  std::map<std::string, std::string> clipboard_texts_;
  std::map<std::string, std::vector<Request>> scripts_;
  std::vector<Reply> replies_;
  std::deque<std::string> kept_texts_;
};

LinkLog& TheLinkLog();

}  // namespace test_link
