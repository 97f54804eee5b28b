#include "app/link/link_library_host.h"

#include <filesystem>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/utilities.h"
#include "platform/desktop.h"

namespace app {

namespace {

using engine::LinkCallback;

// A library is loaded by a full path only, never looked up on a search path.
bool IsFullPath(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

}  // namespace

std::string LinkErrorText(std::string_view path) {
  constexpr std::string_view kPlaceholder = "%s";
  std::string text(kLinkErrorFormat);
  text.replace(text.find(kPlaceholder), kPlaceholder.size(), path);
  return text;
}

void ShowLinkErrorBox(const std::string& path) {
  platform::MessageBeep(platform::MB_ICONEXCLAMATION);
  platform::MessageBox(LinkErrorText(path), kLinkErrorCaption,
                       platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

std::optional<std::string> LinkLibraryPathForHeaderName(std::string_view name,
                                                        std::string_view program_folder) {
  const std::string file = engine::TrimBlanks(name);
  if (file.empty()) return std::nullopt;
  // A bare file name in the program folder, nothing else: no way out of the folder, and no
  // byte that would end or bend the path (a zero byte ends it for the loader).
  if (file.find_first_of("/\\") != std::string::npos) return std::nullopt;
  if (file.find("..") != std::string::npos) return std::nullopt;
  for (char c : file) {
    if (IsControlChar(c)) return std::nullopt;
  }
  const std::size_t dot = file.rfind('.');
  const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
  return engine::JoinPath(program_folder, stem + ".so");
}

std::optional<std::string> LinkLibraryPathForHeaderName(std::string_view name) {
  return LinkLibraryPathForHeaderName(name, engine::ProgramFolder());
}

LinkKeyArguments SplitKeyCode(engine::KeyCode code) {
  const auto flag = [code](engine::KeyCode bit) -> std::uint16_t {
    return (code & bit) != 0 ? 1 : 0;
  };
  return {static_cast<std::uint16_t>(code & 0xFF), flag(engine::kShiftBit), flag(engine::kCtrlBit),
          flag(engine::kAltBit)};
}

OpenedDictionary DescribeOpenedDictionary(const engine::TDictionaryList& dictionary,
                                          std::string file_name) {
  return {std::move(file_name), dictionary.FileNameInHeader(), dictionary.LinkLibrary()};
}

TLinkLibraryHost::TLinkLibraryHost(ErrorMessage show_error) : show_error_(std::move(show_error)) {}

// ---- Loading

void TLinkLibraryHost::LoadLinkLibrary(const std::string& path, std::string_view close_file_name) {
  if (Loaded() && !path.empty() && path == link_library_name_) return;
  ReleaseLibrary();
  link_library_name_ = path;
  if (path.empty()) return;
  if (!IsFullPath(path) || !FileExists(path) || !BindLibrary(path, close_file_name)) {
    FailLoad(path);
  }
}

void TLinkLibraryHost::LoadHeaderLinkLibrary(std::string_view name,
                                             std::string_view close_file_name) {
  if (const auto path = LinkLibraryPathForHeaderName(name)) {
    LoadLinkLibrary(*path, close_file_name);
    return;
  }
  FailLoad(engine::JoinPath(engine::ProgramFolder(), name));
}

bool TLinkLibraryHost::BindLibrary(const std::string& path, std::string_view close_file_name) {
  try {
    platform::Module library = platform::LoadLibrary(path);
    if (!library) return false;
    std::array<void*, engine::kLinkCallbackCount> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
      slots[i] = platform::GetProcAddress(library, engine::kLinkCallbackNames[i]);
    }
    close_file_name_ = close_file_name;
    slots_ = slots;
    link_library_handle_ = std::move(library);
    return true;
  } catch (...) {
    return false;
  }
}

void TLinkLibraryHost::FailLoad(const std::string& path) {
  ReleaseLibrary();
  link_library_name_ = path;
  if (show_error_) show_error_(path);
}

void TLinkLibraryHost::ReleaseLibrary() {
  slots_.fill(nullptr);
  if (callbacks_running_ > 0) {
    retired_libraries_.push_back(std::move(link_library_handle_));
  } else {
    platform::FreeLibrary(link_library_handle_);
  }
}

// ---- The roads

void TLinkLibraryHost::OpeningDictionary(platform::HWND window) { OnCloseDictionary(window); }

void TLinkLibraryHost::DictionaryOpened(const OpenedDictionary& dictionary, bool auto_replace,
                                        std::uint8_t options, platform::HWND window) {
  std::string name = engine::TrimBlanks(dictionary.link_library);
  if (name.empty() && auto_replace) name = kDefaultLinkLibraryName;
  if (!name.empty()) LoadHeaderLinkLibrary(name, dictionary.file_name_in_header);
  SetAutoReplaceOptions(options);
  OnOpenDictionary(dictionary.file_name, window);
}

void TLinkLibraryHost::AutoReplaceSwitched(bool on, const OpenedDictionary& dictionary,
                                           std::uint8_t options, platform::HWND window) {
  if (!on) {
    Unload();
    return;
  }
  LoadHeaderLinkLibrary(kDefaultLinkLibraryName, dictionary.file_name_in_header);
  SetAutoReplaceOptions(options);
  OnOpenDictionary(dictionary.file_name, window);
}

// ---- The callbacks

template <LinkCallback C, typename... Arguments>
auto TLinkLibraryHost::Call(Arguments... arguments) {
  using Proc = typename engine::LinkCallbackType<C>::Type;
  using Result = std::invoke_result_t<Proc*, Arguments...>;
  auto* const proc = reinterpret_cast<Proc*>(slots_[static_cast<std::size_t>(C)]);
  if (proc == nullptr) return Result();

  // Counts the callbacks running, so that a library is not unloaded under its own code.
  struct Running {
    TLinkLibraryHost& host;
    explicit Running(TLinkLibraryHost& h) : host(h) { ++host.callbacks_running_; }
    ~Running() {
      if (--host.callbacks_running_ == 0) host.retired_libraries_.clear();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(*this);

  try {
    return proc(arguments...);
  } catch (...) {
    return Result();
  }
}

template <LinkCallback C>
auto TLinkLibraryHost::CallWithKey(engine::KeyCode code) {
  const LinkKeyArguments key = SplitKeyCode(code);
  return Call<C>(key.key, key.shift, key.ctrl, key.alt);
}

std::int16_t TLinkLibraryHost::OnKeywordChange(platform::HWND window, const std::string& keyword) {
  return Call<LinkCallback::kOnKeywordChange>(window, keyword.c_str());
}

std::int16_t TLinkLibraryHost::OnKeyDown(engine::KeyCode code) {
  return CallWithKey<LinkCallback::kOnKeyDown>(code);
}

void TLinkLibraryHost::OnKeyUp(engine::KeyCode code) { CallWithKey<LinkCallback::kOnKeyUp>(code); }

std::int16_t TLinkLibraryHost::OnHotKeyUp(platform::HWND window, engine::KeyCode code) {
  const LinkKeyArguments key = SplitKeyCode(code);
  return Call<LinkCallback::kOnHotKeyUp>(window, key.key, key.shift, key.ctrl, key.alt);
}

void TLinkLibraryHost::OnOpenDictionary(const std::string& file_name, platform::HWND window) {
  Call<LinkCallback::kOnOpenDictionary>(file_name.c_str(), window);
}

void TLinkLibraryHost::OnCloseDictionary(platform::HWND window) {
  Call<LinkCallback::kOnCloseDictionary>(close_file_name_.c_str(), window);
}

std::int16_t TLinkLibraryHost::OnTransferText(platform::HWND window, const std::string& keyword,
                                              const std::string& text) {
  return Call<LinkCallback::kOnTransferText>(window, keyword.c_str(), text.c_str());
}

std::int16_t TLinkLibraryHost::OnJammedKeyDown(engine::KeyCode code) {
  return CallWithKey<LinkCallback::kOnJammedKeyDown>(code);
}

void TLinkLibraryHost::OnJammedKeyUp(engine::KeyCode code) {
  CallWithKey<LinkCallback::kOnJammedKeyUp>(code);
}

void TLinkLibraryHost::OnMouseClicked(platform::UINT mouse_message) {
  Call<LinkCallback::kOnMouseClicked>(static_cast<std::uint16_t>(mouse_message & 0xFFFF));
}

void TLinkLibraryHost::OnTransferDone() { Call<LinkCallback::kOnTransferDone>(); }

void TLinkLibraryHost::SetAutoReplaceOptions(std::uint8_t options) {
  Call<LinkCallback::kSetAutoReplaceOptions>(static_cast<std::uint16_t>(options));
}

}  // namespace app
