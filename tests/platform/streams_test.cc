#include "platform/streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/exceptions.h"

namespace platform {
namespace {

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

}  // namespace
}  // namespace platform
