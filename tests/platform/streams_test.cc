#include "platform/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/exceptions.h"
#include "tests/installer/file_size_limit.h"
#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::PatternBytes;
using testing_support::TemporaryFolder;

TEST(MemoryStream, ReadsWritesAndSeeksLikeAFile) {
  TMemoryStream s;
  s.WriteString("hello");
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(1);
  char buffer[8] = {};
  EXPECT_EQ(s.Read(buffer, 8), 4);  // short read at the end
  EXPECT_STREQ(buffer, "ello");
  EXPECT_EQ(s.Read(buffer, 1), 0);
  s.SetPosition(7);  // past the end: the gap is filled with zero bytes
  s.WriteString("!");
  EXPECT_EQ(s.Bytes(), std::string("hello\0\0!", 8));
  EXPECT_EQ(s.Seek(-100, SeekOrigin::kCurrent), 0);
}

TEST(MemoryStream, ShortTransfersRaise) {
  TMemoryStream s("ab");
  char buffer[4];
  EXPECT_THROW(s.ReadBuffer(buffer, 3), EReadError);
  s.SetPosition(0);
  EXPECT_NO_THROW(s.ReadBuffer(buffer, 2));
}

TEST(MemoryStream, CopyFromWholeSourceAndSetSize) {
  TMemoryStream source("abcdef");
  source.SetPosition(4);
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 6);  // 0 copies the whole source from its start
  EXPECT_EQ(target.Bytes(), "abcdef");
  target.SetSize(2);
  EXPECT_EQ(target.Bytes(), "ab");
  EXPECT_EQ(target.Position(), 2);
  source.SetPosition(1);
  TMemoryStream part;
  part.CopyFrom(source, 3);
  EXPECT_EQ(part.Bytes(), "bcd");
  EXPECT_THROW(part.CopyFrom(source, 10), EReadError);
}

TEST(FileStream, OpenFailuresNameTheFile) {
  try {
    TFileStream f("/nonexistent/x.qmd", TFileStream::Mode::kOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file /nonexistent/x.qmd");
  }
  EXPECT_THROW(TFileStream("/nonexistent/y.qmd", TFileStream::Mode::kCreate), EFCreateError);
}

TEST(FileStream, WritesAndReadsBack) {
  char dir[] = "/tmp/qm-stream-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/f.bin";
  {
    TFileStream f(path, TFileStream::Mode::kCreate);
    f.WriteString(std::string("a\0b", 3));
    f.Flush();
  }
  TFileStream f(path, TFileStream::Mode::kOpenRead);
  EXPECT_EQ(f.Size(), 3);
  TMemoryStream copy;
  copy.LoadFromStream(f);
  EXPECT_EQ(copy.Bytes(), std::string("a\0b", 3));
  unlink(path.c_str());
  rmdir(dir);
}

// The file stream keeps its own position, size and buffer: whatever mix of writes, reads and
// seeks it is given, it answers as a memory stream given the same, and the file ends up with
// the same bytes, whether it was written in small pieces or in pieces larger than its buffer.
TEST(FileStream, AnyMixOfWritesReadsAndSeeksGivesWhatAMemoryStreamGives) {
  TemporaryFolder folder;
  const std::string path = folder.File("F");
  const std::string pattern = PatternBytes(3 * kFileBufferSize);
  for (const std::size_t piece : {std::size_t{3}, std::size_t{1000}, kFileBufferSize + 7}) {
    TMemoryStream model;
    std::string last_read;
    {
      TFileStream file(path, TFileStream::Mode::kCreate);
      std::uint32_t state = 17;
      for (int step = 0; step < 250; ++step) {
        state = state * 1664525u + 1013904223u;
        const std::size_t length = 1 + (state >> 8) % piece;
        const auto at = static_cast<std::int64_t>((state >> 4) % (2 * kFileBufferSize));
        switch ((state >> 28) % 4) {
          case 0:    // write at the end
          case 1: {  // write where the stream is
            if ((state >> 28) % 4 == 0) {
              ASSERT_EQ(file.Seek(0, SeekOrigin::kEnd), model.Seek(0, SeekOrigin::kEnd));
            }
            const std::string_view part = std::string_view(pattern).substr(step % 1000, length);
            const auto count = static_cast<std::int64_t>(part.size());
            ASSERT_EQ(file.Write(part.data(), count), model.Write(part.data(), count));
            break;
          }
          case 2: {
            std::string got(length, '\0');
            std::string want(length, '\0');
            const auto count = static_cast<std::int64_t>(length);
            ASSERT_EQ(file.Read(got.data(), count), model.Read(want.data(), count)) << step;
            ASSERT_EQ(got, want) << step;
            last_read = got;
            break;
          }
          default:
            ASSERT_EQ(file.Seek(at, SeekOrigin::kBeginning),
                      model.Seek(at, SeekOrigin::kBeginning));
        }
        ASSERT_EQ(file.Position(), model.Position()) << step;
        ASSERT_EQ(file.Size(), model.Size()) << step;
      }
    }
    EXPECT_EQ(folder.Read("F"), model.Bytes()) << piece;
    EXPECT_FALSE(last_read.empty());
  }
}

// Bytes written stay in the buffer until it is full or flushed: a disk that refuses them then
// is reported by Flush (and by every later write), never taken for a success.
TEST(FileStream, AWriteRefusedWhenTheBufferIsWrittenIsReported) {
  TemporaryFolder folder;
  const std::string path = folder.File("F");
  const std::string block = PatternBytes(kFileBufferSize + 1);
  const installer::test_support::FileSizeLimit full(16);
  {
    TFileStream file(path, TFileStream::Mode::kCreate);
    EXPECT_EQ(file.Write(block.data(), 1000), 1000);
    EXPECT_THROW(file.Flush(), EWriteError);
    EXPECT_EQ(file.Write("d", 1), 0);
    EXPECT_THROW(file.WriteString("e"), EWriteError);
  }
  TFileStream file(path, TFileStream::Mode::kCreate);
  EXPECT_THROW(file.WriteString(block), EWriteError);
}

}  // namespace
}  // namespace platform
