// Any bytes as a dictionary file and as a pasted entry: reading never crashes, never reads
// outside its data, and whatever was read saves and reads back whole to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/crc16.h"
#include "engine/dictionary_item.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

std::string Save(engine::TDictionaryList& list) {
  platform::TMemoryStream stream;
  list.SaveToStream(stream);
  return stream.Bytes();
}

void CheckDictionary(std::string_view bytes) {
  engine::TDictionaryList list;
  platform::TMemoryStream stream(bytes);
  try {
    list.LoadFromStream(stream);
  } catch (const platform::Exception&) {
    if (list.Count() != 0) __builtin_trap();
    return;
  }
  for (int i = 0; i < list.Count(); ++i) list.NearestKeyword(list.Items(i).Keyword());
  const std::string saved = Save(list);
  engine::TDictionaryList reloaded;
  platform::TMemoryStream saved_stream(saved);
  const engine::DictionaryReadResult reread = reloaded.LoadFromStream(saved_stream);
  if (!reread.complete || reloaded.Count() != list.Count() || Save(reloaded) != saved) {
    __builtin_trap();
  }
}

void CheckEntry(std::string_view bytes, bool old_format) {
  platform::TMemoryStream stream(bytes);
  engine::TDictionaryItem item;
  if (!item.ReadRecord(stream, old_format)) return;
  item.DisplayDescription();
  platform::TMemoryStream written;
  if (!item.WriteToStream(written)) __builtin_trap();
  written.SetPosition(0);
  engine::TDictionaryItem copy;
  if (!copy.ReadFromStream(written) || copy.Text().Bytes() != item.Text().Bytes() ||
      copy.Description() != item.Description()) {
    __builtin_trap();
  }
}

// The input with its head taken as a plain header and given a valid checksum and mask, so
// that mutations reach the header fields and the records behind a header that loads.
std::string WithValidHeader(std::string_view bytes) {
  std::string file(bytes);
  if (file.size() < 4) return file;
  const std::size_t header_size = file[2] == 5 && file[3] == 0 ? 208 : 212;
  if (file.size() < header_size) return file;
  auto* header = reinterpret_cast<std::uint8_t*>(file.data());
  header[4] = 0;
  header[5] = 0;
  const std::uint16_t crc = engine::CalcCRC16({header, header_size});
  engine::MaskHeader({header, header_size}, crc);
  header[4] = static_cast<std::uint8_t>(crc & 0xFF);
  header[5] = static_cast<std::uint8_t>(crc >> 8);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckDictionary(bytes);
  CheckDictionary(WithValidHeader(bytes));
  CheckEntry(bytes, false);
  CheckEntry(bytes, true);
  return 0;
}
