#include "shell/dialogs/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "shell/files/ReadLimited.h"

namespace ostak {

bool IsInstalledCopy(const QString& programFolder) {
  return QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(kInstalledMark)));
}

bool IsWritableFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
  return probe.open();
}

QString PerUserDataFolder(const QString& name) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return base.isEmpty() ? QString() : QDir(base).filePath(name);
}

namespace {

// The per-user folder, made and seeded; empty when it cannot be made.
QString UsablePerUserFolder(const QString& shipped, const QString& name) {
  const QString user = PerUserDataFolder(name);
  if (user.isEmpty() || !QDir().mkpath(user)) return {};
  SeedFolder(shipped, user);
  return user;
}

}  // namespace

QString WritableDataFolder(const QString& programFolder, const QString& name) {
  const QString shipped = QDir(programFolder).filePath(name);
  if (IsInstalledCopy(programFolder)) {
    const QString user = UsablePerUserFolder(shipped, name);
    // Without a home to write to, the tables are read where they were shipped
    // and saving them says why it fails.
    return user.isEmpty() ? shipped : user;
  }

  if (!QFileInfo(shipped).isDir() && IsWritableFolder(programFolder) && QDir().mkpath(shipped)) {
    const QString user = PerUserDataFolder(name);
    if (!user.isEmpty()) SeedFolder(user, shipped);
  }
  if (IsWritableFolder(shipped)) return shipped;
  const QString user = UsablePerUserFolder(shipped, name);
  return user.isEmpty() ? shipped : user;
}

void SeedFolder(const QString& from, const QString& to) {
  for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Readable)) {
    const QString target = QDir(to).filePath(file.fileName());
    if (QFileInfo::exists(target)) continue;
    // Read by the one rule (a named pipe among them is passed by), and made
    // new, never over a file there; the player's copy is writable.
    const FileRead read =
        ReadLimited(QFile::encodeName(file.absoluteFilePath()).toStdString(), FileKind::ScoreTable);
    if (!read.Ok()) continue;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
    if (out.write(read.bytes.data(), qint64(read.bytes.size())) != qint64(read.bytes.size()) ||
        !out.flush())
      out.remove();
  }
}

}  // namespace ostak
