// A dictionary loaded from and saved to a real file, as the main window does, at sizes from a
// working dictionary to a team's shared one: the cost per entry stays flat as the file grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/dictionary_list.h"
#include "platform/file_read_stream.h"
#include "platform/replacement_file.h"
#include "platform/streams.h"

namespace {

// About 80 characters of text per entry, different for each one.
void FillDictionary(engine::TDictionaryList& list, int entries) {
  for (int i = 0; i < entries; ++i) {
    char keyword[32];
    std::snprintf(keyword, sizeof keyword, "kw%07d", i);
    auto entry = std::make_unique<engine::TDictionaryItem>();
    entry->SetKeyword(keyword);
    entry->SetDescription("Entry of the file benchmark");
    std::string text = "Text of " + std::string(keyword) + ":";
    for (int c = 0; text.size() < 78; ++c) text += static_cast<char>('a' + (i + c) % 26);
    text += std::string("\r\n", 2);
    text += '\0';
    entry->Text().WriteString(text);
    list.AddItem(std::move(entry));
  }
}

// A folder of the benchmark's own under the system's temporary folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qm-bench-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) std::abort();
  }
  ~BenchFolder() {
    std::remove(File().c_str());
    ::rmdir(path_.c_str());
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string File() const { return path_ + "/BENCH.QMD"; }

 private:
  std::string path_;
};

void SaveFile(engine::TDictionaryList& list, const std::string& path) {
  platform::ReplacementFileStream file(path);
  list.SaveToStream(file);
  file.Commit();
}

std::int64_t FileSize(const std::string& path) {
  platform::TFileReadStream file(path);
  return file.Size();
}

// A working dictionary, a large one and a team's shared one.
void FileSizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
}

void BM_LoadDictionaryFile(benchmark::State& state) {
  const BenchFolder folder;
  {
    engine::TDictionaryList list;
    FillDictionary(list, static_cast<int>(state.range(0)));
    SaveFile(list, folder.File());
  }
  engine::TDictionaryList list;
  for (auto _ : state) {
    platform::TFileReadStream file(folder.File());
    list.LoadFromStream(file);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(folder.File()));
  state.counters["entries"] = list.Count();
}
BENCHMARK(BM_LoadDictionaryFile)->Apply(FileSizes);

// The safe save: a new file beside the old one, flushed to the disk and renamed over it.
void BM_SaveDictionaryFile(benchmark::State& state) {
  const BenchFolder folder;
  engine::TDictionaryList list;
  FillDictionary(list, static_cast<int>(state.range(0)));
  for (auto _ : state) SaveFile(list, folder.File());
  state.SetBytesProcessed(state.iterations() * FileSize(folder.File()));
  state.counters["entries"] = list.Count();
}
BENCHMARK(BM_SaveDictionaryFile)->Apply(FileSizes);

}  // namespace
