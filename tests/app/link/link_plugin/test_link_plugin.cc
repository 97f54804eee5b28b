// A link library for the tests. Every callback records its call in the shared log, sends (or
// posts) to the main window the messages the test scripted for it, records what came back,
// and answers what the test set. Built as TESTLINK.so and QM5LINK.so with every callback, and
// as TESTPART.so with some of them only, plus two exports whose names differ from the
// interface's in case, which the host must not take for its callbacks.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/link_library_api.h"
#include "engine/main_window_messages.h"
#include "link_call_log.h"
#include "platform/clipboard.h"
#include "platform/messages.h"

#define TEST_EXPORT __attribute__((visibility("default")))

namespace {

using platform::HWND;

// The main window, as the callbacks that carry it last gave it.
HWND main_window = platform::kNoWindow;

test_link::LinkLog& Log() { return test_link::TheLinkLog(); }

bool AnswersWithBuffer(platform::UINT message) {
  return message == engine::UM_GETENTRYBYKEYWORD || message == engine::UM_GETENTRYPREVIEW ||
         message == engine::UM_GETENTRYBYPREFIX;
}

// Reads an answer as a library does: at once, from the answered address.
void ReadAnswerTexts(test_link::Reply& reply) {
  if (!AnswersWithBuffer(reply.message) || reply.answer == 0) return;
  const char* preview = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(reply.answer));
  reply.preview = preview;
  if (reply.message != engine::UM_GETENTRYPREVIEW) reply.text = preview + reply.preview->size() + 1;
}

void SendScript(const char* callback) {
  for (test_link::Request& request : Log().TakeScript(callback)) {
    const platform::LPARAM lparam =
        request.text ? static_cast<platform::LPARAM>(
                           reinterpret_cast<std::intptr_t>(Log().Keep(std::move(*request.text))))
                     : request.lparam;
    test_link::Reply reply;
    reply.message = request.message;
    if (request.post) {
      platform::PostMessage(main_window, request.message, request.wparam, lparam);
    } else {
      reply.answer = platform::SendMessage(main_window, request.message, request.wparam, lparam);
      ReadAnswerTexts(reply);
    }
    Log().RecordReply(std::move(reply));
  }
}

std::string TextOf(const char* text) { return text != nullptr ? text : "(nil)"; }

// Records the call, runs its script and answers what the test set (or throws when told to).
std::int16_t Called(const char* callback, std::initializer_list<std::uint64_t> arguments,
                    std::vector<std::string> texts = {}) {
  Log().Record({QM_TEST_LINK_NAME, callback, arguments, std::move(texts)});
  SendScript(callback);
  if (const std::optional<std::string> text = Log().ClipboardTextOf(callback)) {
    platform::Clipboard& clipboard = platform::TheClipboard();
    clipboard.Empty();
    clipboard.SetData(platform::CF_TEXT, *text + std::string(1, '\0'));
  }
  if (Log().Throws(callback)) throw std::runtime_error("test link library failure");
  return Log().AnswerOf(callback);
}

struct Lifetime {
  Lifetime() { Log().RecordLifetime(std::string("load ") + QM_TEST_LINK_NAME); }
  ~Lifetime() { Log().RecordLifetime(std::string("unload ") + QM_TEST_LINK_NAME); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
} lifetime;

}  // namespace

extern "C" {

std::int16_t QM_ONKEYDOWN(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                          std::uint16_t alt) {
  return Called("QM_ONKEYDOWN", {key, shift, ctrl, alt});
}

std::int16_t QM_ONHOTKEYUP(HWND window, std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                           std::uint16_t alt) {
  main_window = window;
  return Called("QM_ONHOTKEYUP", {window, key, shift, ctrl, alt});
}

void QM_ONOPENDICTIONARY(const char* file_name, HWND window) {
  main_window = window;
  Called("QM_ONOPENDICTIONARY", {window}, {TextOf(file_name)});
}

void QM_SETAUTOREPLACEOPTIONS(std::uint16_t options) {
  Called("QM_SETAUTOREPLACEOPTIONS", {options});
}

#if defined(QM_TEST_LINK_PARTIAL)

// Names that are not the interface's: the host looks its names up exactly.
TEST_EXPORT void qm_onkeyup(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                            std::uint16_t alt) {
  Called("qm_onkeyup", {key, shift, ctrl, alt});
}

TEST_EXPORT void QM_OnTransferDone() { Called("QM_OnTransferDone", {}); }

#else

std::int16_t QM_ONKEYWORDCHANGE(HWND window, const char* keyword) {
  main_window = window;
  return Called("QM_ONKEYWORDCHANGE", {window}, {TextOf(keyword)});
}

void QM_ONKEYUP(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl, std::uint16_t alt) {
  Called("QM_ONKEYUP", {key, shift, ctrl, alt});
}

void QM_ONCLOSEDICTIONARY(const char* file_name, HWND window) {
  main_window = window;
  Called("QM_ONCLOSEDICTIONARY", {window}, {TextOf(file_name)});
}

std::int16_t QM_ONTRANSFERTEXT(HWND window, const char* keyword, const char* text) {
  main_window = window;
  return Called("QM_ONTRANSFERTEXT", {window}, {TextOf(keyword), TextOf(text)});
}

std::int16_t QM_ONJAMMEDKEYDOWN(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                                std::uint16_t alt) {
  return Called("QM_ONJAMMEDKEYDOWN", {key, shift, ctrl, alt});
}

void QM_ONJAMMEDKEYUP(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                      std::uint16_t alt) {
  Called("QM_ONJAMMEDKEYUP", {key, shift, ctrl, alt});
}

void QM_ONMOUSECLICKED(std::uint16_t message) { Called("QM_ONMOUSECLICKED", {message}); }

void QM_ONTRANSFERDONE() { Called("QM_ONTRANSFERDONE", {}); }

#endif

}  // extern "C"
