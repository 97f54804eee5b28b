// Extracts one archive with the setup program's ZIP control, as SETUP does ("-d -o", every
// existing file overwritten), and prints the seconds it took. bench/run-installer-bench.sh
// runs it side by side with unzip.
//
//   installer_unzip_bench ARCHIVE FOLDER
#include <chrono>
#include <cstdio>
#include <string>

#include "installer/zip_control.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE FOLDER\n", argv[0]);
    return 2;
  }
  installer::TMhZip zip;
  zip.SetOverwrite(installer::kOverwriteAlways);
  const auto start = std::chrono::steady_clock::now();
  zip.SetQUnZip(std::string("-d -o ") + argv[1] + " *.* " + argv[2]);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (zip.Status() != installer::kZipNoError) {
    std::fprintf(stderr, "%s: %s\n", argv[0], installer::ZipStatusText(zip.Status()).c_str());
    return 1;
  }
  std::printf("%.4f\n", elapsed.count());
  return 0;
}
