#include "app/input_fields/input_field_codes.h"

namespace app {

std::string InputFieldCaption(int field_number) {
  return "Quillmark Input Field #" + std::to_string(field_number);
}

}  // namespace app
