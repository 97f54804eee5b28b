// What QM5LINK's word logic costs the user's keys, in-process: the engine against the main
// window's real handling of the link-library messages over a 10,000-entry dictionary. Each
// figure is one key-down and its key-up as the main program reports them (window check,
// program-key check, lookups, the hint's labels), or one lookup alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/link/link_messages.h"
#include "bench/app_bench_dictionary.h"
#include "engine/dictionary_list.h"
#include "engine/link_library_api.h"
#include "linklib/auto_replace_engine.h"
#include "linklib/hint_view.h"
#include "platform/keyboard_layout.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace {

constexpr int kEntries = 10000;

// The main window's side: the real message handling over the dictionary, nothing else.
class BenchMainWindow : public app::LinkMessageContext, public platform::WindowProcedure {
 public:
  BenchMainWindow() {
    for (int i = 1; i <= kEntries; ++i) {
      char keyword[32];
      std::snprintf(keyword, sizeof keyword, "word%05d", i);
      Add(keyword, std::string("Text of ") + keyword + " for the bench, about as long as a line.");
    }
    Add("btw", "by the way");
  }

  platform::HWND handle() const { return window_.handle(); }

  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override {
    return app::HandleLinkLibraryMessage(*this, message, wparam, lparam).value_or(0);
  }

  engine::TDictionaryList& Dictionary() override { return dictionary_; }
  engine::TDictionaryList* const* DictionaryVariable() override { return &dictionary_pointer_; }
  platform::TMemoryStream& PrefixStream() override { return prefix_; }
  platform::TMemoryStream& SuffixStream() override { return suffix_; }
  platform::TMemoryStream& AnswerBuffer() override { return answer_; }
  std::string& AddEntryKeyword() override { return add_keyword_; }
  platform::TMemoryStream& AddEntryText() override { return add_text_; }
  platform::HWND HookCallingWindow() override { return 4711; }
  std::uint32_t HookCaretScreenPos() override { return 0; }
  app::InputFieldWindows InputFields() override { return {}; }
  engine::ProgramKey ClassifyProgramKey(engine::KeyCode code) override {
    return code == 0x79 ? engine::ProgramKey::kHotKey : engine::ProgramKey::kNone;
  }
  void BringUpForAddEntry() override {}
  void RunAddCommand() override {}
  void ShowError(const std::string&) override {}

 private:
  void Add(std::string_view keyword, const std::string& text) {
    dictionary_.AddItem(app_bench::MakeItem(keyword, "Bench entry", text));
  }

  engine::TDictionaryList dictionary_;
  engine::TDictionaryList* dictionary_pointer_ = &dictionary_;
  platform::TMemoryStream prefix_, suffix_, answer_, add_text_;
  std::string add_keyword_;
  platform::OwnWindow window_{*this};
};

// A hint window that keeps its labels and draws nothing.
class QuietHint : public linklib::HintView {
 public:
  void SetKeywordText(const std::string& text) override { keyword_ = text; }
  void SetPreviewText(const std::string& text) override { preview_ = text; }
  const std::string& PreviewText() const override { return preview_; }
  void SetDictionaryText(const std::string&) override {}
  void Hide() override { visible_ = false; }
  bool IsVisible() const override { return visible_; }
  void Show(platform::HWND, std::uint8_t) override { visible_ = true; }

 private:
  std::string keyword_, preview_;
  bool visible_ = false;
};

BenchMainWindow& MainWindow() {
  static BenchMainWindow window;
  return window;
}

void Press(linklib::AutoReplaceEngine& engine, char ch) {
  const std::int16_t scan = platform::VkKeyScan(static_cast<std::uint8_t>(ch));
  engine.OnKeyDown(scan & 0xFF, (scan & 0x100) != 0, false, false);
  engine.OnKeyUp();
}

// Ordinary typing: the letters of a sentence with its spaces, none of them a keyword; per key.
void TypeSentence(benchmark::State& state, std::uint8_t options) {
  QuietHint hint;
  linklib::AutoReplaceEngine engine(&hint);
  engine.OnOpenDictionary("BENCH.QMD", MainWindow().handle());
  engine.SetAutoReplaceOptions(options);
  constexpr std::string_view kSentence = "the quick brown fox jumps over the lazy dog words ";
  std::size_t i = 0;
  for (auto _ : state) {
    Press(engine, kSentence[i]);
    i = (i + 1) % kSentence.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_OrdinaryKey_AutoReplaceOn(benchmark::State& state) { TypeSentence(state, 0x0D); }
void BM_OrdinaryKey_AutoReplaceOff(benchmark::State& state) { TypeSentence(state, 0x0C); }

// One lookup of the typed word, as a word-ending key makes it.
void Lookup(benchmark::State& state, std::string_view typed) {
  QuietHint hint;
  linklib::AutoReplaceEngine engine(&hint);
  engine.OnOpenDictionary("BENCH.QMD", MainWindow().handle());
  for (char ch : typed) Press(engine, ch);
  linklib::WordMatch match;
  bool found = false;
  for (auto _ : state) {
    found = engine.LookupWord(match, true);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(found ? "found" : "not found");
}

void BM_Lookup_Keyword(benchmark::State& state) { Lookup(state, "word05000"); }
void BM_Lookup_Miss(benchmark::State& state) { Lookup(state, "wordless"); }
void BM_Lookup_AutoCompleteThirdEntry(benchmark::State& state) { Lookup(state, "word050,,,,"); }

// A replacement from the keyword's last letter to the hand-over of the ending key's release.
void BM_ReplaceKeyword(benchmark::State& state) {
  QuietHint hint;
  linklib::AutoReplaceEngine engine(&hint);
  engine.OnOpenDictionary("BENCH.QMD", MainWindow().handle());
  for (auto _ : state) {
    for (char ch : std::string_view("btw")) Press(engine, ch);
    engine.OnKeyDown(0x20, false, false, false);
    benchmark::DoNotOptimize(engine.OnHotKeyUp());
    engine.OnTransferDone();
  }
}

BENCHMARK(BM_OrdinaryKey_AutoReplaceOff);
BENCHMARK(BM_OrdinaryKey_AutoReplaceOn);
BENCHMARK(BM_Lookup_Keyword);
BENCHMARK(BM_Lookup_Miss);
BENCHMARK(BM_Lookup_AutoCompleteThirdEntry);
BENCHMARK(BM_ReplaceKeyword);

}  // namespace
