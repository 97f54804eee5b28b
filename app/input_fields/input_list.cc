#include "app/input_fields/input_list.h"

#include "app/input_fields/input_answer.h"
#include "app/input_fields/input_tag.h"
#include "engine/memo_search.h"

namespace app {
namespace {

// The marker that holds the answer's place while the variables are replaced for a preview.
constexpr std::string_view kPreviewMarker = "{@BOOKMARK$1}";
constexpr int kMaxVariableReplacements = 1000;

std::string StreamText(const platform::TMemoryStream& stream) {
  const std::string bytes = stream.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

void SetZeroTerminated(platform::TMemoryStream& stream, std::string_view text) {
  stream.Clear();
  stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
  stream.Write("", 1);
}

// Frees the form when a run ends, however it ends.
class FormFreer {
 public:
  explicit FormFreer(InputFieldAsker& asker) : asker_(asker) {}
  ~FormFreer() { asker_.FreeInputFieldForm(); }
  FormFreer(const FormFreer&) = delete;
  FormFreer& operator=(const FormFreer&) = delete;

 private:
  InputFieldAsker& asker_;
};

}  // namespace

TQMInputList::TQMInputList(InputFieldAsker& asker) : asker_(asker) {
  Items.push_back(std::make_unique<TQMInputListItem>());
}

TQMInputList::~TQMInputList() {
  Items.clear();
  asker_.FreeInputFieldForm();
}

std::uint8_t TQMInputList::Execute(platform::EditControl& edit) {
  const FormFreer freer(asker_);
  for (;;) {
    const std::uint8_t code = AskField(Index, edit, Item(Index));
    switch (code) {
      case ifNext:
        ++Index;
        if (Index == ItemCount()) Items.push_back(std::make_unique<TQMInputListItem>());
        break;
      case ifBack:
        if (Index > 0) --Index;
        RestoreSnapshot(edit, Item(Index));
        break;
      case ifRestart:
        Index = 0;
        RestoreSnapshot(edit, Item(0));
        break;
      case ifPreview:
        RestoreSnapshot(edit, Item(Index));
        break;
      case ifCancel:
        return ifCancel;
      case ifTerminating:
        return ifTerminating;
      default:
        return ifDone;
    }
  }
}

std::uint8_t TQMInputList::AskField(int index, platform::EditControl& edit,
                                    TQMInputListItem& item) {
  const std::string text = edit.Text();
  SetZeroTerminated(item.Snapshot, text);
  const std::string search_copy = InputTagSearchCopy(text);

  const auto tag = FindInputTag(search_copy, 0);
  if (!tag) {
    item.Answer.Clear();
    item.Tag.Clear();
    return ifDone;
  }
  const int tag_start = static_cast<int>(tag->start);
  const int tag_length = static_cast<int>(tag->Length());
  const std::string tag_text = text.substr(tag->start, tag->Length());
  edit.SetSelection(tag_start, tag_length);

  if (item.Tag.Length() == 0 || !IsSameInputTag(StreamText(item.Tag), tag_text)) {
    item.Answer.Clear();
    SetZeroTerminated(item.Tag, tag_text);
  }

  const std::string caption = InputFieldCaption(index + 1);
  std::uint8_t code = ifDone;
  InputTagHeader header;
  if (search_copy.compare(tag->start, kInputDateTagWord.size(), kInputDateTagWord) == 0) {
    header = ParseInputTag(tag_text, kInputDateTagWord.size());
    code = asker_.AskDateField(caption, header.prompt, item.Answer, index + 1);
  } else {
    header = ParseInputTag(tag_text, kInputTagWord.size());
    if (tag_text.find('\r') != std::string::npos) {
      code = asker_.AskPickListField(caption, header.prompt, StreamText(item.Tag), item.Answer,
                                     index + 1);
    } else {
      code = asker_.AskFreeFormField(caption, header.prompt, item.Answer, index + 1);
    }
  }

  const std::string answer_text = AnswerTextForText(item.Answer);
  if (code == ifNext) {
    edit.SetSelection(tag_start, tag_length);
    edit.ReplaceSelection(answer_text);
    ReplaceVariable(edit, header.variable, answer_text);
  } else if (code == ifPreview) {
    edit.SetSelection(tag_start, tag_length);
    edit.ReplaceSelection(kPreviewMarker);
    ReplaceVariable(edit, header.variable, answer_text);
    edit.SetSelection(0, 0);
    int position = 0;
    if (engine::FindInMemo(edit, kPreviewMarker, engine::frDown)) {
      position = edit.SelStart();
      edit.ReplaceSelection(answer_text);
    }
    asker_.ShowPreview(edit, position, index + 1);
  }
  return code;
}

void RestoreSnapshot(platform::EditControl& edit, const TQMInputListItem& item) {
  if (item.Snapshot.Length() == 0) {
    edit.SetText("");
    return;
  }
  edit.SetText(StreamText(item.Snapshot));
}

void ReplaceVariable(platform::EditControl& edit, std::string_view variable,
                     std::string_view answer_text) {
  if (variable.empty()) return;
  edit.SetSelection(0, 0);
  for (int i = 0; i < kMaxVariableReplacements; ++i) {
    if (!engine::FindInMemo(edit, variable, engine::frDown)) break;
    edit.ReplaceSelection(answer_text);
  }
}

}  // namespace app
