/*
 * Builds a zip archive for a test with libzip, entry by entry, and reports a failure to open, add
 * or close as a test failure and a false result. The entries are collected first and written by
 * zip_close, so their bytes have to stay alive until then.
 */
#include "tests/installer/test_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace installer::test_support {

bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    ADD_FAILURE() << "zip_open " << path << ": " << error;
    return false;
  }
  for (const ArchiveEntry& entry : entries) {
    zip_int64_t index = -1;
    if (S_ISDIR(entry.mode)) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The final 0 leaves the buffer with the caller: libzip does not free it, but still reads it
      // in zip_close.
      zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      index = source == nullptr ? -1
                                : zip_file_add(archive, entry.name.c_str(), source,
                                               ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      // zip_file_add takes over the source only when it succeeds.
      if (index < 0 && source != nullptr) zip_source_free(source);
    }
    if (index < 0) {
      ADD_FAILURE() << "cannot add " << entry.name << ": " << zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // The Unix mode goes into the upper 16 bits: S_IFREG | 0644 is 0x81A4 and becomes 0x81A40000.
    zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(entry.mode) << 16);
    zip_file_set_mtime(archive, i, entry.modified, 0);
    if (!entry.compressed) zip_set_file_compression(archive, i, ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) {
    ADD_FAILURE() << "zip_close " << path << ": " << zip_strerror(archive);
    // A failed zip_close leaves the archive open, so it is released here.
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace installer::test_support
