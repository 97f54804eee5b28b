// The colour values the system stores (the class library's TColor): 0x00BBGGRR for a colour of
// its own, -1 to -21 for the system's colours (-(index + 1) of COLOR_SCROLLBAR ..
// COLOR_BTNHIGHLIGHT), with 0x01000000 and 0x02000000 marking palette colours.
#pragma once

#include <QColor>
#include <cstdint>

namespace app {

using TColor = std::int32_t;

constexpr TColor kLowestColor = -21;
constexpr TColor kHighestColor = 0x02FFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;

// A system colour takes the application palette's nearest role.
QColor QColorFromTColor(TColor color);

}  // namespace app
