// The typing engine: a text queued by DisplayText (QM16DLL) or SetText and DisplayText
// (QM32DLL) is typed into the target window once it has the focus; QM16DLL feeds the events
// to the system through its journal-playback hook, one per request, QM32DLL with keybd_event
// all at once. The key state machine watches the typed keys come through and ends typing
// once they have drained.
#pragma once

#include "dll32/build_widths.h"
#include "dll32/hook_messages.h"
#include "platform/win_types.h"

namespace hook_library {

// A text handed over while another is typed is refused (-2): replacing the buffer under the
// running text would cut it short and could leave one of its keys pressed.
HookInt DisplayText16(const char* text, platform::HWND target, std::uint8_t after,
                      std::uint32_t delay);
HookInt DisplayText32(platform::HWND target, std::uint8_t after, std::uint32_t delay);
void SetText(std::uint8_t character, std::int32_t position);
// 0; -1 not initialised, -2 (on) typing already on, -3 (off) typing not on.
HookInt InstallPlayBackFunc(bool on);
// Ends typing: the journal hook goes, the state becomes FSM_ENDTYPING. The end of the text
// always stops typing, even when the library has been given back meanwhile (otherwise the
// journal would go on and type the text again). False when typing was not on.
bool StopTyping();
// QM16DLL's focus wait: -1 not initialised, -2 already on, -3 not on, else 0.
HookInt InstallCbtFunc(bool on);
void WaitingForInsertDone();

// QM32DLL's focus wait: when the target has the focus, UM_STARTPLAYBACK is posted, once.
void CheckFocusWait();
// The key state machine saw a key event while typing; true when it was the last event typed.
bool NoteTypedEventCameThrough(unsigned vk, bool down);
// Ends FSM_ENDTYPING when the last typed event has come through or the time limit has
// passed: the state after typing, and UM_RETYPEKEY with the key still kept (none once the
// text's end has typed it).
void EndTypingWhenDrained();

platform::LRESULT Playback(int code, platform::WPARAM wparam, platform::LPARAM lparam) noexcept;
platform::LRESULT CbtFunc(int code, platform::WPARAM wparam, platform::LPARAM lparam) noexcept;

}  // namespace hook_library
