#include "shell/history/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/files/PlayerFiles.h"
#include "shell/files/ReadLimited.h"

namespace ostak {
namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

QString SystemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HistoryFile::HistoryFile(QString folder) : folder_(std::move(folder)) {
  RemoveLeftoverWrites(Path());
}

QString HistoryFile::Path() const {
  return QDir(folder_).filePath(QString::fromLatin1(kHistoryFileName));
}

bool HistoryFile::Fail(HistoryReport::Kind kind, const QString& why) {
  report_.kind = kind;
  report_.reason = why;
  return false;
}

GameHistory HistoryFile::Load() {
  report_ = {};
  report_.file = Path();
  if (LinkLeadsOutside(Path(), folder_)) {
    Fail(HistoryReport::Unreadable, QStringLiteral("it is a link that leads out of its folder"));
    return {};
  }
  const FileRead file = ReadLimited(QFile::encodeName(Path()).toStdString(), FileKind::History);
  if (file.status == FileRead::Status::Missing) return {};
  if (file.status == FileRead::Status::NotAFile || file.status == FileRead::Status::Unreadable) {
    Fail(HistoryReport::Unreadable, QString::fromStdString(file.Why()));
    return {};
  }
  HistoryRead read = ReadHistory(file.bytes);
  // Past the bound the last line read is cut off: it counts as damaged too.
  const bool damaged = read.damagedLines > 0 || file.status == FileRead::Status::TooLarge;
  const bool tooMany = read.history.games.size() > kHistoryMaxGames;
  if (tooMany) FoldOldest(read.history, kHistoryKeptAfterFold);
  if (damaged) {
    report_.kind = HistoryReport::Repaired;
    report_.damagedLines = read.damagedLines;
    // The copy is made before the mended file is written over the old one.
    report_.copy = KeepDamagedCopy(Path());
    if (report_.copy.isEmpty()) {
      // Without its copy the damaged file is not written over: nothing is lost.
      Fail(HistoryReport::NotSaved, QStringLiteral("no copy of the damaged file could be made"));
      return std::move(read.history);
    }
  }
  if (damaged || tooMany) WriteWhole(read.history);
  return std::move(read.history);
}

bool HistoryFile::Append(const PlayedGame& game) {
  report_ = {};
  report_.file = Path();
  if (!QDir().mkpath(folder_))
    return Fail(HistoryReport::NotSaved, QStringLiteral("the folder cannot be made"));
  if (LinkLeadsOutside(Path(), folder_))
    return Fail(HistoryReport::Unreadable,
                QStringLiteral("it is a link that leads out of its folder"));
  const std::string path = QFile::encodeName(Path()).toStdString();
  // Read and write, so that a file the player cannot read is never added to;
  // without waiting, so that a named pipe in its place holds nothing up.
  Fd file{
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644)};
  if (file.fd < 0) {
    const int error = errno;
    // No file of ours (a folder, a pipe, a device), or one that cannot even
    // be read, is left alone as unreadable; a full or read-only disk, or a
    // file that can be read but not written, is told as not saved.
    const bool special = error == EISDIR || error == ENXIO || error == ENODEV || error == ELOOP;
    const bool unreadable = error == EACCES && ::access(path.c_str(), R_OK) != 0;
    return Fail(special || unreadable ? HistoryReport::Unreadable : HistoryReport::NotSaved,
                special ? QStringLiteral("it is not a regular file") : SystemWords(error));
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return Fail(HistoryReport::Unreadable, SystemWords(errno));
  if (!S_ISREG(info.st_mode))
    return Fail(HistoryReport::Unreadable, QStringLiteral("it is not a regular file"));
  std::string bytes;
  if (info.st_size == 0) bytes = HistoryHeader();
  char last = '\n';
  if (info.st_size > 0 && ::pread(file.fd, &last, 1, info.st_size - 1) != 1)
    return Fail(HistoryReport::Unreadable, SystemWords(errno));
  // A line a cut-off write left unfinished ends here, and costs only itself.
  if (last != '\n') bytes += '\n';
  bytes += GameLine(game);
  if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) {
    const int error = errno;
    // What reached the file of this line is taken back: a half line would
    // be read as damaged.
    [[maybe_unused]] const int undone = ::ftruncate(file.fd, info.st_size);
    return Fail(HistoryReport::NotSaved,
                error ? SystemWords(error) : QStringLiteral("the disk may be full"));
  }
  const auto size = static_cast<std::size_t>(info.st_size) + bytes.size();
  if (size < kHistoryMaxGames * kShortestGameLine) return true;
  // Perhaps past the bound: counted, and summed up when it is.
  const FileRead all = ReadLimited(path, FileKind::History);
  if (all.Ok() && CountGameLines(all.bytes) <= kHistoryMaxGames) return true;
  Load();
  return report_.kind == HistoryReport::Fine || report_.kind == HistoryReport::Repaired;
}

bool HistoryFile::WriteWhole(const GameHistory& history) {
  const std::string text = HistoryText(history);
  // Written beside the old file and renamed over it: a failure at any point
  // leaves the old file in place.
  QSaveFile file(Path());
  if (!file.open(QIODevice::WriteOnly)) return Fail(HistoryReport::NotSaved, file.errorString());
  const auto size = static_cast<qint64>(text.size());
  if (file.write(text.data(), size) != size || !file.flush() || file.size() != size) {
    const QString why = file.error() != QFileDevice::NoError
                            ? file.errorString()
                            : QStringLiteral("only part of it was written; the disk may be full");
    file.cancelWriting();
    return Fail(HistoryReport::NotSaved, why);
  }
  if (!file.commit()) return Fail(HistoryReport::NotSaved, file.errorString());
  return true;
}

}  // namespace ostak
