// Byte streams: the abstract stream of the class library, a growable memory stream and a
// stream over a file. Texts to type and dictionary files travel through these.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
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

// A stream over an open file. Files are opened in binary mode.
class TFileStream : public TStream {
 public:
  enum class Mode { kOpenRead, kCreate, kOpenReadWrite };
  // Raises EFOpenError ("Cannot open file %s") or EFCreateError ("Cannot create file %s").
  TFileStream(const std::string& path, Mode mode);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  // Flushes to the disk (fsync); raises EWriteError when that fails.
  void Flush();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace platform
