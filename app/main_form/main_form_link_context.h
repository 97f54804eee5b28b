// What the main window gives the messages of link libraries (LinkMessageContext), over its
// fields and operations.
#pragma once

#include <memory>

#include "app/link/link_messages.h"

namespace app {

class TMainForm;

std::unique_ptr<LinkMessageContext> MakeLinkMessageContext(TMainForm& form);

}  // namespace app
