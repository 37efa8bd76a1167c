#include "shell/files/PlayerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#include "shell/files/ReadLimited.h"

namespace ostak {
namespace {

// The most a kept copy may hold: far more than any player file, which a
// damaged one may be.
constexpr std::size_t kMaxCopyBytes = 64u << 20;

FileRead ReadForCopy(const QString& path) {
  return ReadLimited(QFile::encodeName(path).toStdString(), kMaxCopyBytes);
}

bool Holds(const FileRead& read, const QByteArray& bytes) {
  return read.Ok() && read.bytes.size() == size_t(bytes.size()) &&
         std::equal(read.bytes.begin(), read.bytes.end(), bytes.begin());
}

enum class Made { Yes, Taken, Failed };

// A new file, never one that is there (another copy of the game may make the
// same name at the same moment), written whole or removed.
Made WriteNewFile(const QString& path, const QByteArray& bytes) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? Made::Taken : Made::Failed;
  const bool whole = out.write(bytes) == bytes.size() && out.flush() && out.size() == bytes.size();
  out.close();
  if (whole && out.error() == QFileDevice::NoError) return Made::Yes;
  out.remove();
  return Made::Failed;
}

}  // namespace

QString KeepDamagedCopy(const QString& file, const std::optional<QByteArray>& asRead) {
  return KeepCopy(file, QStringLiteral("damaged"), asRead);
}

QString KeepCopy(const QString& file, const QString& suffix,
                 const std::optional<QByteArray>& asRead) {
  QByteArray bytes;
  if (asRead) {
    bytes = *asRead;
  } else {
    const FileRead now = ReadForCopy(file);
    if (!now.Ok()) return {};
    bytes = QByteArray(now.bytes.data(), qsizetype(now.bytes.size()));
  }
  const QString base = file + QLatin1Char('.') + suffix;
  for (int n = 1; n < 100; ++n) {
    const QString copy = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
    // Read by the one rule: a named pipe under a copy's name is passed by.
    const FileRead there = ReadForCopy(copy);
    if (there.status != FileRead::Status::Missing) {
      if (Holds(there, bytes)) return copy;
      continue;
    }
    switch (WriteNewFile(copy, bytes)) {
      case Made::Yes: return copy;
      case Made::Failed: return {};
      case Made::Taken:
        // Made by another copy of the game between the look and the write.
        if (Holds(ReadForCopy(copy), bytes)) return copy;
        continue;
    }
  }
  return {};
}

PlayerFileLock::PlayerFileLock(const QString& file)
    : lock_(std::make_unique<QLockFile>(file + QStringLiteral(".lock"))) {
  // A write takes a moment; a lock older than this is a crashed copy's (on
  // this machine a dead process is seen at once).
  lock_->setStaleLockTime(30'000);
  held_ = lock_->tryLock(10'000);
  unavailable_ = !held_ && lock_->error() != QLockFile::LockFailedError;
}

PlayerFileLock::~PlayerFileLock() = default;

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
