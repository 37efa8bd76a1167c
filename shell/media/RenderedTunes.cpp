#include "shell/media/RenderedTunes.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "shell/files/ReadLimited.h"

namespace ostak {

namespace {

// The file: this header, then the frames (left, right: 16-bit, the machine's
// byte order, as the sound server takes them).
constexpr char kMagic[8] = {'O', 'S', 'T', 'K', 'T', 'U', 'N', 'E'};
constexpr uint32_t kFormat = 1;
struct Header {
  char magic[8];
  uint32_t format;
  uint32_t sampleRate;
  uint64_t frames;
  uint64_t checksum;
};
static_assert(sizeof(Header) == 32);
constexpr const char* kSuffix = ".pcm";
constexpr const char* kPartSuffix = ".part";
// A part file this old belongs to a program that ended without finishing it,
// whatever its process number says (the number may be another's by now).
constexpr qint64 kStalePartSeconds = 24 * 3600;

// "<name>.part.<pid>.<n>": the process that writes it, while it is alive.
bool WriterIsGone(const QString& partName) {
  const QStringList pieces = partName.split(QLatin1Char('.'));
  bool ok = false;
  const qint64 pid = pieces.size() >= 4 ? pieces[pieces.size() - 2].toLongLong(&ok) : 0;
  if (!ok || pid <= 0 || pid > INT_MAX) return true;
  if (pid == getpid()) return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

constexpr uint64_t kChecksumStart = 0xcbf29ce484222325ULL;
// Over whole frames: cheap enough to check a rendering whole before it plays.
uint64_t AddToChecksum(uint64_t sum, const int16_t* samples, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    uint32_t frame;
    std::memcpy(&frame, samples + 2 * i, sizeof frame);
    sum = (sum ^ frame) * 0x100000001b3ULL;
  }
  return sum;
}

std::string PathOf(const QString& folder, const QString& file) {
  return QFile::encodeName(QDir(folder).filePath(file)).toStdString();
}

}  // namespace

// Every synthesis choice changes what is rendered: one added to SynthChoices
// belongs in the name below too.
static_assert(sizeof(SynthChoices) == 32,
              "a synthesis choice is missing from the rendering's name");

QString RenderedTuneName(const QByteArray& tune, const QString& soundFont,
                         const SynthChoices& choices) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(tune);
  const QFileInfo font(soundFont);
  const QStringList identity = {QString::number(kFormat),
                                font.absoluteFilePath(),
                                QString::number(font.size()),
                                QString::number(font.lastModified().toMSecsSinceEpoch()),
                                QString::fromLatin1(fluid_version_str()),
                                QString::number(choices.sampleRate),
                                QString::number(choices.linearInterpolation),
                                QString::number(choices.polyphony),
                                QString::number(choices.gain),
                                QString::number(choices.effects),
                                QString::number(choices.loadOnDemand)};
  hash.addData(identity.join(QLatin1Char('|')).toUtf8());
  return QString::fromLatin1(hash.result().toHex().left(40));
}

std::unique_ptr<RenderedTuneWriter> RenderedTuneWriter::Begin(const QString& folder,
                                                              const QString& name, int sampleRate) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return nullptr;
  // Two programs may render the same tune at once: each writes its own part.
  static std::atomic<unsigned> parts{0};
  std::unique_ptr<RenderedTuneWriter> writer(new RenderedTuneWriter);
  writer->finalPath_ = PathOf(folder, name + kSuffix);
  writer->partPath_ = PathOf(
      folder,
      QStringLiteral("%1%2.%3.%4").arg(name, kPartSuffix).arg(getpid()).arg(parts.fetch_add(1)));
  writer->sampleRate_ = uint32_t(sampleRate);
  writer->checksum_ = kChecksumStart;
  // A new file of our own, never one that is there already (a named pipe in
  // its place would hold the music thread).
  const int fd =
      ::open(writer->partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  writer->file_ = ::fdopen(fd, "wb");
  if (!writer->file_) {
    ::close(fd);
    std::remove(writer->partPath_.c_str());
    return nullptr;
  }
  const Header blank{};
  if (std::fwrite(&blank, sizeof blank, 1, writer->file_) != 1) return nullptr;  // removed
  return writer;
}

RenderedTuneWriter::~RenderedTuneWriter() { GiveUp(); }

void RenderedTuneWriter::GiveUp() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(partPath_.c_str());
}

void RenderedTuneWriter::Append(const int16_t* samples, size_t frames) {
  if (!file_ || frames == 0) return;
  if (std::fwrite(samples, 2 * sizeof(int16_t), frames, file_) != frames) {
    GiveUp();
    return;
  }
  checksum_ = AddToChecksum(checksum_, samples, frames);
  frames_ += frames;
}

bool RenderedTuneWriter::Finish() {
  if (!file_ || frames_ == 0) {
    GiveUp();
    return false;
  }
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.format = kFormat;
  header.sampleRate = sampleRate_;
  header.frames = frames_;
  header.checksum = checksum_;
  const bool written = std::fseek(file_, 0, SEEK_SET) == 0 &&
                       std::fwrite(&header, sizeof header, 1, file_) == 1 &&
                       std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // In place at once and whole: a program reading it meanwhile has the old one.
  if (!written || !closed || std::rename(partPath_.c_str(), finalPath_.c_str()) != 0) {
    std::remove(partPath_.c_str());
    return false;
  }
  finished_ = true;
  return true;
}

std::unique_ptr<RenderedTuneReader> RenderedTuneReader::Open(const QString& folder,
                                                             const QString& name, int sampleRate) {
  if (folder.isEmpty()) return nullptr;
  const std::string path = PathOf(folder, name + kSuffix);
  std::unique_ptr<RenderedTuneReader> reader(new RenderedTuneReader);
  // By the one rule: a named pipe or a device in its place is no rendering of
  // ours, and is left alone.
  OpenedFile opened(path);
  if (opened.fd() < 0) return nullptr;
  reader->file_ = ::fdopen(opened.fd(), "rb");
  if (!reader->file_) return nullptr;
  opened.Release();
  auto damaged = [&path] {
    std::remove(path.c_str());
    return nullptr;
  };
  Header header{};
  struct stat info {};
  if (std::fread(&header, sizeof header, 1, reader->file_) != 1 ||
      std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat ||
      header.sampleRate != uint32_t(sampleRate) || header.frames == 0 ||
      fstat(fileno(reader->file_), &info) != 0 ||
      uint64_t(info.st_size) != sizeof header + header.frames * 2 * sizeof(int16_t))
    return damaged();
  // Checked whole before it plays: a damaged rendering would play as noise.
  std::vector<int16_t> chunk(2 * 16384);
  uint64_t sum = kChecksumStart;
  for (uint64_t left = header.frames; left > 0;) {
    const size_t want = size_t(std::min<uint64_t>(left, chunk.size() / 2));
    if (std::fread(chunk.data(), 2 * sizeof(int16_t), want, reader->file_) != want)
      return damaged();
    sum = AddToChecksum(sum, chunk.data(), want);
    left -= want;
  }
  if (sum != header.checksum || std::fseek(reader->file_, sizeof header, SEEK_SET) != 0)
    return damaged();
  reader->frames_ = header.frames;
  // Used now: the last to go when the folder is trimmed.
  futimens(fileno(reader->file_), nullptr);
  return reader;
}

RenderedTuneReader::~RenderedTuneReader() {
  if (file_) std::fclose(file_);
}

size_t RenderedTuneReader::Read(int16_t* samples, size_t frames) {
  const size_t want = size_t(std::min<uint64_t>(frames, frames_ - read_));
  // A read that fails (the disk) ends the tune early rather than playing noise.
  const size_t got = want ? std::fread(samples, 2 * sizeof(int16_t), want, file_) : 0;
  read_ = got < want ? frames_ : read_ + got;
  std::fill(samples + 2 * got, samples + 2 * frames, int16_t(0));
  return got;
}

void TrimRenderedTunes(const QString& folder, qint64 maxBytes) {
  QDir dir(folder);
  if (!dir.exists()) return;
  const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-kStalePartSeconds);
  // Unfinished renderings count against the bound; those whose program is
  // gone (killed, crashed) or that are very old are cleared.
  qint64 total = 0;
  for (const QFileInfo& part :
       dir.entryInfoList({QStringLiteral("*%1.*").arg(kPartSuffix)}, QDir::Files)) {
    if ((WriterIsGone(part.fileName()) || part.lastModified() < staleBefore) &&
        QFile::remove(part.absoluteFilePath()))
      continue;
    total += part.size();
  }
  QFileInfoList kept =
      dir.entryInfoList({QStringLiteral("*%1").arg(kSuffix)}, QDir::Files, QDir::Time);
  for (const QFileInfo& file : kept) total += file.size();
  // Newest first: the oldest go.
  while (total > maxBytes && !kept.isEmpty()) {
    const QFileInfo oldest = kept.takeLast();
    if (QFile::remove(oldest.absoluteFilePath())) total -= oldest.size();
  }
}

}  // namespace ostak
