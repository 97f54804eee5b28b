// The Program Manager's DDE conversation on a Linux desktop: its command texts are carried
// out on the user's freedesktop menu. A group becomes a submenu of the applications menu (a
// .menu file under $XDG_CONFIG_HOME/menus/applications-merged and a .directory file under
// $XDG_DATA_HOME/desktop-directories); an item becomes a .desktop file under
// $XDG_DATA_HOME/applications in that submenu's category, started from its file's folder.
//
// Commands understood: [CreateGroup("group")], [ShowGroup("group",n)], [DeleteItem(caption)]
// and [AddItem("path","caption","",n)]; items go into the group created or shown last.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct XdgFolders {
  std::string data_home;    // $XDG_DATA_HOME, else ~/.local/share
  std::string config_home;  // $XDG_CONFIG_HOME, else ~/.config
};
// Relative values of the variables are ignored, as the base-directory rules ask. Empty
// folders when neither the variable nor HOME is set.
XdgFolders UserXdgFolders();

// A file-name stem for a group or item name: its letters, digits, '-' and '_' (others become
// '_'), at most 40 of them, then '-' and a hash of the whole name, so that two names never
// share a file.
std::string MenuFileStem(std::string_view name);
// A desktop-entry string value: backslash, line ends and tabs escaped.
std::string DesktopEntryValue(std::string_view text);
// One argument of a desktop entry's Exec key, quoted and escaped so that it reaches the
// program as it is, blanks, quotes, '$' and '%' included.
std::string DesktopExecArgument(std::string_view argument);

class ProgManConversation {
 public:
  // Service "ProgMan", topic "ProgMan": open when the user's menu folders are known.
  bool Connect();
  bool Connected() const { return connected_; }
  // Carries out one command text (names in Windows-1252); false when no conversation is
  // open, the command is not understood or its files cannot be written.
  bool ExecuteMacro(std::string_view command);

 private:
  bool CreateGroup(const std::string& group);
  bool ShowGroup(const std::string& group);
  bool DeleteItem(const std::string& caption);
  bool AddItem(const std::string& path, const std::string& caption);
  std::string ItemFile(const std::string& caption) const;

  XdgFolders folders_;
  std::string group_;
  bool connected_ = false;
};

}  // namespace platform
