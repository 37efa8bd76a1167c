/*
 * Chooses a folder for the player's writable data. WritableDataFolder tries the folder beside the
 * program first. Next it tries a per-user folder under the platform's app-data location, seeding
 * it with the shipped files. On any failure it falls back to the shipped folder.
 */
#include "DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace ostak {

bool IsWritableFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  // A real file is made to test the folder. QTemporaryFile removes it when the probe goes out of
  // scope, so the test leaves nothing behind.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
  return probe.open();
}

QString WritableDataFolder(const QString& programFolder, const QString& name) {
  const QString shipped = QDir(programFolder).filePath(name);
  if (IsWritableFolder(shipped)) return shipped;

  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // No per-user location is known, so the shipped folder is the only answer.
  if (base.isEmpty()) return shipped;
  const QString user = QDir(base).filePath(name);
  if (!QDir().mkpath(user) || !IsWritableFolder(user)) return shipped;

  // Seeding happens on every call, but it copies only the files that are missing.
  SeedFolder(shipped, user);
  return user;
}

void SeedFolder(const QString& from, const QString& to) {
  for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Readable)) {
    const QString target = QDir(to).filePath(file.fileName());
    // Files already present are skipped, so the player's changed copies survive later runs.
    if (QFileInfo::exists(target)) continue;
    // Copies keep the shipped read-only mode; the player's copy must be writable.
    if (QFile::copy(file.absoluteFilePath(), target))
      QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
  }
}

}  // namespace ostak
