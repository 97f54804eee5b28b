// Writes a dictionary for the main program's end-to-end tests and its benchmark, through the
// engine's own writer, so the program reads exactly what the user's files hold.
//
//   make_test_dictionary FILE [FILLER_COUNT [KEYWORD SHORTCUT TEXT]...]
//
// The file holds the road's entries (below), FILLER_COUNT further entries "filler00001"...,
// and the entries given by keyword, shortcut key name (or "") and text.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/dictionary_list.h"
#include "engine/key_names.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

struct RoadEntry {
  std::string_view keyword;
  std::string_view description;
  std::string_view shortcut;  // a key name, or empty
  std::string text;           // Windows-1252 bytes, CR LF line ends
};

// 1,000 characters in lines of 50 (48 letters and CR LF).
std::string LongText() {
  std::string text;
  for (int line = 0; line < 20; ++line) {
    for (int i = 0; i < 48; ++i) text += static_cast<char>('a' + (line + i) % 26);
    text += "\r\n";
  }
  return text;
}

// Each entry tests one thing the road must carry exactly; the test script knows the same texts.
const RoadEntry kRoadEntries[] = {
    // Dates in the US default formats, Windows-1252 letters and the euro sign, line ends.
    {"today", "Dates and letters", "",
     "Short {@SHORTDATE} long {@LONGDATE}\r\ncaf\xE9 na\xEFve \x80 5\xB0 \xC4\xD6\xDC\xDF\r\nend"},
    // Key escapes: typed by keystrokes even with the clipboard on.
    {"keys", "Key escapes", "", "a{@KEY Tab}b{@KEY Left}c\r\nd"},
    // An entry shortcut types its entry at once, without the keyword box.
    {"sig", "Signature", "F9", "Best regards,\r\nQ. Tester"},
    // The benchmark's 1,000 characters.
    {"long", "A thousand characters", "", LongText()},
};

std::unique_ptr<engine::TDictionaryItem> MakeItem(std::string_view keyword,
                                                  std::string_view description,
                                                  engine::KeyCode shortcut,
                                                  const std::string& text) {
  auto item = std::make_unique<engine::TDictionaryItem>();
  item->SetKeyword(keyword);
  item->SetDescription(description);
  item->SetShortCut(shortcut);
  // The text's stream ends with its zero byte.
  platform::TMemoryStream stream(text + std::string(1, '\0'));
  item->TextFromStream(stream);
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc > 3 && (argc - 3) % 3 != 0)) {
    std::fprintf(stderr, "usage: %s FILE [FILLER_COUNT [KEYWORD SHORTCUT TEXT]...]\n", argv[0]);
    return 2;
  }
  const long fillers = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (fillers < 0 || fillers > 100000) {
    std::fprintf(stderr, "%s: FILLER_COUNT must be 0 to 100000\n", argv[0]);
    return 2;
  }
  try {
    engine::TDictionaryList dictionary;
    for (const RoadEntry& entry : kRoadEntries) {
      const engine::KeyCode shortcut =
          entry.shortcut.empty() ? engine::KeyCode{0} : engine::ParseKeyName(entry.shortcut);
      dictionary.AddItem(MakeItem(entry.keyword, entry.description, shortcut, entry.text));
    }
    for (long i = 1; i <= fillers; ++i) {
      char keyword[32];
      std::snprintf(keyword, sizeof keyword, "filler%05ld", i);
      dictionary.AddItem(MakeItem(keyword, "Filler entry", 0,
                                  std::string("Filler text number ") + keyword + "\r\n"));
    }
    for (int i = 3; i + 2 < argc; i += 3) {
      const std::string_view shortcut = argv[i + 1];
      const engine::KeyCode code =
          shortcut.empty() ? engine::KeyCode{0} : engine::ParseKeyName(shortcut);
      dictionary.AddItem(MakeItem(argv[i], "Given entry", code, argv[i + 2]));
    }
    platform::TFileStream file(argv[1], platform::TFileStream::Mode::kCreate);
    dictionary.SaveToStream(file);
  } catch (const platform::Exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
