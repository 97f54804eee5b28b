#include "app/adapters/vcl_color.h"

#include <QApplication>
#include <QPalette>
#include <array>

namespace app {
namespace {

// The palette role standing for each system colour, COLOR_SCROLLBAR (0) to
// COLOR_BTNHIGHLIGHT (20).
constexpr std::array<QPalette::ColorRole, 21> kSystemColorRoles = {
    QPalette::Button,           // scroll bar
    QPalette::Window,           // background (desktop)
    QPalette::Highlight,        // active caption
    QPalette::Mid,              // inactive caption
    QPalette::Window,           // menu
    QPalette::Base,             // window
    QPalette::Shadow,           // window frame
    QPalette::WindowText,       // menu text
    QPalette::Text,             // window text
    QPalette::HighlightedText,  // caption text
    QPalette::Mid,              // active border
    QPalette::Mid,              // inactive border
    QPalette::Dark,             // application workspace
    QPalette::Highlight,        // highlight
    QPalette::HighlightedText,  // highlighted text
    QPalette::Button,           // button face
    QPalette::Dark,             // button shadow
    QPalette::PlaceholderText,  // grey text
    QPalette::ButtonText,       // button text
    QPalette::Text,             // inactive caption text
    QPalette::Light,            // button highlight
};

}  // namespace

QColor QColorFromTColor(TColor color) {
  if (color < 0) {
    const auto index = static_cast<std::size_t>(-color - 1);
    if (index < kSystemColorRoles.size()) {
      return QApplication::palette().color(kSystemColorRoles[index]);
    }
    return QApplication::palette().color(QPalette::Window);
  }
  const auto value = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace app
