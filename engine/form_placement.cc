// The INI file beside a module, and window placement kept in it.
#include <algorithm>
#include <cstdlib>

#include "engine/utilities.h"
#include "platform/desktop.h"
#include "platform/exceptions.h"
#include "platform/program_path.h"

namespace engine {
namespace {

// An object of this code, so that its address names the module this code was linked into.
const char kThisModule = 0;

// A stored placement value has to fit the 16-bit coordinates of a window.
int PlacementValue(const platform::TIniFile& ini, std::string_view section, std::string_view key,
                   int default_value) {
  return ini.ReadIntegerInRange(section, key, default_value, -32768, 32767);
}

}  // namespace

std::unique_ptr<platform::TIniFile> OpenProgramIni(const void* module_address) {
  const std::string module =
      platform::ModuleFileName(module_address != nullptr ? module_address : &kThisModule);
  // The module's extension (if any) becomes INI: QUILLMRK gives QUILLMRK.INI, QM5LINK.so
  // gives QM5LINK.INI. A leading dot starts a hidden name, not an extension.
  const auto slash = module.rfind('/');
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = module.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > name_start;
  return std::make_unique<platform::TIniFile>((has_extension ? module.substr(0, dot) : module) +
                                              ".INI");
}

void SaveFormPlacement(platform::TIniFile& ini, std::string_view section, const PlacedForm& form) {
  ini.WriteInteger(section, "Top", form.Top());
  ini.WriteInteger(section, "Left", form.Left());
  ini.WriteInteger(section, "Height", form.Height());
  ini.WriteInteger(section, "Width", form.Width());
}

void RestoreFormPlacement(const platform::TIniFile& ini, std::string_view section,
                          PlacedForm& form) {
  // The centred position stands for the keys that are missing.
  CenterOnScreen(form);
  form.SetTop(PlacementValue(ini, section, "Top", form.Top()));
  form.SetLeft(PlacementValue(ini, section, "Left", form.Left()));
  if (form.IsSizeable()) {
    form.SetWidth(std::abs(PlacementValue(ini, section, "Width", form.Width())));
    form.SetHeight(std::abs(PlacementValue(ini, section, "Height", form.Height())));
  }
  // A form above or left of the screen, or more than half off its far edge, is pulled back
  // against that edge.
  const platform::ScreenSize screen = platform::CurrentDesktop().Screen();
  if (form.Top() < 0 || form.Top() + form.Height() / 2 > screen.height) {
    form.SetTop(screen.height - form.Height());
  }
  if (form.Left() < 0 || form.Left() + form.Width() / 2 > screen.width) {
    form.SetLeft(screen.width - form.Width());
  }
}

void CenterOnScreen(PlacedForm& form) {
  const platform::ScreenSize screen = platform::CurrentDesktop().Screen();
  form.SetTop(std::max(0, (screen.height - form.Height()) / 2));
  form.SetLeft(std::max(0, (screen.width - form.Width()) / 2));
}

}  // namespace engine
