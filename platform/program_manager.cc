#include "platform/program_manager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/replacement_file.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr std::string_view kFilePrefix = "quillmark-";

std::string FolderFromVariable(const char* variable, const char* below_home) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/" + below_home;
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  try {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    ReplacementFile file(path, 0644);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The quoted strings and bare words between the brackets of "[Name(a,b,...)]": a quoted
// argument ends at the quote that is followed by ',' or ')'.
struct Command {
  std::string name;
  std::vector<std::string> arguments;
};

std::optional<Command> ParseCommand(std::string_view text) {
  if (text.size() < 4 || text.front() != '[' || text.substr(text.size() - 2) != ")]") {
    return std::nullopt;
  }
  const auto open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  Command command{std::string(text.substr(1, open - 1)), {}};
  const std::string_view inside = text.substr(open + 1, text.size() - open - 3);
  std::size_t at = 0;
  while (at <= inside.size()) {
    if (at < inside.size() && inside[at] == '"') {
      std::size_t close = at + 1;
      while (true) {
        close = inside.find('"', close);
        if (close == std::string_view::npos) return std::nullopt;
        if (close + 1 == inside.size() || inside[close + 1] == ',') break;
        ++close;
      }
      command.arguments.emplace_back(inside.substr(at + 1, close - at - 1));
      at = close + 2;
    } else if (command.name == "DeleteItem") {
      // The caption is not quoted: all of it is the one argument.
      command.arguments.emplace_back(inside.substr(at));
      break;
    } else {
      const auto comma = std::min(inside.find(',', at), inside.size());
      command.arguments.emplace_back(inside.substr(at, comma - at));
      at = comma + 1;
    }
  }
  return command;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

XdgFolders UserXdgFolders() {
  return {FolderFromVariable("XDG_DATA_HOME", ".local/share"),
          FolderFromVariable("XDG_CONFIG_HOME", ".config")};
}

std::string MenuFileStem(std::string_view name) {
  std::string stem;
  for (const char c : name) {
    if (stem.size() == 40) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return stem + "-" + hex;
}

std::string DesktopEntryValue(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
  return out;
}

std::string DesktopExecArgument(std::string_view argument) {
  // Quoted, with the four characters that stay special inside quotes escaped, and '%' doubled
  // so that it is no field code; then escaped once more as a string value.
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  return DesktopEntryValue(quoted);
}

bool ProgManConversation::Connect() {
  folders_ = UserXdgFolders();
  connected_ = !folders_.data_home.empty() && !folders_.config_home.empty();
  return connected_;
}

bool ProgManConversation::ExecuteMacro(std::string_view text) {
  if (!connected_) return false;
  const std::optional<Command> command = ParseCommand(text);
  if (!command) return false;
  const auto& arguments = command->arguments;
  if (command->name == "CreateGroup" && arguments.size() == 1) return CreateGroup(arguments[0]);
  if (command->name == "ShowGroup" && !arguments.empty()) return ShowGroup(arguments[0]);
  if (command->name == "DeleteItem" && arguments.size() == 1) return DeleteItem(arguments[0]);
  if (command->name == "AddItem" && arguments.size() >= 2)
    return AddItem(arguments[0], arguments[1]);
  return false;
}

bool ProgManConversation::CreateGroup(const std::string& group) {
  if (group.empty()) return false;
  const std::string stem = MenuFileStem(group);
  const std::string directory_file = std::string(kFilePrefix) + stem + ".directory";
  const std::string name = Cp1252ToUtf8(group);
  const bool written =
      WriteFile(folders_.data_home + "/desktop-directories/" + directory_file,
                "[Desktop Entry]\nType=Directory\nName=" + DesktopEntryValue(name) + "\n") &&
      WriteFile(folders_.config_home + "/menus/applications-merged/" + std::string(kFilePrefix) +
                    stem + ".menu",
                "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                    XmlText(name) + "</Name>\n    <Directory>" + directory_file +
                    "</Directory>\n    <Include>\n      <Category>X-Quillmark-" + stem +
                    "</Category>\n    </Include>\n  </Menu>\n</Menu>\n");
  if (written) group_ = group;
  return written;
}

bool ProgManConversation::ShowGroup(const std::string& group) {
  const std::string directory_file = folders_.data_home + "/desktop-directories/" +
                                     std::string(kFilePrefix) + MenuFileStem(group) + ".directory";
  if (!std::filesystem::exists(directory_file)) return false;
  group_ = group;
  return true;
}

std::string ProgManConversation::ItemFile(const std::string& caption) const {
  return folders_.data_home + "/applications/" + std::string(kFilePrefix) + MenuFileStem(group_) +
         "-" + MenuFileStem(caption) + ".desktop";
}

bool ProgManConversation::DeleteItem(const std::string& caption) {
  if (group_.empty()) return false;
  return ::unlink(ItemFile(caption).c_str()) == 0;
}

bool ProgManConversation::AddItem(const std::string& path, const std::string& caption) {
  if (group_.empty() || path.empty() || caption.empty()) return false;
  // A program is started itself; any other file is opened with the desktop's program for it.
  std::string exec = DesktopExecArgument(path);
  if (!IsExecutableFile(path)) exec = "xdg-open " + exec;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return WriteFile(
      ItemFile(caption),
      "[Desktop Entry]\nType=Application\nName=" + DesktopEntryValue(Cp1252ToUtf8(caption)) +
          "\nExec=" + exec + "\nPath=" + DesktopEntryValue(folder) +
          "\nTerminal=false\nCategories=X-Quillmark-" + MenuFileStem(group_) + ";\n");
}

}  // namespace platform
