// Loads one dictionary file the way the main window reads it, for a measurement of its time
// and memory from outside (/usr/bin/time -v): a plain program, so that nothing else is held.
//   dictionary_load_probe write <path> <entries>   writes a dictionary of that many entries
//   dictionary_load_probe damaged <path> <mbytes>   writes a valid header and that many MB of
//                                                   zero bytes
//   dictionary_load_probe load <path>               loads it; prints the entries and the time
//   dictionary_load_probe resave <path>             loads it and saves it over itself as the
//                                                   main window does; prints both times
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench/app_bench_dictionary.h"
#include "engine/dictionary_list.h"
#include "platform/file_read_stream.h"
#include "platform/replacement_file.h"
#include "platform/streams.h"

namespace {

void WriteDamaged(const std::string& path, long megabytes) {
  engine::TDictionaryList empty;
  platform::TFileStream file(path, platform::TFileStream::Mode::kCreate);
  empty.SaveToStream(file);
  const std::vector<char> zeros(1 << 20, '\0');
  for (long i = 0; i < megabytes; ++i) file.WriteBuffer(zeros.data(), zeros.size());
  file.Flush();
}

void SaveFile(engine::TDictionaryList& dictionary, const std::string& path) {
  platform::ReplacementFileStream file(path);
  dictionary.SaveToStream(file);
  file.Commit();
}

int Load(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  engine::TDictionaryList dictionary;
  platform::TFileReadStream file(path);
  const engine::DictionaryReadResult read = dictionary.LoadFromStream(file);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%d entries in %.3f s%s\n", dictionary.Count(), took.count(),
              read.complete ? "" : " (the rest of the file is damaged)");
  return 0;
}

int Resave(const std::string& path) {
  engine::TDictionaryList dictionary;
  const auto start = std::chrono::steady_clock::now();
  {
    platform::TFileReadStream file(path);
    dictionary.LoadFromStream(file);
  }
  const auto loaded = std::chrono::steady_clock::now();
  SaveFile(dictionary, path);
  const auto saved = std::chrono::steady_clock::now();
  const std::chrono::duration<double> load_time = loaded - start;
  const std::chrono::duration<double> save_time = saved - loaded;
  std::printf("%d entries loaded in %.3f s, saved in %.3f s\n", dictionary.Count(),
              load_time.count(), save_time.count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "write") {
      app_bench::WriteBenchDictionary(std::string(args[1]), std::atoi(argv[3]) - 1);
      return 0;
    }
    if (args.size() == 3 && args[0] == "damaged") {
      WriteDamaged(std::string(args[1]), std::atol(argv[3]));
      return 0;
    }
    if (args.size() == 2 && args[0] == "load") return Load(std::string(args[1]));
    if (args.size() == 2 && args[0] == "resave") return Resave(std::string(args[1]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: dictionary_load_probe write|damaged|load|resave <path> [count]\n");
  return 2;
}
