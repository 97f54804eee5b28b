/*
 * Builds a throwaway folder in which a copied program can run with its own settings, and deletes
 * it again. The constructor makes a unique work folder, then fills its "program" subfolder,
 * undoing everything if a step there fails. WriteSettings can be called again between program
 * starts to switch the road of the text.
 */
#include "bench/app_program_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "bench/app_bench_dictionary.h"
#include "platform/exceptions.h"

namespace app_bench {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHookLibraries[] = {"QM16DLL.so", "QM32DLL.so"};

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  // Flushing here brings out errors of buffered writes, which the stream's destructor would
  // swallow.
  if (!file.flush()) throw platform::Exception("Cannot write " + path);
}

}  // namespace

ProgramFolder::ProgramFolder(const std::string& program, int filler_count) {
  std::string pattern = (fs::temp_directory_path() / "quillmark-app-bench.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw platform::Exception("Cannot make " + pattern);
  work_ = pattern;
  folder_ = work_ + "/program";
  try {
    fs::create_directories(folder_);
    const fs::path source = fs::path(program).parent_path();
    fs::copy_file(program, this->program());
    for (std::string_view library : kHookLibraries) {
      fs::copy_file(source / library, fs::path(folder_) / library);
    }
    WriteBenchDictionary(dictionary(), filler_count);
    WriteFile(folder_ + "/PAGES.CFG", dictionary() + "\r\n");
    WriteFile(folder_ + "/HISTORY.CFG", dictionary() + "\r\n");
  } catch (const fs::filesystem_error& error) {
    fs::remove_all(work_);
    throw platform::Exception(error.what());
  } catch (...) {
    // The destructor does not run for an object never made.
    fs::remove_all(work_);
    throw;
  }
}

ProgramFolder::~ProgramFolder() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(work_, ignored);
}

void ProgramFolder::WriteSettings(bool use_clipboard) const {
  WriteFile(folder_ + "/QUILLMRK.INI",
            std::string("[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=") +
                (use_clipboard ? "1" : "0") + "\r\n");
}

}  // namespace app_bench
