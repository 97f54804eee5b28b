// The codes by which an input field's form tells the sequencer how it was left, and the
// caption each field is asked under.
#pragma once

#include <cstdint>
#include <string>

namespace app {

enum InputFieldResult : std::uint8_t {
  // The form's wait ended because the program is terminating.
  ifTerminating = 0,
  // No input tag is left: the run is complete.
  ifDone = 1,
  ifNext = 2,
  ifBack = 3,
  // The user confirmed that the input is to be abandoned.
  ifCancel = 4,
  ifRestart = 5,
  ifPreview = 6,
};

// "Quillmark Input Field #3" for the third field.
std::string InputFieldCaption(int field_number);

}  // namespace app
