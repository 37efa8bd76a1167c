// ostakpro-genmusic OUTDIR [--verbose]: writes the ten default tunes into OUTDIR/music/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/genmusic/Arranger.h"
#include "tools/genmusic/Smf.h"

using namespace ostak;

namespace {

bool WriteWhole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // a new file renamed over the old one: never a half-written tune
  auto temp = path;
  // The suffix is added to the whole file name, e.g. aquarell.mid.part. The temporary file
  // therefore sits in the target's directory, and the rename replaces the target in one step.
  temp += ".part";
  {
    // The stream lives in this block, so it is closed and flushed before the rename.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  // --verbose is accepted only as the argument after OUTDIR. Anything else in that place is a
  // usage error with exit code 2.
  const bool verbose = argc == 3 && std::string(argv[2]) == "--verbose";
  if (argc != 2 && !verbose) {
    std::fprintf(stderr, "usage: %s OUTDIR [--verbose]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "music";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "genmusic: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& tune : genmusic::DefaultTunes()) {
    std::string error;
    const auto bytes = genmusic::Arrange(tune, &error);
    // Arrange reports failure by returning no bytes and filling error.
    if (bytes.empty()) {
      std::fprintf(stderr, "genmusic: %s\n", error.c_str());
      return 1;
    }
    // Each tune is parsed back before it is written, so a malformed one stops the run before its
    // file is touched.
    const auto summary = smf::Inspect(bytes);
    if (!summary.ok) {
      std::fprintf(stderr, "genmusic: %s came out malformed: %s\n", tune.file.c_str(),
                   summary.error.c_str());
      return 1;
    }
    if (verbose)
      std::printf("%-14s %6.1f s  %d tracks  %d notes\n", tune.file.c_str(), summary.seconds,
                  summary.trackCount, summary.noteCount);
    if (!WriteWhole(dir / tune.file, bytes)) {
      std::fprintf(stderr, "genmusic: cannot write %s\n", (dir / tune.file).c_str());
      return 1;
    }
  }
  return 0;
}
