/*
 * Checks the read-only file stream against a file of known bytes: reading on to the end in pieces,
 * reading after a seek, and the error for something that cannot be opened. The expected bytes stay
 * in memory, so each read is compared with the same stretch of that string.
 */
#include "platform/file_read_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"
#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::PatternBytes;
using testing_support::TemporaryFolder;

// Reads of every size, across the stream's own blocks, after seeks to anywhere, give the file's
// bytes; the position and the size are the file's.
TEST(TFileReadStream, ReadsTheFileAsItIsInPiecesOfAnySize) {
  TemporaryFolder folder;
  const std::string bytes = PatternBytes(200000);
  folder.Write("F", bytes);
  // The sizes run from single bytes to more than the file holds, with 65536 and 65537 on and just
  // past a power of two.
  for (const std::int64_t piece : {1, 7, 4096, 65536, 65537, 300000}) {
    TFileReadStream stream(folder.File("F"));
    EXPECT_EQ(stream.Size(), 200000);
    std::string read;
    std::string chunk(static_cast<std::size_t>(piece), '\0');
    // A read that gives 0 bytes marks the end of the file and ends the loop.
    while (const std::int64_t n = stream.Read(chunk.data(), piece)) {
      read.append(chunk.data(), static_cast<std::size_t>(n));
      EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(read.size()));
    }
    EXPECT_EQ(read, bytes) << piece;
    EXPECT_EQ(stream.Remaining(), 0);
  }
  TFileReadStream stream(folder.File("F"));
  // At 199999 only one byte is left: the read gives 1, and substr is cut short in the same way.
  for (const std::int64_t at : {150000, 3, 65535, 131072, 199999}) {
    stream.SetPosition(at);
    char two[2] = {};
    const std::int64_t n = stream.Read(two, 2);
    EXPECT_EQ(std::string(two, static_cast<std::size_t>(n)),
              bytes.substr(static_cast<std::size_t>(at), 2))
        << at;
  }
  // A seek past the end stops at the end.
  EXPECT_EQ(stream.Seek(10, SeekOrigin::kEnd), 200000);
  EXPECT_EQ(stream.Seek(-10, SeekOrigin::kEnd), 199990);
  EXPECT_EQ(stream.Write("x", 1), 0);
}

TEST(TFileReadStream, AFileThatCannotBeOpenedRaisesTheOpenError) {
  TemporaryFolder folder;
  try {
    TFileReadStream stream(folder.File("MISSING"));
    ADD_FAILURE() << "opened";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + folder.File("MISSING"));
  }
  // Linux lets a folder be opened for reading, so the stream has to refuse it by itself.
  EXPECT_THROW(TFileReadStream stream(folder.path()), EFOpenError);
}

}  // namespace
}  // namespace platform
