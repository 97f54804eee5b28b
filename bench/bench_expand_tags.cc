// ExpandTags over texts of the size limit of an entry (32,000 bytes).
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <string_view>

#include "engine/key_names.h"
#include "engine/tag_expansion.h"
#include "platform/streams.h"

namespace {

constexpr std::size_t kTextSize = 32000;

// One of each kind: key tags, line ends, remarks, dates and times, brace tags, variables
// and brace texts that are no tags.
constexpr std::string_view kTagMix[] = {
    "{@KEY Ctrl+A}",
    "{@CR}",
    "{@REM a remark for the reader}",
    "{@SHORTDATE}",
    "{@KEY BKSP}",
    "{@LEFTBRACE}",
    "{@LONGTIME}",
    "{NAME}",
    "{@KEY .}",
    "{@RIGHTBRACE}",
    "{ not a tag",
    "{@KEY F10}",
    "{@LONGDATE}",
    "{@CR}",
    "{@KEY Shift+Ins}",
    "{@SHORTTIME}",
    "{@REM}",
    "{@KEY nosuchkey}",
    "{}",
    "{@KEY ;}",
};

// A text of kTextSize bytes (and its zero byte) with tag_count tags spread evenly through
// plain text.
std::string MakeText(int tag_count) {
  const std::string_view filler = "The quick brown fox jumps over the lazy dog. ";
  std::size_t tag_bytes = 0;
  for (int i = 0; i < tag_count; ++i) {
    tag_bytes += kTagMix[static_cast<std::size_t>(i) % std::size(kTagMix)].size();
  }
  const std::size_t gap =
      tag_count == 0 ? 0 : (kTextSize - tag_bytes) / static_cast<std::size_t>(tag_count);
  std::string text;
  text.reserve(kTextSize + 1);
  auto append_plain = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) text += filler[i % filler.size()];
  };
  for (int i = 0; i < tag_count; ++i) {
    append_plain(gap);
    text += kTagMix[static_cast<std::size_t>(i) % std::size(kTagMix)];
  }
  append_plain(kTextSize - text.size());
  text += '\0';
  return text;
}

void RunExpandTags(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    platform::TMemoryStream stream(text);
    engine::ExpandTags(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_ExpandTags_1000Tags(benchmark::State& state) { RunExpandTags(state, MakeText(1000)); }
BENCHMARK(BM_ExpandTags_1000Tags);

void BM_ExpandTags_PlainText(benchmark::State& state) { RunExpandTags(state, MakeText(0)); }
BENCHMARK(BM_ExpandTags_PlainText);

// With deleted lines: one {@DELETELINE} on every fourth of 800 lines.
void BM_ExpandTags_DeletedLines(benchmark::State& state) {
  std::string text;
  for (int line = 0; text.size() < kTextSize - 64; ++line) {
    text += line % 4 == 0 ? "a line to drop {@DELETELINE} {@CR" : "a line to keep {@KEY Tab} ";
    text += "}";
  }
  text += '\0';
  RunExpandTags(state, text);
}
BENCHMARK(BM_ExpandTags_DeletedLines);

// The worst case for the tag scan: every byte a "{" that no "}" closes, so each one looks
// ahead the full 255 characters.
void BM_ExpandTags_UnclosedBraces(benchmark::State& state) {
  RunExpandTags(state, std::string(kTextSize, '{') + '\0');
}
BENCHMARK(BM_ExpandTags_UnclosedBraces);

void BM_ParseKeyName(benchmark::State& state) {
  constexpr std::string_view kNames[] = {"F10", "Shift+Ins", "CTRL+A", "BKSP", ".", ";", "!", "Z"};
  for (auto _ : state) {
    for (const std::string_view name : kNames) {
      benchmark::DoNotOptimize(engine::ParseKeyName(name));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::size(kNames)));
}
BENCHMARK(BM_ParseKeyName);

}  // namespace
