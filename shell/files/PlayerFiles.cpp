#include "shell/files/PlayerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ostak {
namespace {

bool SameContents(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  return fa.size() == fb.size() && fa.readAll() == fb.readAll();
}

}  // namespace

QString KeepDamagedCopy(const QString& file) { return KeepCopy(file, QStringLiteral("damaged")); }

QString KeepCopy(const QString& file, const QString& suffix) {
  if (!QFileInfo(file).isFile()) return {};
  const QString base = file + QLatin1Char('.') + suffix;
  for (int n = 1; n < 100; ++n) {
    const QString copy = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
    if (QFileInfo::exists(copy)) {
      if (SameContents(file, copy)) return copy;
      continue;
    }
    return QFile::copy(file, copy) ? copy : QString();
  }
  return {};
}

int RemoveLeftoverWrites(const QString& file) {
  const QFileInfo info(file);
  // The temporary name is the file's own name and six letters or digits (a
  // writer that writes through a temporary file of its own adds six more).
  const QRegularExpression leftover(QStringLiteral("^%1(\\.[A-Za-z0-9]{6}){1,2}$")
                                        .arg(QRegularExpression::escape(info.fileName())));
  int removed = 0;
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (leftover.match(name).hasMatch() && QFile::remove(dir.filePath(name))) ++removed;
  }
  return removed;
}

}  // namespace ostak
