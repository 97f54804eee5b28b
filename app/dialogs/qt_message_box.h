// The platform's standard message box (MessageBox with MB_* types) as a Qt window: the buttons
// of the type's low four bits, the icon of MB_ICON*, the default button of MB_DEFBUTTON*.
// Escape and the close button answer Cancel when the box has one, OK for a box with only OK,
// and do nothing otherwise.
#pragma once

#include <memory>
#include <string_view>

#include "app/dialogs/message_form.h"
#include "platform/win_types.h"

namespace app {

constexpr platform::UINT MB_OKCANCEL = 0x01;
constexpr platform::UINT MB_ABORTRETRYIGNORE = 0x02;
constexpr platform::UINT MB_YESNOCANCEL = 0x03;
constexpr platform::UINT MB_YESNO = 0x04;
constexpr platform::UINT MB_RETRYCANCEL = 0x05;
constexpr platform::UINT MB_ICONERROR = platform::MB_ICONHAND;
constexpr platform::UINT MB_ICONWARNING = platform::MB_ICONEXCLAMATION;
constexpr platform::UINT MB_ICONINFORMATION = platform::MB_ICONASTERISK;
constexpr platform::UINT MB_DEFBUTTON2 = 0x100;
constexpr platform::UINT MB_DEFBUTTON3 = 0x200;

// The box, built but not shown; texts in Windows-1252.
std::unique_ptr<MessageForm> CreateQtMessageBox(QWidget* owner, std::string_view text,
                                                std::string_view caption, platform::UINT type);
// Shows the box modally and answers the modal result (IDOK 1 ... IDNO 7).
int ShowQtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                     platform::UINT type);

}  // namespace app
