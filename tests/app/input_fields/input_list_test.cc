// TQMInputList over an edit buffer whose offsets count CR LF as two: which fields are asked,
// as what, and the text the answers give; moving Back, Restart, Preview and Cancel.
#include "app/input_fields/input_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/input_fields/input_tag.h"
#include "platform/edit_control.h"
#include "scripted_asker.h"

namespace app {
namespace {

using testing::FieldKind;
using testing::ScriptedAsker;
using testing::ScriptStep;

struct RunCase {
  const char* name;
  std::string text;
  std::vector<ScriptStep> answers;
  std::vector<FieldKind> kinds;  // of the fields asked, in order
  std::vector<std::string> prompts;
  std::string completed;
  std::uint8_t result = ifDone;
};

TEST(InputList, TagTextsAndAnswersGiveTheCompletedText) {
  const RunCase cases[] = {
      {"no input tag", "Hello\r\nWorld {NAME}", {}, {}, {}, "Hello\r\nWorld {NAME}"},
      {"free text with a variable, also in other letters",
       "Dear {@INPUT(Name) Your name},\r\nThanks, {Name} and {name}.",
       {{"Jo"}},
       {FieldKind::kFreeForm},
       {"Your name"},
       "Dear Jo,\r\nThanks, Jo and Jo."},
      {"after a CR LF the offsets still hit the tag",
       "Line one\r\nLine two\r\n{@input a} {@Input b}!",
       {{"1"}, {"22"}},
       {FieldKind::kFreeForm, FieldKind::kFreeForm},
       {"a", "b"},
       "Line one\r\nLine two\r\n1 22!"},
      {"a date field, even over two lines",
       "{@INPUTDATE(D) When\r\nmore}: {D}",
       {{"12/26/2026"}},
       {FieldKind::kDate},
       {"When"},
       "12/26/2026: 12/26/2026"},
      {"items on further lines make a pick list",
       "{@INPUT(C) Colour @SINGLE\r\nRed\r\nBlue\r\n}! {C}",
       {{"Red"}},
       {FieldKind::kPickList},
       {"Colour @SINGLE"},
       "Red! Red"},
      {"an unterminated tag stays and is not asked",
       "{@INPUT never closed {@INPUT x} {@INPUT",
       {{"X"}},
       {FieldKind::kFreeForm},
       {"x"},
       "{@INPUT never closed X {@INPUT"},
      {"an answer that holds an input tag asks it next",
       "<{@INPUT first}>",
       {{"A{@INPUT second}B"}, {"x"}},
       {FieldKind::kFreeForm, FieldKind::kFreeForm},
       {"first", "second"},
       "<AxB>"},
      {"an answer that holds its own variable keeps that reference",
       "{@INPUT(V) v} {V}",
       {{"<{V}>"}},
       {FieldKind::kFreeForm},
       {"v"},
       "<<{V}>> <{V}>"},
      {"a lone closing brace does not close an unterminated tag before it",
       "{@INPUT Second {@INPUT First}",
       {{"}"}},
       {FieldKind::kFreeForm},
       {"First"},
       "{@INPUT Second {@RIGHTBRACE}"},
      {"a lone brace in a variable inside a later tag leaves that tag whole",
       "{@INPUT(N) n}{@INPUT Dear {N}, pick\r\nA\r\n}",
       {{"Jo}"}, {"A"}},
       {FieldKind::kFreeForm, FieldKind::kPickList},
       {"n", "Dear Jo{@RIGHTBRACE}, pick"},
       "Jo{@RIGHTBRACE}A"},
      {"a lone opening brace stays a brace",
       "x{@INPUT a}y{@INPUT b}z",
       {{"{"}, {"}{ok}"}},
       {FieldKind::kFreeForm, FieldKind::kFreeForm},
       {"a", "b"},
       "x{@LEFTBRACE}y{@RIGHTBRACE}{ok}z"},
      {"cancel keeps the answers given before",
       "{@INPUT a}-{@INPUT b}-{@INPUT c}",
       {{"1"}, {"2"}, {"", ifCancel}},
       {FieldKind::kFreeForm, FieldKind::kFreeForm, FieldKind::kFreeForm},
       {"a", "b", "c"},
       "1-2-{@INPUT c}",
       ifCancel},
      {"the program ending while a field waits is not a completed run",
       "{@INPUT a}-{@INPUT b}",
       {{"1"}, {"2", ifTerminating}},
       {FieldKind::kFreeForm, FieldKind::kFreeForm},
       {"a", "b"},
       "1-{@INPUT b}",
       ifTerminating},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedAsker asker;
    asker.script.assign(c.answers.begin(), c.answers.end());
    platform::MemoryEditControl edit(c.text);
    TQMInputList list(asker);
    EXPECT_EQ(list.Execute(edit), c.result);
    EXPECT_EQ(edit.Text(), c.completed);
    ASSERT_EQ(asker.questions.size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(asker.questions[i].kind, c.kinds[i]) << "field " << i + 1;
      EXPECT_EQ(asker.questions[i].prompt, c.prompts[i]) << "field " << i + 1;
      EXPECT_EQ(asker.questions[i].field_number, static_cast<int>(i) + 1);
      EXPECT_EQ(asker.questions[i].caption, InputFieldCaption(static_cast<int>(i) + 1));
    }
    EXPECT_EQ(asker.forms_freed, 1) << "the form is freed when the run ends";
  }
}

TEST(InputList, WithoutInputTagsTheItemHoldsOnlyTheSnapshot) {
  ScriptedAsker asker;
  platform::MemoryEditControl edit("plain\r\ntext");
  TQMInputList list(asker);
  list.Item(0).Tag.Write("old", 3);
  list.Item(0).Answer.Write("old", 3);
  EXPECT_EQ(list.AskField(0, edit, list.Item(0)), ifDone);
  EXPECT_EQ(list.Item(0).Tag.Length(), 0);
  EXPECT_EQ(list.Item(0).Answer.Length(), 0);
  EXPECT_EQ(list.Item(0).Snapshot.Bytes(), std::string("plain\r\ntext\0", 12));
}

TEST(InputList, APickListIsAskedWithItsWholeTag) {
  ScriptedAsker asker;
  asker.script = {{"B"}};
  platform::MemoryEditControl edit("x{@INPUT(P) Pick\r\nA\r\nB\r\n}y");
  TQMInputList list(asker);
  list.Execute(edit);
  ASSERT_EQ(asker.questions.size(), 1u);
  EXPECT_EQ(asker.questions[0].tag_text, "{@INPUT(P) Pick\r\nA\r\nB\r\n}");
}

TEST(InputList, BackRestartAndPreviewAskAgainWithTheAnswersGivenBefore) {
  ScriptedAsker asker;
  asker.script = {
      {"one", ifBack},     // Back at the first field stays at the first field
      {"uno"},             // field 1
      {"two"},             // field 2
      {"three", ifBack},   // field 3: back to field 2
      {"dos", ifRestart},  // field 2 changed, then Restart
      {"uno"},             // field 1 again
      {"dos"},             // field 2 again
      {"drei", ifPreview},
      {"tres"},
  };
  platform::MemoryEditControl edit("{@INPUT(A) a} {@INPUT b} {@INPUT c} {A}");
  TQMInputList list(asker);
  EXPECT_EQ(list.Execute(edit), ifDone);
  EXPECT_EQ(edit.Text(), "uno dos tres uno");

  std::vector<std::string> prompts, starting;
  for (const auto& q : asker.questions) {
    prompts.push_back(q.prompt);
    starting.push_back(q.starting_value);
  }
  EXPECT_EQ(prompts, (std::vector<std::string>{"a", "a", "b", "c", "b", "a", "b", "c", "c"}));
  EXPECT_EQ(starting,
            (std::vector<std::string>{"", "one", "", "", "two", "uno", "dos", "three", "drei"}));

  ASSERT_EQ(asker.previews.size(), 1u);
  EXPECT_EQ(asker.previews[0].text, "uno dos drei uno") << "the preview holds the answer";
  EXPECT_EQ(asker.previews[0].caret, 8) << "at the previewed field's answer";
  EXPECT_EQ(asker.previews[0].field_number, 3);
  EXPECT_EQ(list.ItemCount(), 4);
}

TEST(InputList, APreviewShowsTheVariablesFilledAndThenAsksTheSameFieldAgain) {
  ScriptedAsker asker;
  asker.script = {{"1"}, {"Jo", ifPreview}, {"Jo"}, {"3"}};
  platform::MemoryEditControl edit("{@INPUT a}\r\n{@INPUT(N) n} {N}\r\n{@INPUT c}");
  TQMInputList list(asker);
  list.Execute(edit);
  ASSERT_EQ(asker.previews.size(), 1u);
  EXPECT_EQ(asker.previews[0].text, "1\r\nJo Jo\r\n{@INPUT c}");
  EXPECT_EQ(asker.previews[0].caret, 3);
  EXPECT_EQ(asker.questions[2].prompt, "n");
  EXPECT_EQ(edit.Text(), "1\r\nJo Jo\r\n3");
}

TEST(InputList, AnAnswerStaysWithItsTagAcrossRunsUnlessTheTagChanges) {
  ScriptedAsker asker;
  TQMInputList list(asker);

  asker.script = {{"first"}};
  platform::MemoryEditControl edit("{@INPUT Name}");
  list.Execute(edit);

  // The same tag in other letters keeps the answer.
  list.Reset();
  edit.SetText("{@input NAME}");
  asker.script = {{"again"}};
  list.Execute(edit);
  EXPECT_EQ(asker.questions.back().starting_value, "first");

  // One more blank makes it another tag.
  list.Reset();
  edit.SetText("{@INPUT  Name}");
  asker.script = {{"new"}};
  list.Execute(edit);
  EXPECT_EQ(asker.questions.back().starting_value, "");
}

TEST(InputList, AQuestionThatRaisesFreesTheFormAndPassesOn) {
  ScriptedAsker asker;
  asker.on_question = [] { throw std::runtime_error("form failed"); };
  platform::MemoryEditControl edit("{@INPUT a}");
  TQMInputList list(asker);
  EXPECT_THROW(list.Execute(edit), std::runtime_error);
  EXPECT_EQ(asker.forms_freed, 1);
}

TEST(InputList, OnlyTheFirstThousandReferencesOfAVariableAreReplaced) {
  std::string text = "{@INPUT(X) x}";
  for (int i = 0; i < 1500; ++i) text += "{X}";
  ScriptedAsker asker;
  asker.script = {{"y"}};
  platform::MemoryEditControl edit(text);
  TQMInputList list(asker);
  list.Execute(edit);
  std::string expected = "y";
  for (int i = 0; i < 1000; ++i) expected += "y";
  for (int i = 0; i < 500; ++i) expected += "{X}";
  EXPECT_EQ(edit.Text(), expected);
}

TEST(InputList, ALongTagIsReadFromItsFirst255CharactersAndReplacedWhole) {
  const std::string prompt(300, 'p');
  ScriptedAsker asker;
  asker.script = {{"ok"}};
  platform::MemoryEditControl edit("<{@INPUT(V) " + prompt + "}>");
  TQMInputList list(asker);
  list.Execute(edit);
  EXPECT_EQ(edit.Text(), "<ok>");
  ASSERT_EQ(asker.questions.size(), 1u);
  EXPECT_EQ(asker.questions[0].prompt, std::string(255 - 12, 'p'));
}

struct ParseCase {
  std::string tag;
  std::size_t word_length;
  std::string variable;
  std::string prompt;
};

TEST(ParseInputTag, ReadsTheVariableAndThePromptOfTheFirstLine) {
  const ParseCase cases[] = {
      {"{@INPUT(First Name) Your first name}", 7, "{First Name}", "Your first name"},
      {"{@INPUT()}", 7, "{}", ""},
      {"{@INPUT (X)}", 7, "", "(X)"},
      {"{@INPUT}", 7, "", ""},
      {"{@INPUT( Padded )  spaced  }", 7, "{Padded}", "spaced"},
      {"{@INPUT(Open\r\nA\r\n}", 7, "{Open}", ""},
      {"{@INPUT(C) Colour @SINGLE @GROUP\r\nRed\r\n}", 7, "{C}", "Colour @SINGLE @GROUP"},
      {"{@INPUTDATE(Due) Due date}", 11, "{Due}", "Due date"},
      {"{@INPUTDATE Due\r\nsecond line}", 11, "", "Due"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.tag);
    const InputTagHeader header = ParseInputTag(c.tag, c.word_length);
    EXPECT_EQ(header.variable, c.variable);
    EXPECT_EQ(header.prompt, c.prompt);
  }
}

}  // namespace
}  // namespace app
