#include "bench/app_bench_dictionary.h"

#include <cstdio>
#include <memory>

#include "engine/dictionary_list.h"
#include "platform/streams.h"

namespace app_bench {
namespace {

constexpr std::size_t kThousand = 1000;
constexpr std::size_t kFillerTextLength = 200;

// About 200 bytes in two lines, different for each entry.
std::string FillerText(const std::string& keyword) {
  std::string text = "Text of " + keyword + ": ";
  for (std::size_t i = 0; text.size() < kFillerTextLength - 2; ++i) {
    text += text.size() == kFillerTextLength / 2 ? std::string("\r\n")
                                                 : std::string(1, static_cast<char>('a' + i % 26));
  }
  return text + ".";
}

}  // namespace

std::unique_ptr<engine::TDictionaryItem> MakeItem(std::string_view keyword,
                                                  std::string_view description,
                                                  const std::string& text) {
  auto item = std::make_unique<engine::TDictionaryItem>();
  item->SetKeyword(keyword);
  item->SetDescription(description);
  // The text's stream ends with its zero byte.
  platform::TMemoryStream stream(text + std::string(1, '\0'));
  item->TextFromStream(stream);
  return item;
}

std::string ThousandText() {
  // Letters, digits and spaces only: no tag braces, nothing the layout lacks.
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz 0123456789";
  std::string text;
  for (std::size_t i = 0; text.size() < kThousand; ++i)
    text += kAlphabet[(i * 7) % kAlphabet.size()];
  return text;
}

void WriteBenchDictionary(const std::string& path, int filler_count) {
  engine::TDictionaryList dictionary;
  dictionary.AddItem(MakeItem(kThousandKeyword, "A thousand characters", ThousandText()));
  for (int i = 1; i <= filler_count; ++i) {
    char keyword[32];
    std::snprintf(keyword, sizeof keyword, "entry%05d", i);
    dictionary.AddItem(MakeItem(keyword, "Bench entry", FillerText(keyword)));
  }
  platform::TFileStream file(path, platform::TFileStream::Mode::kCreate);
  dictionary.SaveToStream(file);
  // The last block reaches the file here, and a failure is reported.
  file.Flush();
}

}  // namespace app_bench
