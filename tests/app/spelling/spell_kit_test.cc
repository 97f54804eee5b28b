// The spelling kit over a tiny Hunspell dictionary of the tests' own: where it stops, offsets
// counting CR LF as two, Ignore All, the user's word list and its size limit, suggestions.
#include "app/spelling/spell_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/temporary_folder.h"

namespace spelling {
namespace {

class SpellKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("QUILLMRK.aff", "SET UTF-8\nTRY oelrdwhcu\n");
    folder_.Write("QUILLMRK.dic", "5\nhello\nworld\ncolour\nGrüße\ngreen\n");
    kit_ = SpellKit::Create("QUILLMRK.DCT", {folder_.path() + "/", {}});
    ASSERT_NE(kit_, nullptr);
    EXPECT_EQ(kit_->SetCustomDict(folder_.File("ADDWORDS.DCT")), 0);
  }
  std::string Word() const {
    return kit_->Text().substr(static_cast<std::size_t>(kit_->SelStart()),
                               static_cast<std::size_t>(kit_->SelLength()));
  }

  testing_support::TemporaryFolder folder_;
  std::unique_ptr<SpellKit> kit_;
};

TEST_F(SpellKitTest, StopsAtEachUnknownWordWithOffsetsCountingCrLfAsTwo) {
  ASSERT_EQ(kit_->Start(0,
                        "hello\r\nwrold colour, Gr\xfc\xdf"
                        "e grene"),
            kWordFound);
  EXPECT_EQ(kit_->SelStart(), 7);
  EXPECT_EQ(kit_->SelLength(), 5);
  ASSERT_EQ(kit_->Continue(), kWordFound);
  EXPECT_EQ(Word(), "grene") << "a word with letters of the code page is known";
  EXPECT_EQ(kit_->Continue(), kCheckComplete);
  EXPECT_EQ(kit_->Start(0, "hello world"), kCheckComplete);
  EXPECT_EQ(kit_->Start(6, "wrold world"), kCheckComplete) << "the start offset is kept";
}

TEST_F(SpellKitTest, IgnoreAllSkipsTheOtherOccurrences) {
  ASSERT_EQ(kit_->Start(0, "wrold hello wrold grene wrold"), kWordFound);
  kit_->IgnoreAll();
  ASSERT_EQ(kit_->Continue(), kWordFound);
  EXPECT_EQ(Word(), "grene");
  EXPECT_EQ(kit_->Continue(), kCheckComplete);
}

TEST_F(SpellKitTest, SuggestionsComeFromTheDictionaryAndKeepThePlace) {
  ASSERT_EQ(kit_->Start(0, "hello wrold"), kWordFound);
  kit_->SetSuggest(true);
  EXPECT_EQ(kit_->Continue(), kWordFound);
  EXPECT_EQ(Word(), "wrold");
  ASSERT_FALSE(kit_->Suggestions().empty());
  EXPECT_EQ(kit_->Suggestions().front(), "world");
  kit_->SetSuggest(false);
  EXPECT_EQ(kit_->Continue(), kCheckComplete);
}

TEST_F(SpellKitTest, AddedWordsAreKnownAndKeptInTheUsersList) {
  ASSERT_EQ(kit_->Start(0, "quillmark"), kWordFound);
  EXPECT_EQ(kit_->AddCustomWord("quillmark"), 0);
  EXPECT_EQ(kit_->Start(0, "Quillmark"), kCheckComplete);
  EXPECT_EQ(folder_.Read("ADDWORDS.DCT"), "quillmark\r\n");

  auto again = SpellKit::Create("QUILLMRK.DCT", {folder_.path() + "/", {}});
  ASSERT_EQ(again->SetCustomDict(folder_.File("ADDWORDS.DCT")), 0);
  EXPECT_EQ(again->Start(0, "quillmark"), kCheckComplete);

  folder_.Write("ADDWORDS.DCT", std::string(kMaxCustomDictionarySize - 4, 'a') + "\r\n");
  ASSERT_EQ(again->SetCustomDict(folder_.File("ADDWORDS.DCT")), 0);
  EXPECT_EQ(again->AddCustomWord("wrold"), kCustomDictionaryTooLarge);
  EXPECT_EQ(folder_.Read("ADDWORDS.DCT").size(), kMaxCustomDictionarySize - 2)
      << "the list is left as it was";
}

TEST_F(SpellKitTest, AMissingMainDictionaryIsReported) {
  int error = 0;
  EXPECT_EQ(SpellKit::Create("OTHER.DCT", {folder_.path() + "/", {}}, &error), nullptr);
  EXPECT_EQ(error, kMainDictionaryMissing);
}

}  // namespace
}  // namespace spelling
