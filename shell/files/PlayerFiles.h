#pragma once
// Care for the files that hold the player's data (settings, best scores).
// They are always written whole beside the old file and renamed over it, so a
// cut-off write leaves the old file or the new one; what a write that was
// killed leaves behind, and what a repair replaces, is looked after here.
#include <QString>

namespace ostak {

// Copies a file that is about to be repaired to "<file>.damaged" (or
// "<file>.damaged-2", ... when an older, different copy is there already), so
// that nothing is lost even where the repair guesses wrong. Returns the
// copy's path, or an empty text when there was nothing to copy or the copy
// failed. A copy identical to the file is not made twice.
QString KeepDamagedCopy(const QString& file);
// The same with another suffix ("cp1251" for a table read in that code page).
QString KeepCopy(const QString& file, const QString& suffix);

// Removes the temporary files "<name>.XXXXXX" that a write killed between
// making its new file and renaming it leaves beside `file`. Returns how many.
int RemoveLeftoverWrites(const QString& file);

}  // namespace ostak
