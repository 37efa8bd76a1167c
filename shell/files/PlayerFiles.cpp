#include "shell/files/PlayerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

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
  // The temporary name is the file's own name and six random letters or
  // digits (a writer that writes through a temporary file of its own adds six
  // more), and the lock the settings writer holds on it while it writes. Six
  // small letters are a word the player chose ("….backup"): never removed.
  const QRegularExpression leftover(
      QStringLiteral("^%1(\\.(?=[a-z]{0,5}[A-Z0-9])[A-Za-z0-9]{6}){1,2}(\\.lock)?$")
          .arg(QRegularExpression::escape(info.fileName())));
  int removed = 0;
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (leftover.match(name).hasMatch() && QFile::remove(dir.filePath(name))) ++removed;
  }
  return removed;
}

bool LinkLeadsOutside(const QString& path, const QString& folder) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return false;
  const QString target = info.canonicalFilePath().isEmpty()
                             ? QFileInfo(info.symLinkTarget()).absolutePath()
                             : info.canonicalPath();
  return target != QFileInfo(folder).canonicalFilePath();
}

std::optional<Utf16Encoding> Utf16EncodingOf(QByteArrayView bytes) {
  const Utf16Encoding little{QStringConverter::Utf16LE, "utf-16le"};
  const Utf16Encoding big{QStringConverter::Utf16BE, "utf-16be"};
  if (bytes.startsWith("\xFF\xFE")) return little;
  if (bytes.startsWith("\xFE\xFF")) return big;
  // Without a mark: the first characters of a settings file are plain ASCII,
  // so one byte of each pair is zero and the other is not.
  const qsizetype pairs = std::min<qsizetype>(bytes.size() / 2, 64);
  if (pairs < 4) return std::nullopt;
  int zeroFirst = 0, zeroSecond = 0;
  for (qsizetype i = 0; i < pairs; ++i) {
    zeroFirst += bytes[2 * i] == 0 && bytes[2 * i + 1] != 0;
    zeroSecond += bytes[2 * i + 1] == 0 && bytes[2 * i] != 0;
  }
  if (zeroSecond == pairs) return little;
  if (zeroFirst == pairs) return big;
  return std::nullopt;
}

QString DecodeUtf16(QByteArrayView bytes, const Utf16Encoding& encoding) {
  QStringDecoder decoder(encoding.encoding, QStringDecoder::Flag::Stateless);
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) bytes = bytes.sliced(2);
  return decoder(bytes);
}

}  // namespace ostak
