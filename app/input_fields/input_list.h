// The input-field sequencer: asks the input tags of a text one field after the other, working
// directly on the text of an edit control (offsets count CR LF as two). Each answer is written
// into the text in its tag's place and in place of the field's variable references; going
// back restores the whole text as it was before the field was asked. One item per field
// position keeps that text, the tag last asked there and its answer, so that an answer given
// once is offered again whenever the same tag comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_fields/input_field_codes.h"
#include "platform/edit_control.h"
#include "platform/streams.h"

namespace app {

// What the sequencer needs of the windows: the input-field form's three questions, the
// preview, and freeing the form at the end of a run. Each question writes the answer into the
// stream, whatever button ended it, and answers the button's code.
class InputFieldAsker {
 public:
  virtual ~InputFieldAsker() = default;
  virtual std::uint8_t AskFreeFormField(const std::string& caption, const std::string& prompt,
                                        platform::TMemoryStream& answer, int field_number) = 0;
  // tag_text: the whole tag as it stands in the text.
  virtual std::uint8_t AskPickListField(const std::string& caption, const std::string& prompt,
                                        std::string_view tag_text, platform::TMemoryStream& answer,
                                        int field_number) = 0;
  virtual std::uint8_t AskDateField(const std::string& caption, const std::string& prompt,
                                    platform::TMemoryStream& answer, int field_number) = 0;
  // Shows the text with the caret at caret_position; input tags still in it show as
  // placeholders numbered from field_number + 1.
  virtual void ShowPreview(platform::EditControl& edit, int caret_position, int field_number) = 0;
  virtual void FreeInputFieldForm() = 0;
};

class TQMInputListItem {
 public:
  // The tag last asked at this position, braces included, and a zero byte; empty before.
  platform::TMemoryStream Tag;
  // The answer last given to that tag; empty when none belongs to it.
  platform::TMemoryStream Answer;
  // The whole text and a zero byte, as it was just before this position's field was sought.
  platform::TMemoryStream Snapshot;
};

class TQMInputList {
 public:
  explicit TQMInputList(InputFieldAsker& asker);
  ~TQMInputList();
  TQMInputList(const TQMInputList&) = delete;
  TQMInputList& operator=(const TQMInputList&) = delete;

  // Back to the first position; the items keep their tags and answers.
  void Reset() { Index = 0; }
  // Asks every field: ifDone when none is left, ifCancel when the user cancelled (the answers
  // given so far stay in the text), ifTerminating when the program ended while a field was
  // asked (the text is then not complete and must not be typed). The form is freed on the way
  // out, also when a question raises, which then passes on.
  std::uint8_t Execute(platform::EditControl& edit);
  // Asks the first input tag of the text at position index with item: ifDone when none is
  // left, else the form's code.
  std::uint8_t AskField(int index, platform::EditControl& edit, TQMInputListItem& item);

  int ItemCount() const { return static_cast<int>(Items.size()); }
  TQMInputListItem& Item(int index) { return *Items.at(static_cast<std::size_t>(index)); }
  std::int16_t CurrentIndex() const { return Index; }

 private:
  InputFieldAsker& asker_;
  std::vector<std::unique_ptr<TQMInputListItem>> Items;
  std::int16_t Index = 0;
};

// Puts the item's snapshot back as the whole text; an empty snapshot clears the control.
void RestoreSnapshot(platform::EditControl& edit, const TQMInputListItem& item);
// Replaces up to 1000 references of the variable, from the start of the text on, by the
// answer text. The search goes on after each inserted answer, so an answer that holds the
// reference itself keeps it. Nothing for an empty variable.
void ReplaceVariable(platform::EditControl& edit, std::string_view variable,
                     std::string_view answer_text);

}  // namespace app
