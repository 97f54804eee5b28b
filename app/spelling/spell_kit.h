// The spelling kit: one checking session over a text, with the calls and answers the
// spell-check dialog relies on. Words are looked up in a Hunspell dictionary (the main
// dictionary, named by a bare name) and in the user's own word list, which Add extends.
// Texts are Windows-1252 with CR LF line ends; offsets count bytes, so CR LF counts as two.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace spelling {

// Answers of the kit's calls.
constexpr int kWordFound = 1;
constexpr int kCheckComplete = 0;
constexpr int kMainDictionaryMissing = -4;
constexpr int kMainDictionaryUnreadable = -3;
constexpr int kCustomDictionaryError = -6;
constexpr int kCustomDictionaryTooLarge = -8;
constexpr int kNoInstance = -99;
// The user's word list must stay below this size.
constexpr std::size_t kMaxCustomDictionarySize = 64 * 1024;

// Where the Hunspell pair (NAME.aff, NAME.dic) of a main dictionary's bare name is looked for:
// beside the program under the name's own base name, then the system's dictionaries.
struct DictionaryFolders {
  std::string program_folder;
  std::vector<std::string> system_dictionaries;  // paths without .aff/.dic
};
DictionaryFolders DefaultDictionaryFolders();

class SpellKit {
 public:
  // The instance for a main dictionary given by its bare name ("QUILLMRK.DCT"); nothing when
  // that dictionary cannot be found or read (the error code tells which).
  static std::unique_ptr<SpellKit> Create(std::string_view main_dictionary,
                                          const DictionaryFolders& folders, int* error = nullptr);
  ~SpellKit();
  SpellKit(const SpellKit&) = delete;
  SpellKit& operator=(const SpellKit&) = delete;

  // The user's word list (one word a line); it need not exist yet. 0 or an error code.
  int SetCustomDict(const std::string& path);
  // Checks from offset: kWordFound (the word is selected), kCheckComplete, or an error code.
  int Start(int offset, std::string_view text);
  // With suggestions asked for: computes them for the current word and stays at it; else goes
  // on behind the current word as Start does.
  int Continue();
  void SetSuggest(bool on) { suggest_ = on; }
  const std::string& Text() const { return text_; }
  int SelStart() const { return sel_start_; }
  int SelLength() const { return sel_length_; }
  const std::vector<std::string>& Suggestions() const { return suggestions_; }
  // Skips this occurrence (Continue goes on behind it).
  void IgnoreWord() {}
  // Skips the word for the rest of the check.
  void IgnoreAll();
  // Adds the word to the user's list and accepts it from now on: 0 or an error code.
  int AddCustomWord(std::string_view word);

  // Whether a word (Windows-1252) is spelt right.
  bool IsKnown(std::string_view word) const;

 private:
  explicit SpellKit(std::unique_ptr<Hunspell> hunspell);
  int FindFrom(std::size_t offset);
  std::string ToDictionary(std::string_view word) const;

  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_ = false;
  std::string custom_path_;
  std::set<std::string> custom_words_;
  std::set<std::string> ignored_;
  std::string text_;
  int sel_start_ = 0;
  int sel_length_ = 0;
  bool suggest_ = false;
  std::vector<std::string> suggestions_;
};

}  // namespace spelling
