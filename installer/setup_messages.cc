#include "installer/setup_messages.h"

#include <exception>

#include "platform/desktop.h"
#include "platform/exceptions.h"

namespace installer {

void ShowStandardExceptionBox(std::string_view text) {
  platform::MessageBox(text, kSetupTitle, platform::MB_OK | platform::MB_ICONHAND);
}

void Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const platform::EAbort&) {
  } catch (const std::exception& error) {
    try {
      ShowStandardExceptionBox(error.what());
    } catch (...) {
    }
  } catch (...) {
  }
}

}  // namespace installer
