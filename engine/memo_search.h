// Finding a text in a multi-line edit control, from its selection.
#pragma once

#include <string_view>

#include "platform/edit_control.h"

namespace engine {

// Find options: only these three members count.
using FindOptions = unsigned;
constexpr FindOptions frDown = 0x1;
constexpr FindOptions frMatchCase = 0x20;
constexpr FindOptions frWholeWord = 0x800;

// Selects the match and answers true; otherwise leaves the selection and answers false.
bool FindInMemo(platform::EditControl& memo, std::string_view text, FindOptions options);
// The search over a buffer of length bytes; answers the match's offset, or -1.
int SearchTextBuffer(std::string_view buffer, int sel_start, int sel_length,
                     std::string_view text, FindOptions options);

}  // namespace engine
