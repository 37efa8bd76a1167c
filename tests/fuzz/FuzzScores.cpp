// The best-ten table reader on any bytes: at most ten entries, each name one
// that the table can hold again, and a full table after the load's filling.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "shell/scores/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const char* codePage : {"CP1252", "CP1251"}) {
    bool damaged = false;
    QString encoding;
    const auto entries = ostak::ParseScoreFile(bytes, codePage, damaged, encoding);
    if (entries.size() > size_t(ostak::kHighScoreCount)) std::abort();
    if (entries.size() < size_t(ostak::kHighScoreCount) && !damaged) std::abort();
    for (const auto& entry : entries) {
      if (ostak::StorableName(entry.name) != entry.name) std::abort();
      if (entry.name.contains(u':') || entry.name.contains(u'\n')) std::abort();
    }
  }
  return 0;
}
