#pragma once
// Care for the files that hold the player's data (settings, best scores).
// They are always written whole beside the old file and renamed over it, so a
// cut-off write leaves the old file or the new one; what a write that was
// killed leaves behind, and what a repair replaces, is looked after here.
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <optional>

namespace ostak {

// Copies a file that is about to be repaired to "<file>.damaged" (or
// "<file>.damaged-2", ... when an older, different copy is there already), so
// that nothing is lost even where the repair guesses wrong. Returns the
// copy's path, or an empty text when there was nothing to copy or the copy
// failed. A copy identical to the file is not made twice.
QString KeepDamagedCopy(const QString& file);
// The same with another suffix ("cp1251" for a table read in that code page).
QString KeepCopy(const QString& file, const QString& suffix);

// Removes the temporary files "<name>.XXXXXX" (and their ".lock") that a
// write killed between making its new file and renaming it leaves beside
// `file`. Returns how many.
int RemoveLeftoverWrites(const QString& file);

// A link that leads out of `folder` is no file of the player's there: it is
// neither read (it may show any file) nor written through.
bool LinkLeadsOutside(const QString& path, const QString& folder);

// UTF-16 text, as desktop editors save "Unicode": by its byte-order mark, or
// without one by the zero in every other byte of plain text. Nothing for any
// other text (a file of zero bytes included).
struct Utf16Encoding {
  QStringConverter::Encoding encoding;
  const char* name;  // "utf-16le", "utf-16be"
};
std::optional<Utf16Encoding> Utf16EncodingOf(QByteArrayView bytes);
// The text without its byte-order mark.
QString DecodeUtf16(QByteArrayView bytes, const Utf16Encoding& encoding);

}  // namespace ostak
