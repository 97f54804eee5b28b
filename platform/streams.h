// Byte streams: the abstract stream of the class library, a growable memory stream and a
// stream over a file. Texts to type and dictionary files travel through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SeekOrigin { kBeginning, kCurrent, kEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Read and Write move at most count bytes and answer how many moved.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;

  std::int64_t Position() { return Seek(0, SeekOrigin::kCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::kBeginning); }
  std::int64_t Size();
  // Bytes from the position to the end.
  std::int64_t Remaining() { return Size() - Position(); }

  // Complete transfers: a short read raises EReadError, a short write EWriteError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  void WriteString(std::string_view bytes) {
    WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }

  // Copies count bytes from source's position; count 0 copies the whole source from its
  // start. Raises on a short transfer; answers the bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view bytes) : data_(bytes.begin(), bytes.end()) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  // Size changes keep the bytes that remain; the position is kept within the new size.
  void SetSize(std::int64_t size);
  void Clear();
  // Empties the stream and copies the whole source, from its start.
  void LoadFromStream(TStream& source);

  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  // The bytes as a string (Windows-1252 text, including any zero bytes).
  std::string Bytes() const { return {data_.begin(), data_.end()}; }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

// The block in which files are read and written: a few system calls per megabyte.
inline constexpr std::size_t kFileBufferSize = 256 * 1024;

// A stream over an open file. It keeps the position and the size itself (the size taken once,
// when the file is opened, and grown by what is written) and reads and writes through a
// buffer of its own, so that a reader that asks for the position at every field, or a writer
// that writes field by field, costs no system call for each.
class TFileStream : public TStream {
 public:
  enum class Mode { kOpenRead, kCreate, kOpenReadWrite };
  // Raises EFOpenError ("Cannot open file %s") or EFCreateError ("Cannot create file %s").
  TFileStream(const std::string& path, Mode mode);
  // Writes what the buffer still holds; only Flush reports a failure of that.
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Reads up to the size; a read the system refuses raises EReadError.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Answers the whole count when the bytes are taken (into the buffer or onto the disk); once
  // a write of the buffer has failed, this and every later write answer 0.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Never asks the system; a position before the start answers -1 and does not move.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  // Writes what the buffer holds and flushes the file to the disk (fsync); raises EWriteError
  // when that fails or when any earlier write of the buffer failed.
  void Flush();

 private:
  // Writes the buffer's pending bytes; false (and the error kept) when that fails.
  bool WritePending();
  bool WriteAt(const char* bytes, std::size_t count, std::int64_t offset);

  int fd_ = -1;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  // buffer_ holds the file's bytes from buffer_start_ on: read ahead, or written and pending.
  std::vector<char> buffer_;
  std::int64_t buffer_start_ = 0;
  bool pending_ = false;
  bool write_failed_ = false;
};

// A whole file's bytes, read at once; raises as TFileStream does when it cannot be opened or
// read to its end.
std::string ReadFileBytes(const std::string& path);

}  // namespace platform
