#include "app/spelling/spell_kit.h"

#include <filesystem>
#include <fstream>
#include <hunspell.hxx>
#include <sstream>

#include "platform/ansi_text.h"
#include "platform/replacement_file.h"
#include "platform/text_encoding.h"

namespace spelling {
namespace {

bool Readable(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && std::ifstream(path).good();
}

// Letters, and an apostrophe between two letters, make a word.
bool IsWordChar(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (platform::IsCharAlpha(c)) return true;
  return c == '\'' && i > 0 && i + 1 < text.size() && platform::IsCharAlpha(text[i - 1]) &&
         platform::IsCharAlpha(text[i + 1]);
}

}  // namespace

DictionaryFolders DefaultDictionaryFolders() { return {{}, {"/usr/share/hunspell/en_US"}}; }

std::unique_ptr<SpellKit> SpellKit::Create(std::string_view main_dictionary,
                                           const DictionaryFolders& folders, int* error) {
  const std::string name(main_dictionary);
  const std::string base = name.substr(0, name.rfind('.'));
  std::vector<std::string> candidates;
  if (!folders.program_folder.empty()) candidates.push_back(folders.program_folder + base);
  candidates.insert(candidates.end(), folders.system_dictionaries.begin(),
                    folders.system_dictionaries.end());
  for (const std::string& candidate : candidates) {
    const std::string aff = candidate + ".aff";
    const std::string dic = candidate + ".dic";
    if (!Readable(aff) || !Readable(dic)) continue;
    auto hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    return std::unique_ptr<SpellKit>(new SpellKit(std::move(hunspell)));
  }
  if (error != nullptr) *error = kMainDictionaryMissing;
  return nullptr;
}

SpellKit::SpellKit(std::unique_ptr<Hunspell> hunspell)
    : hunspell_(std::move(hunspell)), utf8_(hunspell_->get_dict_encoding() == "UTF-8") {}

SpellKit::~SpellKit() = default;

std::string SpellKit::ToDictionary(std::string_view word) const {
  return utf8_ ? platform::Cp1252ToUtf8(word) : std::string(word);
}

int SpellKit::SetCustomDict(const std::string& path) {
  custom_path_ = path;
  custom_words_.clear();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return kCustomDictionaryError;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) custom_words_.insert(platform::AnsiLowerCase(line));
  }
  return 0;
}

bool SpellKit::IsKnown(std::string_view word) const {
  const std::string lower = platform::AnsiLowerCase(word);
  if (custom_words_.count(lower) != 0 || ignored_.count(std::string(word)) != 0) return true;
  return hunspell_->spell(ToDictionary(word));
}

int SpellKit::FindFrom(std::size_t offset) {
  suggestions_.clear();
  std::size_t i = std::min(offset, text_.size());
  while (i < text_.size()) {
    if (!IsWordChar(text_, i)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text_.size() && IsWordChar(text_, i)) ++i;
    // A word glued to digits or inside a tag name is no word of the language.
    const bool glued = (start > 0 && std::isdigit(static_cast<unsigned char>(text_[start - 1]))) ||
                       (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ||
                       (start > 0 && text_[start - 1] == '@');
    if (glued) continue;
    const std::string_view word(text_.data() + start, i - start);
    if (!IsKnown(word)) {
      sel_start_ = static_cast<int>(start);
      sel_length_ = static_cast<int>(i - start);
      return kWordFound;
    }
  }
  sel_start_ = static_cast<int>(text_.size());
  sel_length_ = 0;
  return kCheckComplete;
}

int SpellKit::Start(int offset, std::string_view text) {
  text_.assign(text.substr(0, text.find('\0')));
  return FindFrom(static_cast<std::size_t>(std::max(0, offset)));
}

int SpellKit::Continue() {
  if (suggest_) {
    suggestions_.clear();
    const std::string word =
        text_.substr(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_));
    for (const std::string& suggestion : hunspell_->suggest(ToDictionary(word))) {
      const std::string ansi = utf8_ ? platform::Utf8ToCp1252(suggestion) : suggestion;
      // A suggestion the code page cannot hold is left out.
      if (ansi.find('?') == std::string::npos || suggestion.find('?') != std::string::npos) {
        suggestions_.push_back(ansi);
      }
    }
    return kWordFound;
  }
  return FindFrom(static_cast<std::size_t>(sel_start_ + sel_length_));
}

void SpellKit::IgnoreAll() {
  ignored_.insert(
      text_.substr(static_cast<std::size_t>(sel_start_), static_cast<std::size_t>(sel_length_)));
}

int SpellKit::AddCustomWord(std::string_view word) {
  if (custom_path_.empty()) return kCustomDictionaryError;
  std::string contents;
  std::error_code error;
  if (std::filesystem::exists(custom_path_, error)) {
    std::ifstream file(custom_path_, std::ios::binary);
    if (!file) return kCustomDictionaryError;
    std::ostringstream read;
    read << file.rdbuf();
    contents = read.str();
  }
  if (!contents.empty() && contents.back() != '\n') contents += "\r\n";
  contents.append(word).append("\r\n");
  if (contents.size() >= kMaxCustomDictionarySize) return kCustomDictionaryTooLarge;
  try {
    // The list is written beside the old one and renamed over it: a failure keeps the words.
    platform::ReplacementFile file(custom_path_);
    file.Write(contents.data(), contents.size());
    file.Commit();
  } catch (const std::exception&) {
    return kCustomDictionaryError;
  }
  custom_words_.insert(platform::AnsiLowerCase(word));
  return 0;
}

}  // namespace spelling
