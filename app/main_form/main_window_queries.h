// What the windows that depend on the main window may ask it: where the text goes, whether the
// program's own input fields are being filled in, the loaded dictionary, and how the Text To
// Type dialog and the input-field form are. The main window answers; the windows never reach
// its fields through this.
#pragma once

#include <cstdint>
#include <string>

#include "engine/dictionary_list.h"
#include "platform/date_time.h"
#include "platform/win_types.h"

namespace app {

// How one of the windows that come and go is at the moment.
struct WindowPresence {
  // The window exists.
  bool open = false;
  // It is marked visible (it is hidden along with the main window and shown again with it).
  bool visible = false;
  // It is the application's active form.
  bool active = false;
  bool operator==(const WindowPresence&) const = default;
};

class MainWindowQueries {
 public:
  virtual ~MainWindowQueries() = default;

  // The window that had the focus when the trigger was released, the one the text is typed
  // into; none outside the hot-key road.
  virtual platform::HWND TypingTarget() const = 0;
  // The Text To Type dialog or the input-field form is open and Type It goes into its field.
  virtual bool IsInInputFieldMode() const = 0;
  virtual const engine::TDictionaryList& LoadedDictionary() const = 0;
  // The full path of the loaded dictionary's file; empty when none.
  virtual const std::string& LoadedDictionaryFileName() const = 0;
  virtual WindowPresence TextToTypeDialogPresence() const = 0;
  virtual WindowPresence InputFieldFormPresence() const = 0;
};

// The keystroke statistics the main window keeps, as the statistics dialog reads and resets
// them.
class KeystrokeStatistics {
 public:
  virtual ~KeystrokeStatistics() = default;

  // Characters typed by the program and by the user since the statistics date.
  virtual void GetKeystrokeCounts(std::int64_t& program_count, std::int64_t& user_count) = 0;
  virtual platform::TDateTime StatisticsDate() const = 0;
  // Every counter to 0, the date to now.
  virtual void ResetStatistics() = 0;
};

}  // namespace app
