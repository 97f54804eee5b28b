// The typing engine's batches: the text is turned into key events one character at a time
// (or the start or the end of the text), each batch ending with an entry of message 0.
#pragma once

#include "dll32/build_widths.h"
#include "dll32/hook_state.h"

namespace hook_library {

// The key event that plays a batch entry: its scan code, and whether it is a release.
std::uint8_t ScanCodeOf(std::uint8_t vk);
bool IsKeyUpMessage(HookUInt message);

// Builds the next batch into hookState.batch: 0 when a batch is ready (possibly empty, for a
// key escape that names no key), -1 when typing has ended (and has been stopped).
HookInt BuildNextKeyBatch();

}  // namespace hook_library
