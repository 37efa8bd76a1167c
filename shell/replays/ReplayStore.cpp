/*
 * Keeps replays of finished games in a folder. KeepFinishedGame checks that a recording reaches
 * its result, writes it under recent with the next number and trims that folder to kLastGames
 * files. LinkRow copies a kept file into best and rewrites the game type's links file so each
 * current table row keeps at most one replay. LastGames and ReplayOfRow read back, and every write
 * goes through WriteWhole.
 */
#include "shell/replays/ReplayStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "core/Replayer.h"
#include "shell/files/ReadLimited.h"

namespace ostak {

namespace {
const QString kSuffix = QStringLiteral(".ostakreplay");
constexpr int kNumberWidth = 10;

// Zero-padded to ten digits (7 gives "0000000007"), so sorting by name also sorts by number; the
// trimming in KeepFinishedGame and the order of LastGames rely on this.
QString Numbered(int number) {
  return QStringLiteral("%1").arg(number, kNumberWidth, 10, QChar('0'));
}

// Numbered replay files of a folder, oldest first.
QStringList NumberedFiles(const QDir& dir, const QString& prefix) {
  // QDir::Name sorts by name, which the padding turns into number order, so the lowest number
  // comes first.
  QStringList files = dir.entryList({prefix + "*" + kSuffix}, QDir::Files, QDir::Name);
  return files;
}
}  // namespace

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* why) {
  QSaveFile file(path);
  auto fail = [&](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  // A full disk can take part of the data without an error: the size is checked too.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
    const QString reason =
        file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("only part of it was written; the disk may be full");
    // Drops the unfinished new file, so the file already at the path stays as it was.
    file.cancelWriting();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

ReplayStore::ReplayStore(QString folder) : folder_(std::move(folder)) {}

QString ReplayStore::FolderBesideScores(const QString& scoresDir) {
  return QDir::cleanPath(scoresDir + QStringLiteral("/../replays"));
}

int ReplayStore::NextNumber(const QString& subfolder) const {
  const QDir dir(folder_ + "/" + subfolder);
  int last = 0;
  for (const QString& name : dir.entryList({"*" + kSuffix}, QDir::Files)) {
    // The digits sit between the last '-' and the first '.': "3-0000000012.ostakreplay" gives 12.
    // A name without digits gives 0 through toInt.
    const QString digits = name.section('.', 0, 0).section('-', -1);
    last = std::max(last, digits.toInt());
  }
  return last + 1;
}

ReplayStore::Kept ReplayStore::KeepFinishedGame(const Recording& recording,
                                                Game::EngineFactory factory) {
  if (!recording.Finished) return {{}, QStringLiteral("the game has not ended")};
  // Checked before anything is written, so a replay that fails it leaves no file.
  if (!ReachesItsResult(recording, factory))
    return {{}, QStringLiteral("its replay does not reach the game's result")};
  const QDir dir(folder_ + "/recent");
  if (!QDir().mkpath(dir.path())) return {{}, QStringLiteral("cannot make %1").arg(dir.path())};
  const std::string bytes = EncodeReplay(recording);
  // One past the highest number present, so removing the oldest files never causes a newer number
  // to be reused.
  const QString path = dir.filePath(Numbered(NextNumber("recent")) + kSuffix);
  QString why;
  if (!WriteWhole(path, QByteArray(bytes.data(), qsizetype(bytes.size())), &why)) return {{}, why};
  // Bounded: only the last games stay.
  QStringList files = NumberedFiles(dir, {});
  while (files.size() > kLastGames) QFile::remove(dir.filePath(files.takeFirst()));
  return {path, {}};
}

QStringList ReplayStore::LastGames() const {
  const QDir dir(folder_ + "/recent");
  QStringList paths;
  const QStringList files = NumberedFiles(dir, {});
  // Walking the sorted list backwards gives the newest game first.
  for (auto it = files.rbegin(); it != files.rend(); ++it) paths << dir.filePath(*it);
  return paths;
}

QVector<ReplayStore::Link> ReplayStore::LinksOf(int gameType) const {
  QVector<Link> links;
  const QString path = folder_ + QStringLiteral("/best/links-%1.txt").arg(gameType);
  const FileRead read = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::ScoreTable);
  // A missing or unreadable links file means no row has a replay.
  if (!read.Ok()) return links;
  for (const QString& line :
       QString::fromUtf8(read.bytes.data(), qsizetype(read.bytes.size())).split('\n')) {
    const QStringList parts = line.split('\t');
    bool ok = false;
    // A line without exactly three tab-separated fields is skipped, including the empty piece left
    // after the final newline.
    if (parts.size() != 3) continue;
    const double score = parts[0].toDouble(&ok);
    // Only a plain file name of ours: a link file names nothing outside its folder.
    if (!ok || parts[1].contains('/') || !parts[1].endsWith(kSuffix) || parts[1].startsWith('.'))
      continue;
    links.push_back({score, parts[1], parts[2]});
  }
  return links;
}

bool ReplayStore::WriteLinks(int gameType, const QVector<Link>& links) const {
  QByteArray out;
  // The score is written with no decimals, and tabs and newlines are taken out of the name, so
  // each link stays one line of three fields.
  for (const Link& l : links)
    out += QStringLiteral("%1\t%2\t%3\n")
               .arg(QString::number(l.score, 'f', 0), l.file,
                    QString(l.name).remove('\t').remove('\n'))
               .toUtf8();
  return WriteWhole(folder_ + QStringLiteral("/best/links-%1.txt").arg(gameType), out, nullptr);
}

bool ReplayStore::LinkRow(int gameType, const Row& row, const QString& keptPath,
                          const QVector<Row>& rowsNow) {
  const QDir dir(folder_ + "/best");
  if (!QDir().mkpath(dir.path())) return false;
  const FileRead kept = ReadLimited(QFile::encodeName(keptPath).toStdString(), FileKind::Replay);
  if (!kept.Ok()) return false;
  // Numbers are shared across game types, because NextNumber counts every replay in best whatever
  // its type prefix.
  const QString name = QStringLiteral("%1-").arg(gameType) + Numbered(NextNumber("best")) + kSuffix;
  if (!WriteWhole(dir.filePath(name), QByteArray(kept.bytes.data(), qsizetype(kept.bytes.size())),
                  nullptr))
    return false;
  QVector<Link> links = LinksOf(gameType);
  // Appended last, so in the newest-first walk below it is the first link tried against its row.
  links.push_back({row.score, name, row.name});
  // A row keeps one replay each: the links of rows that left the table go,
  // and of two links to one row the newer stays.
  QVector<Link> kept2;
  // Each row can be claimed once: a match is erased from free, so a second link to the same row
  // finds nothing. For two links to ("Ann", 900), the newer one keeps its file and the older one
  // loses it.
  QVector<Row> free = rowsNow;
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    auto match = std::find_if(free.begin(), free.end(), [&](const Row& r) {
      return r.name == it->name && r.score == it->score;
    });
    if (match != free.end()) {
      free.erase(match);
      // prepend keeps the surviving links in their original order while walking backwards.
      kept2.prepend(*it);
    } else {
      QFile::remove(dir.filePath(it->file));
    }
  }
  return WriteLinks(gameType, kept2);
}

QString ReplayStore::ReplayOfRow(int gameType, const Row& row) const {
  const QVector<Link> links = LinksOf(gameType);
  // Searching newest first returns the same link that LinkRow would keep.
  for (auto it = links.rbegin(); it != links.rend(); ++it)
    if (it->name == row.name && it->score == row.score) {
      const QString path = folder_ + "/best/" + it->file;
      // A link whose file has gone counts as no replay.
      return QFile::exists(path) ? path : QString();
    }
  return {};
}

ReplayRead ReplayStore::ReadReplayFile(const QString& path) {
  const FileRead file = ReadLimited(QFile::encodeName(path).toStdString(), FileKind::Replay);
  if (!file.Ok()) {
    ReplayRead r;
    // A file over its size bound reads as Damaged; any other read failure reads as NotAReplay.
    r.status = file.status == FileRead::Status::TooLarge ? ReplayRead::Status::Damaged
                                                         : ReplayRead::Status::NotAReplay;
    r.detail = file.Why();
    return r;
  }
  return DecodeReplay(file.bytes);
}

}  // namespace ostak
