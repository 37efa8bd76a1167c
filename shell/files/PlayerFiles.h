#pragma once
// Care for the files that hold the player's data (settings, best scores).
// They are always written whole beside the old file and renamed over it, so a
// cut-off write leaves the old file or the new one; what a write that was
// killed leaves behind, and what a repair replaces, is looked after here.
#include <QByteArray>
#include <QByteArrayView>
#include <QLockFile>
#include <QString>
#include <QStringConverter>
#include <memory>
#include <optional>

namespace ostak {

// Keeps a file that is about to be repaired as "<file>.damaged" (or
// "<file>.damaged-2", ... when an older, different copy is there already), so
// that nothing is lost even where the repair guesses wrong. The copy holds
// `asRead`, the bytes the repair was made from, when given (another copy of
// the game may have repaired the file meanwhile); else the file as it is now.
// A copy that holds the same bytes already is named, not made again. Returns
// the copy's path, or an empty text when there was nothing to copy or no copy
// could be made (then the file must not be replaced).
QString KeepDamagedCopy(const QString& file, const std::optional<QByteArray>& asRead = {});
// The same with another suffix ("cp1251" for a table read in that code page).
QString KeepCopy(const QString& file, const QString& suffix,
                 const std::optional<QByteArray>& asRead = {});

// Held while this copy of the game reads a player file and writes its own
// over it, so that two copies running at once (two desktop sessions, a second
// window started by mistake) merge their changes instead of writing over each
// other's. The lock is "<file>.lock"; one left by a copy that crashed is taken
// over at once (its process is gone) or after a while (another machine's).
class PlayerFileLock {
 public:
  explicit PlayerFileLock(const QString& file);
  ~PlayerFileLock();
  PlayerFileLock(const PlayerFileLock&) = delete;
  PlayerFileLock& operator=(const PlayerFileLock&) = delete;
  // False when another copy of the game held it all the while.
  bool Held() const { return held_; }
  // The lock could not even be made (a read-only folder): nobody can write
  // there, so the caller's own write will tell.
  bool Unavailable() const { return unavailable_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
  bool unavailable_ = false;
};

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
