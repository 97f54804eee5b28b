// The dictionary at a size users reach: 10,000 entries with texts of about 200 bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary_list.h"
#include "platform/streams.h"

namespace {

constexpr int kEntries = 10000;

// A fixed pseudo-random sequence, so that every run measures the same dictionary.
class Sequence {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_ = 2024;
};

std::string RandomWord(Sequence& sequence, std::uint32_t min_length, std::uint32_t max_length) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz\xE9\xE8\xFC-.0123456789";
  std::string word;
  const std::uint32_t length = min_length + sequence.Next(max_length - min_length + 1);
  for (std::uint32_t i = 0; i < length; ++i)
    word += letters[sequence.Next(static_cast<std::uint32_t>(letters.size()))];
  return word;
}

std::vector<std::string> MakeKeywords() {
  Sequence sequence;
  std::vector<std::string> keywords;
  for (int i = 0; i < kEntries; ++i) {
    // Varied lengths and a number, so that the keywords are distinct.
    keywords.push_back(RandomWord(sequence, 1, 12) + std::to_string(i));
  }
  return keywords;
}

const std::vector<std::string>& Keywords() {
  static const std::vector<std::string> keywords = MakeKeywords();
  return keywords;
}

void FillDictionary(engine::TDictionaryList& list) {
  Sequence sequence;
  for (const std::string& keyword : Keywords()) {
    auto entry = std::make_unique<engine::TDictionaryItem>();
    entry->SetKeyword(keyword);
    entry->SetDescription(RandomWord(sequence, 0, 30));
    entry->SetShortCut(static_cast<engine::KeyCode>(sequence.Next(3) == 0 ? 0x4041 : 0));
    std::string text;
    const std::uint32_t length = 100 + sequence.Next(201);  // 200 bytes on average
    while (text.size() < length)
      text += RandomWord(sequence, 1, 9) + (sequence.Next(8) ? " " : "\r\n");
    text.resize(length);
    text += '\0';
    entry->Text().WriteString(text);
    list.AddItem(std::move(entry));
  }
}

const std::string& DictionaryFile() {
  static const std::string file = [] {
    engine::TDictionaryList list;
    FillDictionary(list);
    platform::TMemoryStream stream;
    list.SaveToStream(stream);
    return stream.Bytes();
  }();
  return file;
}

void BM_LoadFromStream(benchmark::State& state) {
  const std::string& file = DictionaryFile();
  platform::TMemoryStream stream(file);
  engine::TDictionaryList list;
  for (auto _ : state) {
    stream.SetPosition(0);
    list.LoadFromStream(stream);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["entries"] = list.Count();
}
BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMillisecond);

void BM_SaveToStream(benchmark::State& state) {
  engine::TDictionaryList list;
  platform::TMemoryStream file(DictionaryFile());
  list.LoadFromStream(file);
  for (auto _ : state) {
    platform::TMemoryStream stream;
    list.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Length());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(DictionaryFile().size()));
}
BENCHMARK(BM_SaveToStream)->Unit(benchmark::kMillisecond);

void BM_AddItemInFileOrder(benchmark::State& state) {
  for (auto _ : state) {
    engine::TDictionaryList list;
    for (const std::string& keyword : Keywords()) {
      auto entry = std::make_unique<engine::TDictionaryItem>();
      entry->SetKeyword(keyword);
      list.AddItem(std::move(entry));
    }
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_AddItemInFileOrder)->Unit(benchmark::kMillisecond);

void BM_IndexOfKeyword(benchmark::State& state) {
  engine::TDictionaryList list;
  platform::TMemoryStream file(DictionaryFile());
  list.LoadFromStream(file);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.IndexOfKeyword(Keywords()[next]));
    next = (next + 7919) % Keywords().size();
  }
}
BENCHMARK(BM_IndexOfKeyword);

// One lookup per keystroke while a keyword is typed: every prefix of a keyword in turn.
void BM_NearestKeywordWhileTyping(benchmark::State& state) {
  engine::TDictionaryList list;
  platform::TMemoryStream file(DictionaryFile());
  list.LoadFromStream(file);
  std::vector<std::string> prefixes;
  for (std::size_t i = 0; i < Keywords().size(); i += 97) {
    const std::string& keyword = Keywords()[i];
    for (std::size_t n = 1; n <= keyword.size(); ++n) prefixes.push_back(keyword.substr(0, n));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.NearestKeyword(prefixes[next]));
    next = (next + 1) % prefixes.size();
  }
}
BENCHMARK(BM_NearestKeywordWhileTyping);

}  // namespace
