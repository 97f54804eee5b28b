// Writes the sample dictionary QUILLMRK.QMD that the product's archives carry, through the
// engine's own writer, so that the program reads exactly what it writes itself.
//
//   make_sample_dictionary FILE
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

struct SampleEntry {
  std::string_view keyword;
  std::string_view description;
  std::string_view text;  // Windows-1252, CR LF line ends
};

const SampleEntry kSampleEntries[] = {
    {"qm", "What Quillmark does", "Quillmark types this text for you."},
    {"sig", "A signature", "Best regards,\r\n"},
    {"today", "Today's date", "{@LONGDATE}"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    engine::TDictionaryList dictionary;
    for (const SampleEntry& entry : kSampleEntries) {
      auto item = std::make_unique<engine::TDictionaryItem>();
      item->SetKeyword(entry.keyword);
      item->SetDescription(entry.description);
      // The text's stream ends with its zero byte.
      platform::TMemoryStream stream(std::string(entry.text) + std::string(1, '\0'));
      item->TextFromStream(stream);
      dictionary.AddItem(std::move(item));
    }
    platform::TFileStream file(argv[1], platform::TFileStream::Mode::kCreate);
    dictionary.SaveToStream(file);
    // The last block reaches the file here, and a failure is reported.
    file.Flush();
  } catch (const platform::Exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
  return 0;
}
