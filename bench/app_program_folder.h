// A program folder of the benchmark's own: QUILLMRK and its hook libraries copied beside the
// settings and the dictionary it opens as its page (the program finds its folder from its own
// file). The folder is removed with the object.
#pragma once

#include <string>

namespace app_bench {

class ProgramFolder {
 public:
  // Copies the program and QM16DLL.so/QM32DLL.so of its folder; writes a dictionary of
  // `filler_count` entries and names it in PAGES.CFG and HISTORY.CFG. Raises
  // platform::Exception on failure.
  ProgramFolder(const std::string& program, int filler_count);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // QUILLMRK.INI: no questions at exit, no automatic replacing, the road of the text.
  void WriteSettings(bool use_clipboard) const;

  std::string program() const { return folder_ + "/QUILLMRK"; }
  std::string dictionary() const { return folder_ + "/BENCH.QMD"; }
  // A place for other files of the run (the terminal's).
  const std::string& work() const { return work_; }

 private:
  std::string work_;
  std::string folder_;
};

}  // namespace app_bench
