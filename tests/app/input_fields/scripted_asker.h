// An input-field form stand-in that answers each question from a script and records what it
// was asked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/input_fields/input_answer.h"
#include "app/input_fields/input_list.h"

namespace app::testing {

enum class FieldKind { kFreeForm, kPickList, kDate };

struct ScriptStep {
  std::string answer;  // the text written as a free-form answer (or the whole bytes, raw)
  std::uint8_t code = ifNext;
  bool raw = false;  // answer holds the encoded bytes as they stand
};

struct Question {
  FieldKind kind;
  std::string caption;
  std::string prompt;
  std::string tag_text;        // pick lists only
  std::string starting_value;  // the answer stream's text when the field was asked
  int field_number = 0;
};

struct Preview {
  std::string text;
  int caret = 0;
  int field_number = 0;
};

class ScriptedAsker : public InputFieldAsker {
 public:
  std::deque<ScriptStep> script;
  std::vector<Question> questions;
  std::vector<Preview> previews;
  int forms_freed = 0;
  std::function<void()> on_question;  // runs before each answer

  std::uint8_t AskFreeFormField(const std::string& caption, const std::string& prompt,
                                platform::TMemoryStream& answer, int n) override {
    return Answer({FieldKind::kFreeForm, caption, prompt, "", "", n}, answer);
  }
  std::uint8_t AskPickListField(const std::string& caption, const std::string& prompt,
                                std::string_view tag_text, platform::TMemoryStream& answer,
                                int n) override {
    return Answer({FieldKind::kPickList, caption, prompt, std::string(tag_text), "", n}, answer);
  }
  std::uint8_t AskDateField(const std::string& caption, const std::string& prompt,
                            platform::TMemoryStream& answer, int n) override {
    return Answer({FieldKind::kDate, caption, prompt, "", "", n}, answer);
  }
  void ShowPreview(platform::EditControl& edit, int caret, int n) override {
    previews.push_back({edit.Text(), caret, n});
  }
  void FreeInputFieldForm() override { ++forms_freed; }

 private:
  std::uint8_t Answer(Question question, platform::TMemoryStream& answer) {
    const std::string bytes = answer.Bytes();
    question.starting_value = bytes.substr(0, bytes.find('\0'));
    questions.push_back(question);
    if (on_question) on_question();
    if (script.empty()) {
      ADD_FAILURE() << "asked more fields than the script answers: " << question.prompt;
      return ifCancel;
    }
    const ScriptStep step = script.front();
    script.pop_front();
    if (step.raw) {
      answer.Clear();
      answer.Write(step.answer.data(), static_cast<std::int64_t>(step.answer.size()));
    } else {
      WriteFreeFormAnswer(answer, step.answer);
    }
    return step.code;
  }
};

}  // namespace app::testing
