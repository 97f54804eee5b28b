#include "app/link/link_messages.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>

#include "engine/dictionary_item.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/exceptions.h"
#include "platform/hooks.h"
#include "platform/keyboard_layout.h"
#include "platform/messages.h"

namespace app {

namespace {

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

constexpr char kNul = '\0';
constexpr std::string_view kNulByte(&kNul, 1);

// WM_KEYUP's key data adds "was down" and "being released" to WM_KEYDOWN's.
constexpr std::uint32_t kKeyUpBits = platform::kKeyDataWasDown | platform::kKeyDataRelease;

const char* TextPointer(LPARAM lparam) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(lparam));
}

LRESULT AddressAnswer(const void* address) {
  return static_cast<LRESULT>(reinterpret_cast<std::intptr_t>(address));
}

// The text at lparam, at most max_length bytes of it: a word a library passes is a counted
// string of the original interface, and nothing beyond its capacity is read.
std::optional<std::string> TextAt(LPARAM lparam, std::size_t max_length) {
  const char* text = TextPointer(lparam);
  if (text == nullptr) return std::nullopt;
  std::size_t length = 0;
  while (length < max_length && text[length] != kNul) ++length;
  return std::string(text, length);
}

std::optional<std::string> WordAt(LPARAM lparam) {
  return TextAt(lparam, engine::kMaxStringLength);
}

std::string CutToStringCapacity(std::string text) {
  if (text.size() > engine::kMaxStringLength) text.resize(engine::kMaxStringLength);
  return text;
}

// AnswerBuffer := the entry's preview, NUL, and with the text its whole text as stored and one
// more NUL. Answers the buffer's address.
LRESULT AnswerWithEntry(LinkMessageContext& context, engine::TDictionaryItem& entry,
                        bool with_text) {
  platform::TMemoryStream& buffer = context.AnswerBuffer();
  buffer.Clear();
  buffer.WriteString(entry.DisplayDescription());
  buffer.WriteString(kNulByte);
  if (with_text) {
    buffer.WriteString(entry.Text().Bytes());
    buffer.WriteString(kNulByte);
  }
  return AddressAnswer(buffer.Memory());
}

LRESULT AnswerWithKeyword(LinkMessageContext& context, LPARAM lparam, bool with_text) {
  const auto word = WordAt(lparam);
  if (!word) return 0;
  engine::TDictionaryList& dictionary = context.Dictionary();
  const int index = dictionary.IndexOfKeyword(*word);
  if (index < 0) return 0;
  return AnswerWithEntry(context, dictionary.Items(index), with_text);
}

// ---- The handlers, one per message

LRESULT PostKey(LinkMessageContext&, WPARAM wparam, LPARAM lparam) {
  const auto vk = static_cast<UINT>(wparam & 0xFF);
  const auto window = static_cast<platform::HWND>(lparam);
  const UINT scan = platform::MapVirtualKey(vk, platform::MAPVK_VK_TO_VSC) & 0xFF;
  const std::uint32_t down = 1u | (scan << 16);
  platform::PostMessage(window, platform::WM_KEYDOWN, vk, static_cast<LPARAM>(down));
  platform::PostMessage(window, platform::WM_KEYUP, vk, static_cast<LPARAM>(down | kKeyUpBits));
  return 0;
}

LRESULT GetEntryByKeyword(LinkMessageContext& context, WPARAM, LPARAM lparam) {
  return AnswerWithKeyword(context, lparam, /*with_text=*/true);
}

LRESULT GetCallingWindow(LinkMessageContext& context, WPARAM, LPARAM) {
  return static_cast<LRESULT>(context.HookCallingWindow());
}

LRESULT GetEntryPreview(LinkMessageContext& context, WPARAM, LPARAM lparam) {
  return AnswerWithKeyword(context, lparam, /*with_text=*/false);
}

LRESULT GetInputFieldWindow(LinkMessageContext& context, WPARAM, LPARAM) {
  return static_cast<LRESULT>(ChooseInputFieldWindow(context.InputFields()));
}

LRESULT SetPrefixSuffix(LinkMessageContext& context, WPARAM wparam, LPARAM lparam) {
  platform::TMemoryStream& stream = wparam == 0 ? context.PrefixStream() : context.SuffixStream();
  stream.Clear();
  if (const char* text = TextPointer(lparam)) {
    stream.WriteString(std::string_view(text));
    stream.WriteString(kNulByte);
  }
  return 0;
}

LRESULT IsProgramKey(LinkMessageContext& context, WPARAM wparam, LPARAM) {
  const auto code = static_cast<engine::KeyCode>(wparam & 0xFFFF);
  return static_cast<LRESULT>(context.ClassifyProgramKey(code));
}

LRESULT GetDictionary(LinkMessageContext& context, WPARAM, LPARAM) {
  return AddressAnswer(context.DictionaryVariable());
}

LRESULT GetCaretPos(LinkMessageContext& context, WPARAM, LPARAM) {
  return static_cast<LRESULT>(context.HookCaretScreenPos());
}

// A word followed by commas: up to two give the first keyword that begins with the word,
// three the second, four the third, and so on.
LRESULT GetEntryByPrefix(LinkMessageContext& context, WPARAM, LPARAM lparam) {
  const auto text = WordAt(lparam);
  if (!text || text->empty()) return 0;
  const std::size_t last_other = text->find_last_not_of(',');
  const std::size_t commas =
      last_other == std::string::npos ? text->size() : text->size() - last_other - 1;
  const std::string_view kept = commas == 0 || commas == text->size()
                                    ? std::string_view(*text)
                                    : std::string_view(*text).substr(0, text->size() - commas);
  const std::string word = platform::AnsiLowerCase(engine::TrimBlanks(kept));
  if (word.empty()) return 0;

  const int skip = commas > 2 ? static_cast<int>(commas) - 2 : 0;
  engine::TDictionaryList& dictionary = context.Dictionary();
  const int index = dictionary.IndexOfPrefix(word, skip);
  if (index < 0) return 0;
  return AnswerWithEntry(context, dictionary.Items(index), /*with_text=*/true);
}

// The first word of a text that was trimmed: the characters before the first one at or below
// the blank.
std::string FirstWord(std::string_view text) {
  const auto end = std::find_if(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  return std::string(text.begin(), end);
}

// Posted: the library keeps the word valid until it is handled here.
LRESULT AddEntryFromText(LinkMessageContext& context, WPARAM, LPARAM lparam) {
  std::string& keyword = context.AddEntryKeyword();
  platform::TMemoryStream& text = context.AddEntryText();
  keyword.clear();
  text.Clear();
  if (const char* word = TextPointer(lparam)) {
    const std::string_view proposed(word);
    keyword = CutToStringCapacity(engine::TrimBlanks(proposed));
    text.WriteString(proposed);
    text.WriteString(kNulByte);
  } else {
    try {
      platform::TMemoryStream clipboard;
      engine::ClipboardTextToStream(clipboard);
      const std::string clipboard_text = clipboard.Bytes();
      keyword = CutToStringCapacity(FirstWord(engine::TrimBlanks(clipboard_text)));
      text.WriteString(clipboard_text);
      text.WriteString(kNulByte);
    } catch (const std::exception&) {
      keyword.clear();
      text.Clear();
    }
  }
  keyword = keyword.empty() ? std::string(" ") : CutToStringCapacity(keyword + " .");
  context.BringUpForAddEntry();
  context.RunAddCommand();
  return 0;
}

using Handler = LRESULT (*)(LinkMessageContext& context, WPARAM wparam, LPARAM lparam);

struct LinkMessage {
  UINT message;
  Handler handler;
};

constexpr LinkMessage kLinkMessages[] = {
    {engine::UM_POSTKEY, PostKey},
    {engine::UM_GETENTRYBYKEYWORD, GetEntryByKeyword},
    {engine::UM_GETCALLINGWINDOW, GetCallingWindow},
    {engine::UM_GETENTRYPREVIEW, GetEntryPreview},
    {engine::UM_GETINPUTFIELDWINDOW, GetInputFieldWindow},
    {engine::UM_SETPREFIXSUFFIX, SetPrefixSuffix},
    {engine::UM_ISPROGRAMKEY, IsProgramKey},
    {engine::UM_GETDICTIONARY, GetDictionary},
    {engine::UM_GETCARETPOS, GetCaretPos},
    {engine::UM_GETENTRYBYPREFIX, GetEntryByPrefix},
    {engine::UM_ADDENTRYFROMTEXT, AddEntryFromText},
};

void ShowPostedFailure(LinkMessageContext& context, const std::string& text) noexcept {
  try {
    context.ShowError(text);
  } catch (...) {
    // Nothing more can be done from inside the message loop.
  }
}

}  // namespace

platform::HWND ChooseInputFieldWindow(const InputFieldWindows& windows) {
  if (!windows.input_field_mode) return platform::kNoWindow;
  if (!windows.input_field_form_exists) return windows.text_to_type_memo;
  return windows.visible_free_form_memo;
}

std::optional<LRESULT> HandleLinkLibraryMessage(LinkMessageContext& context, UINT message,
                                                WPARAM wparam, LPARAM lparam) noexcept {
  const auto found = std::find_if(std::begin(kLinkMessages), std::end(kLinkMessages),
                                  [message](const LinkMessage& m) { return m.message == message; });
  if (found == std::end(kLinkMessages)) return std::nullopt;
  // A sent message's caller is a library's C code waiting for the answer; the posted one runs
  // from the message loop. Nothing may escape into either.
  const bool posted = message == engine::UM_ADDENTRYFROMTEXT;
  try {
    return found->handler(context, wparam, lparam);
  } catch (const platform::EAbort&) {
    return 0;
  } catch (const std::exception& error) {
    if (posted) ShowPostedFailure(context, error.what());
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace app
