// How SETUP shows what went wrong: the standard exception box with the program's title, and
// nothing for a silent abort.
#pragma once

#include <functional>
#include <string_view>

namespace installer {

constexpr std::string_view kSetupTitle = "Setup";

void ShowStandardExceptionBox(std::string_view text);
// Runs the handler; an exception it raises is shown (a silent abort shows nothing) and goes
// no further, so that none crosses the event loop.
void Guarded(const std::function<void()>& handler);

}  // namespace installer
