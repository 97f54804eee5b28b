#include "dll32/hook_state.h"

namespace hook_library {

// Constant-initialised: it exists before any hook can run and holds no resource.
constinit HookState hookState;

}  // namespace hook_library
