// The language file reader on any bytes: it takes a whole table of 70 lines
// or leaves the one it had whole.
#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

#include "shell/lang/LangTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostak::cLangTable table;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const ostak::LangLoadResult result = table.LoadLanguageBytes(bytes);
  if (result.Status == ostak::LangLoadStatus::TooShort && table.IsLoaded()) std::abort();
  if (result.Ok() && !table.IsLoaded()) std::abort();
  if (!result.Ok() && result.Message.isEmpty()) std::abort();
  return 0;
}
