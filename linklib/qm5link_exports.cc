// QM5LINK, the default link library: the seven callbacks it exports, over one auto-replace
// engine and its hint window, made when the main program loads the library and freed when
// it unloads it. No exception leaves a callback: the main program calls them from its key
// handlers, in C.
#include <QApplication>
#include <memory>

#include "engine/link_library_api.h"
#include "linklib/auto_replace_engine.h"
#include "linklib/hint_window.h"

namespace {

class LinkLibrary {
 public:
  LinkLibrary() {
    try {
      // The hint window needs the program's Qt application; without one nothing is replaced.
      if (QApplication::instance() != nullptr) hint_ = std::make_unique<linklib::HintWindow>();
      engine_ = std::make_unique<linklib::AutoReplaceEngine>(hint_.get());
    } catch (...) {
      engine_.reset();
    }
  }
  ~LinkLibrary() {
    engine_.reset();
    // A window can only be freed while the application lives (it saves its place then); a
    // library still loaded when the program ends leaves it to the end of the process.
    if (QApplication::instance() == nullptr) {
      static_cast<void>(hint_.release());
    }
  }
  LinkLibrary(const LinkLibrary&) = delete;
  LinkLibrary& operator=(const LinkLibrary&) = delete;

  linklib::AutoReplaceEngine* engine() { return engine_.get(); }

 private:
  std::unique_ptr<linklib::HintWindow> hint_;
  std::unique_ptr<linklib::AutoReplaceEngine> engine_;
};

LinkLibrary the_library;

template <typename Call>
auto Guarded(Call call, decltype(call(std::declval<linklib::AutoReplaceEngine&>())) failed) {
  linklib::AutoReplaceEngine* engine = the_library.engine();
  if (engine == nullptr) return failed;
  try {
    return call(*engine);
  } catch (...) {
    return failed;
  }
}

template <typename Call>
void GuardedVoid(Call call) {
  linklib::AutoReplaceEngine* engine = the_library.engine();
  if (engine == nullptr) return;
  try {
    call(*engine);
  } catch (...) {
  }
}

}  // namespace

extern "C" {

std::int16_t QM_ONKEYDOWN(std::uint16_t key, std::uint16_t shift, std::uint16_t ctrl,
                          std::uint16_t alt) {
  return Guarded(
      [&](linklib::AutoReplaceEngine& engine) {
        return engine.OnKeyDown(key, shift != 0, ctrl != 0, alt != 0);
      },
      std::int16_t{0});
}

void QM_ONKEYUP(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {
  GuardedVoid([](linklib::AutoReplaceEngine& engine) { engine.OnKeyUp(); });
}

std::int16_t QM_ONHOTKEYUP(platform::HWND, std::uint16_t, std::uint16_t, std::uint16_t,
                           std::uint16_t) {
  return Guarded([](linklib::AutoReplaceEngine& engine) { return engine.OnHotKeyUp(); },
                 engine::kHotKeyUpHandleItself);
}

void QM_ONOPENDICTIONARY(const char* file_name, platform::HWND window) {
  GuardedVoid(
      [&](linklib::AutoReplaceEngine& engine) { engine.OnOpenDictionary(file_name, window); });
}

void QM_ONMOUSECLICKED(std::uint16_t) {
  GuardedVoid([](linklib::AutoReplaceEngine& engine) { engine.OnMouseClicked(); });
}

void QM_ONTRANSFERDONE() {
  GuardedVoid([](linklib::AutoReplaceEngine& engine) { engine.OnTransferDone(); });
}

void QM_SETAUTOREPLACEOPTIONS(std::uint16_t options) {
  GuardedVoid([&](linklib::AutoReplaceEngine& engine) {
    engine.SetAutoReplaceOptions(static_cast<std::uint8_t>(options));
  });
}

}  // extern "C"
