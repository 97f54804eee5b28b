// The word logic of QM5LINK against a main window of the tests' own: typed key sequences and
// what the engine hands over for them.
#include "linklib/auto_replace_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/link_library_api.h"
#include "engine/main_window_messages.h"
#include "fake_main_window.h"
#include "platform/clipboard.h"
#include "platform/messages.h"
#include "typing_hands.h"

namespace linklib_test {
namespace {

constexpr std::uint8_t kDefaultOptions = 0x0D;  // AutoReplace, AutoReplaceHint, AutoComplete

std::vector<Entry> Keywords() {
  return {
      {"btw", "By the way", "by the way"},
      {"asap", "As soon as possible", "ASAP or sooner"},
      {"abc", "Alphabet", "alpha beta"},
      {"abcd", "Alphabet and d", "alpha beta delta"},
      {"x.", "Ex dot", "ex"},
      {"eur", "Euro", "5 \x80 f\xFCr K\xF6ln"},
  };
}

class AutoReplaceEngineTest : public ::testing::Test {
 protected:
  void Start(std::uint8_t options = kDefaultOptions) {
    engine_ = std::make_unique<linklib::AutoReplaceEngine>(&hint_);
    engine_->OnOpenDictionary("/home/user/WORDS.QMD", main_window_.handle());
    engine_->SetAutoReplaceOptions(options);
    hands_ = std::make_unique<TypingHands>(*engine_, main_window_);
  }

  FakeMainWindow main_window_{Keywords()};
  FakeHint hint_;
  std::unique_ptr<linklib::AutoReplaceEngine> engine_;
  std::unique_ptr<TypingHands> hands_;
};

struct HandOverCase {
  const char* name;
  std::uint8_t options;
  const char* keys;
  // The last hand-over: the release's answer, the backspaces of the prefix, the clipboard
  // text and the suffix.
  std::int16_t answer;
  int erase_count;
  const char* clipboard;
  std::optional<std::string> suffix;
};

const HandOverCase kHandOverCases[] = {
    {"KeywordAndSpace", kDefaultOptions, "btw ", 2, 3, "by the way", "{@KEY Space}"},
    {"KeywordAndTab", kDefaultOptions, "btw{Tab}", 2, 3, "by the way", "{@KEY Tab}"},
    {"KeywordAndEnter", kDefaultOptions, "btw{Enter}", 2, 3, "by the way", "{@KEY Enter}"},
    {"KeywordAndShiftSpace", kDefaultOptions, "btw{Shift+Space}", 2, 3, "by the way",
     "{@KEY Shift+Space}"},
    {"CapitalFirstLetter", kDefaultOptions, "Btw ", 2, 3, "By the way", "{@KEY Space}"},
    {"AllCapitals", kDefaultOptions, "BTW ", 2, 3, "BY THE WAY", "{@KEY Space}"},
    {"CapitalsTheTextBeginsWith", kDefaultOptions, "ASAP ", 2, 4, "ASAP or sooner", "{@KEY Space}"},
    {"LowerCaseAfterCapitalKeepsText", kDefaultOptions, "bTW ", 2, 3, "by the way", "{@KEY Space}"},
    {"PeriodEndsKeywordAndIsKept", kDefaultOptions, "btw.", 2, 3, "by the way.", std::nullopt},
    {"ParenthesisStaysOnScreen", kDefaultOptions, "(btw ", 2, 3, "by the way", "{@KEY Space}"},
    {"OneCommaAutoComplete", kDefaultOptions, "abc, ", 2, 4, "alpha beta,", "{@KEY Space}"},
    {"TwoCommasFirstBeginningWith", kDefaultOptions, "ab,, ", 2, 4, "alpha beta", "{@KEY Space}"},
    {"ThreeCommasSecondBeginningWith", kDefaultOptions, "ab,,, ", 2, 5, "alpha beta delta",
     "{@KEY Space}"},
    {"CommaWithoutAutoComplete", 0x05, "abc,", 2, 3, "alpha beta,", std::nullopt},
    {"WordBackFromHistory", kDefaultOptions, "bt {BkSp}w ", 2, 3, "by the way", "{@KEY Space}"},
    {"CtrlSpaceTypesASpace", kDefaultOptions, "btw{Ctrl+Space}", 2, 0, "{@KEY SPACE}",
     std::nullopt},
    {"ShiftEnterReplacesWithoutEnter", kDefaultOptions, "btw{Shift+Enter}", 2, 3, "by the way",
     std::nullopt},
    {"ShiftEnterWithoutMatchTypesNothing", kDefaultOptions, "xyz{Shift+Enter}", 3, 0,
     kUsersClipboard.data(), "(unset)"},
    {"EscWhileHintShows", kDefaultOptions, "btw{Esc}", 3, 0, kUsersClipboard.data(), "(unset)"},
    {"CapsLockChangesNothing", kDefaultOptions, "bt{CapsLock}w ", 2, 3, "by the way",
     "{@KEY Space}"},
    {"WindowsCharactersArriveAsStored", kDefaultOptions, "eur ", 2, 3, "5 \x80 f\xFCr K\xF6ln",
     "{@KEY Space}"},
};

class HandOverTable : public AutoReplaceEngineTest,
                      public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTable, HandsOverPrefixTextAndSuffix) {
  const HandOverCase& c = GetParam();
  Start(c.options);
  hands_->Type(c.keys);
  ASSERT_FALSE(hands_->hand_overs().empty()) << "no key was taken";
  const HandOver& last = hands_->hand_overs().back();
  EXPECT_EQ(last.answer, c.answer);
  EXPECT_EQ(Backspaces(last.prefix), c.erase_count);
  EXPECT_EQ(last.clipboard, c.clipboard);
  EXPECT_EQ(last.suffix, c.suffix);
  EXPECT_EQ(hands_->keys_taken(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, HandOverTable, ::testing::ValuesIn(kHandOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequences in which no key is taken, and nothing is handed over.
struct PassCase {
  const char* name;
  std::uint8_t options;
  const char* keys;
};

const PassCase kPassCases[] = {
    {"NotAKeyword", kDefaultOptions, "bye "}, {"KeywordInsideAWord", kDefaultOptions, "abtw "},
    {"AutoReplaceOff", 0x0C, "btw "},         {"EscWithoutWord", kDefaultOptions, "{Esc}"},
    {"OnlyCommas", kDefaultOptions, ",,, "},  {"CommasAfterPunctuation", kDefaultOptions, "(,,, "},
};

class PassTable : public AutoReplaceEngineTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTable, NothingTakenNothingHandedOver) {
  const PassCase& c = GetParam();
  Start(c.options);
  hands_->Type(c.keys);
  EXPECT_EQ(hands_->keys_taken(), 0);
  EXPECT_EQ(main_window_.prefix_suffix_messages, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PassTable, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoReplaceEngineTest, PeriodStartsTheNextWord) {
  Start();
  hands_->Type("btw.");
  EXPECT_EQ(engine_->TypedWord(), ".");
}

TEST_F(AutoReplaceEngineTest, HeldLetterAddsOneCharacter) {
  Start();
  hands_->Down("b");
  hands_->Down("b");
  hands_->Down("b");
  engine_->OnKeyUp();
  EXPECT_EQ(engine_->TypedWord(), "b");
}

TEST_F(AutoReplaceEngineTest, HistoryKeepsThirtyTwoWords) {
  Start();
  for (int i = 0; i < 33; ++i)
    hands_->Type("w" + std::string(1, static_cast<char>('a' + i % 26)) + " ");
  // Backspace at the start of a word brings back the previous one, 32 times.
  for (int i = 0; i < 32; ++i) {
    hands_->Type("{BkSp}");
    ASSERT_EQ(engine_->TypedWord().size(), 2u) << "pop " << i;
    hands_->Type("{BkSp}{BkSp}");
  }
  hands_->Type("{BkSp}");
  EXPECT_EQ(engine_->TypedWord(), "");
}

TEST_F(AutoReplaceEngineTest, TheTwoHundredFiftySixthCharacterIsIgnored) {
  Start();
  for (int i = 0; i < 300; ++i) hands_->Type("a");
  EXPECT_EQ(engine_->TypedWord().size(), 255u);
}

TEST_F(AutoReplaceEngineTest, WindowChangeAndMouseClickClearWordAndHistory) {
  Start();
  hands_->Type("bt ");
  main_window_.calling_window = 2002;
  hands_->Type("{BkSp}w ");
  EXPECT_EQ(hands_->keys_taken(), 0);

  hands_->Type("bt ");
  engine_->OnMouseClicked();
  hands_->Type("{BkSp}w ");
  EXPECT_EQ(hands_->keys_taken(), 0);
}

TEST_F(AutoReplaceEngineTest, ProgramKeyIsNeverTakenAndClearsTheWord) {
  Start();
  main_window_.program_keys.insert(0x79);  // F10, the hot key
  hands_->Type("btw");
  EXPECT_FALSE(hands_->Down("F10"));
  EXPECT_EQ(engine_->OnHotKeyUp(), engine::kHotKeyUpHandleItself);
  hands_->Type(" ");
  EXPECT_EQ(hands_->keys_taken(), 0);
}

TEST_F(AutoReplaceEngineTest, AltInsPostsTheTypedWord) {
  Start();
  hands_->Type("newword{Alt+Ins}");
  platform::DispatchPostedMessages();
  ASSERT_EQ(main_window_.add_entry_texts.size(), 1u);
  EXPECT_EQ(main_window_.add_entry_texts[0], "newword");
  EXPECT_EQ(hands_->hand_overs().back().answer, engine::kHotKeyUpHandledByLibrary);
}

TEST_F(AutoReplaceEngineTest, SecondCtrlInsInARowPostsTheClipboard) {
  Start();
  EXPECT_FALSE(hands_->Down("Ctrl+Ins"));
  engine_->OnKeyUp();
  EXPECT_TRUE(hands_->Down("Ctrl+Ins"));
  hands_->ReleaseTaken();
  platform::DispatchPostedMessages();
  ASSERT_EQ(main_window_.add_entry_texts.size(), 1u);
  EXPECT_EQ(main_window_.add_entry_texts[0], std::nullopt);
}

TEST_F(AutoReplaceEngineTest, HintShowsPreviewOfAKeywordOnly) {
  Start();
  hands_->Type("bt");
  EXPECT_EQ(hint_.keyword, "bt");
  EXPECT_FALSE(hint_.visible);
  hands_->Type("w");
  EXPECT_EQ(hint_.preview, "By the way");
  EXPECT_TRUE(hint_.visible);
  EXPECT_EQ(hint_.shown_below, main_window_.calling_window);
  EXPECT_EQ(hint_.dictionary, "Quillmark: WORDS.QMD");
  // Shown once per key-down that left a preview, not again at a further key-up.
  const int shows = hint_.shows;
  engine_->OnKeyUp();
  EXPECT_EQ(hint_.shows, shows);
}

TEST_F(AutoReplaceEngineTest, InputFieldErasesByCharactersAndPostsTheEndingKey) {
  Start();
  FakeInputField field;
  main_window_.input_field_window = field.handle();
  hands_->Type("btw{Shift+Space}");
  EXPECT_EQ(field.backspaces, 3);
  const HandOver& hand_over = hands_->hand_overs().back();
  EXPECT_EQ(hand_over.answer, 2);
  EXPECT_EQ(hand_over.clipboard, "by the way");
  EXPECT_EQ(hand_over.prefix, "(unset)");
  // The ending key without its modifiers, to the field, once the text is in.
  ASSERT_EQ(main_window_.posted_keys.size(), 1u);
  EXPECT_EQ(main_window_.posted_keys[0].first, 0x20u);
  EXPECT_EQ(main_window_.posted_keys[0].second, field.handle());
}

// A key to re-send belongs to the transfer it was handed over with: a later transfer's end
// does not post it into the field.
TEST_F(AutoReplaceEngineTest, StaleResendKeyIsNeverPosted) {
  Start();
  FakeInputField field;
  main_window_.input_field_window = field.handle();
  ASSERT_TRUE((hands_->Type("btw"), hands_->Down(" ")));
  EXPECT_EQ(engine_->OnHotKeyUp(), 2);
  // The transfer never reports its end; the user types on, and another transfer ends.
  hands_->Type("x");
  engine_->OnTransferDone();
  EXPECT_TRUE(main_window_.posted_keys.empty());

  // Nor after the field stopped being the one filled.
  hands_->Type(" btw");
  ASSERT_TRUE(hands_->Down(" "));
  EXPECT_EQ(engine_->OnHotKeyUp(), 2);
  main_window_.input_field_window = platform::kNoWindow;
  engine_->OnTransferDone();
  EXPECT_TRUE(main_window_.posted_keys.empty());
}

// Characters carried over from a replacement in one window do not count as typed in the
// next: the replacement there erases only what was typed there.
TEST_F(AutoReplaceEngineTest, NeverErasesMoreThanWasTypedInTheWindow) {
  Start();
  hands_->Type("x.");
  ASSERT_TRUE(hands_->Down("b"));  // "x." replaced, the b typed after it
  main_window_.calling_window = 2002;
  hands_->Type("tw ");
  for (const HandOver& hand_over : hands_->hand_overs()) {
    EXPECT_LE(Backspaces(hand_over.prefix), 2);
  }
  EXPECT_EQ(hands_->keys_taken(), 1);
}

// The empty lookups of ",,," never find an entry, whatever the main window answers for them.
TEST_F(AutoReplaceEngineTest, CommasAloneNeverLookUpAnEmptyWord) {
  Start();
  hands_->Type(",,,{Shift+Enter}");
  ASSERT_EQ(hands_->hand_overs().size(), 1u);
  EXPECT_EQ(hands_->hand_overs()[0].answer, engine::kHotKeyUpHandledByLibrary);
  EXPECT_EQ(hands_->hand_overs()[0].clipboard, kUsersClipboard);
}

// Before a dictionary is open the library knows no main window: every lookup finds nothing.
TEST_F(AutoReplaceEngineTest, WithoutMainWindowNothingIsTaken) {
  engine_ = std::make_unique<linklib::AutoReplaceEngine>(&hint_);
  hands_ = std::make_unique<TypingHands>(*engine_, main_window_);
  hands_->Type("btw ");
  EXPECT_EQ(hands_->keys_taken(), 0);
}

TEST_F(AutoReplaceEngineTest, WithoutHintWindowNothingIsTaken) {
  engine_ = std::make_unique<linklib::AutoReplaceEngine>(nullptr);
  engine_->OnOpenDictionary("WORDS.QMD", main_window_.handle());
  hands_ = std::make_unique<TypingHands>(*engine_, main_window_);
  hands_->Type("btw ");
  EXPECT_EQ(hands_->keys_taken(), 0);
}

}  // namespace
}  // namespace linklib_test
