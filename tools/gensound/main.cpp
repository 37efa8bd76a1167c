// ostakpro-gensound OUTDIR: synthesises the effect sounds of the table into OUTDIR/sound/.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/gensound/Effects.h"

using namespace ostak::gensound;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  // The sounds go into OUTDIR/sound, with any missing parents created; the error_code form reports
  // a failure instead of throwing.
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sound";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "gensound: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // The first file that cannot be written ends the run with status 1; files written before it
  // remain.
  for (const auto& [name, mix] : DefaultEffects()) {
    const auto path = (dir / name).string();
    if (!WriteFile(path, WaveBytes(mix))) {
      std::fprintf(stderr, "gensound: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
