// The main program's side of link libraries: which library is loaded, from where and when, and
// the callbacks it exports. At most one is loaded at a time; the main window owns one host.
//
// A dictionary header names its library the Windows way ("QM5LINK.DLL"); that means the shared
// object of that name with the extension .so in the program folder. A name with a path
// separator or ".." is refused, and a library is loaded only by the full path that was checked.
//
// Qt-free: the main window hands in its message box for "Error opening %s"; tests run the host
// with plug-ins of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary_list.h"
#include "engine/key_names.h"
#include "engine/link_library_api.h"
#include "platform/modules.h"
#include "platform/win_types.h"

namespace app {

// The text of LinkErrorMsg (a warning with the exclamation beep, caption "Quillmark").
constexpr std::string_view kLinkErrorFormat = "Error opening %s";
constexpr std::string_view kLinkErrorCaption = "Quillmark";
// "Error opening " followed by the path.
std::string LinkErrorText(std::string_view path);
// The message without the main window: the exclamation beep and the platform's message box.
void ShowLinkErrorBox(const std::string& path);

// The library loaded when AutoReplace is on and the dictionary names none.
constexpr std::string_view kDefaultLinkLibraryName = "QM5LINK.DLL";

// The full path of the shared object a header's link-library name stands for: the name (blanks
// and tabs trimmed at both ends) with its extension replaced by .so, in the program folder.
// nullopt for a name that could lead elsewhere or is none: empty, with '/', '\' or "..", or
// with a control character.
std::optional<std::string> LinkLibraryPathForHeaderName(std::string_view name,
                                                        std::string_view program_folder);
std::optional<std::string> LinkLibraryPathForHeaderName(std::string_view name);

// A KeyCode as the callbacks take it: the virtual-key code and the three flags, 1 or 0.
struct LinkKeyArguments {
  std::uint16_t key = 0;
  std::uint16_t shift = 0;
  std::uint16_t ctrl = 0;
  std::uint16_t alt = 0;
  bool operator==(const LinkKeyArguments&) const = default;
};
LinkKeyArguments SplitKeyCode(engine::KeyCode code);

// What the roads of opening a dictionary need to know of it.
struct OpenedDictionary {
  std::string file_name;            // the dictionary file, as QM_ONOPENDICTIONARY gets it
  std::string file_name_in_header;  // becomes CloseFileName when a library is loaded for it
  std::string link_library;         // the header's link-library name, as written
};
OpenedDictionary DescribeOpenedDictionary(const engine::TDictionaryList& dictionary,
                                          std::string file_name);

class TLinkLibraryHost {
 public:
  // Shows "Error opening %s" with the path.
  using ErrorMessage = std::function<void(const std::string& path)>;

  explicit TLinkLibraryHost(ErrorMessage show_error = ShowLinkErrorBox);
  // A library still loaded is unloaded.
  ~TLinkLibraryHost() = default;
  TLinkLibraryHost(const TLinkLibraryHost&) = delete;
  TLinkLibraryHost& operator=(const TLinkLibraryHost&) = delete;

  void SetErrorMessage(ErrorMessage show_error) { show_error_ = std::move(show_error); }

  // Unloads the current library and loads the one at path (a full path), binding its callbacks;
  // the same path as the loaded library's keeps it; an empty path only unloads. A missing file,
  // a path that is not a full one, or a file that does not load shows the error message and
  // leaves no library loaded. close_file_name: the open dictionary's FileNameInHeader.
  void LoadLinkLibrary(const std::string& path, std::string_view close_file_name);
  // LoadLinkLibrary with the shared object a header's name stands for; a refused name shows
  // the error message with the name joined to the program folder and leaves no library loaded.
  void LoadHeaderLinkLibrary(std::string_view name, std::string_view close_file_name);
  void Unload() { LoadLinkLibrary({}, {}); }

  // ---- The roads (the main window calls them only once Started)

  // Opening a dictionary begins and the old one was cleared: QM_ONCLOSEDICTIONARY with
  // CloseFileName.
  void OpeningDictionary(platform::HWND window);
  // A dictionary was opened: the library its header names, else QM5LINK when AutoReplace is
  // on, else the current one stays; then QM_SETAUTOREPLACEOPTIONS and QM_ONOPENDICTIONARY.
  void DictionaryOpened(const OpenedDictionary& dictionary, bool auto_replace, std::uint8_t options,
                        platform::HWND window);
  // AutoReplace was switched: on loads QM5LINK in place of any other library, then the two
  // calls of DictionaryOpened; off unloads whatever is loaded.
  void AutoReplaceSwitched(bool on, const OpenedDictionary& dictionary, std::uint8_t options,
                           platform::HWND window);

  // ---- State

  bool Loaded() const { return static_cast<bool>(link_library_handle_); }
  const platform::Module& LinkLibraryHandle() const { return link_library_handle_; }
  // The path given to the last load (kept when it failed).
  const std::string& LinkLibraryName() const { return link_library_name_; }
  // The header file name of the dictionary for which the library was loaded.
  const std::string& CloseFileName() const { return close_file_name_; }
  bool HasCallback(engine::LinkCallback callback) const {
    return slots_[static_cast<std::size_t>(callback)] != nullptr;
  }

  // ---- The callbacks. A callback the library does not export is skipped and answers 0; so
  // does one that fails (nothing escapes into the caller's message handling).

  std::int16_t OnKeywordChange(platform::HWND window, const std::string& keyword);
  std::int16_t OnKeyDown(engine::KeyCode code);
  void OnKeyUp(engine::KeyCode code);
  std::int16_t OnHotKeyUp(platform::HWND window, engine::KeyCode code);
  void OnOpenDictionary(const std::string& file_name, platform::HWND window);
  // With CloseFileName.
  void OnCloseDictionary(platform::HWND window);
  std::int16_t OnTransferText(platform::HWND window, const std::string& keyword,
                              const std::string& text);
  std::int16_t OnJammedKeyDown(engine::KeyCode code);
  void OnJammedKeyUp(engine::KeyCode code);
  void OnMouseClicked(platform::UINT mouse_message);
  void OnTransferDone();
  void SetAutoReplaceOptions(std::uint8_t options);

 private:
  // Calls the slot when it is bound; the result type's zero otherwise or on failure.
  template <engine::LinkCallback C, typename... Arguments>
  auto Call(Arguments... arguments);
  template <engine::LinkCallback C>
  auto CallWithKey(engine::KeyCode code);

  // Slots nil and the handle released (at once, or when the callback running returns).
  void ReleaseLibrary();
  // A failed or refused load: no library, and the message with the path.
  void FailLoad(const std::string& path);
  // Steps of the load that may fail; false when the library is not loaded.
  bool BindLibrary(const std::string& path, std::string_view close_file_name);

  ErrorMessage show_error_;
  // The library's own code may be running (a callback that made the main window change its
  // library): a library is never unloaded under it, but when the outermost callback returns.
  int callbacks_running_ = 0;
  std::vector<platform::Module> retired_libraries_;

  std::array<void*, engine::kLinkCallbackCount> slots_{};
  std::string link_library_name_;
  std::string close_file_name_;
  platform::Module link_library_handle_;
};

}  // namespace app
