#pragma once
// The player's kept replays, in a folder beside the best-ten tables:
//   recent/NNNNNNNNNN.ostakreplay   the last kLastGames finished games, by number
//   best/T-NNNNNNNNNN.ostakreplay   the replays of best-ten rows of game type T
//   best/links-T.txt                which row has which: "score<TAB>file<TAB>name"
// The table files stay as they are; a row without a link has no replay. Every
// file is written whole or not at all, and read through ReadLimited.
//
// For the history window: KeepFinishedGame gives each finished game's replay
// file (its id), LastGames lists them newest first, ReadReplayFile reads one
// for watching.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/Game.h"
#include "core/ReplayFile.h"

namespace ostak {

class ReplayStore {
 public:
  static constexpr int kLastGames = 50;

  explicit ReplayStore(QString folder);
  // The "replays" folder beside a folder of best-ten tables.
  static QString FolderBesideScores(const QString& scoresDir);
  const QString& Folder() const { return folder_; }

  struct Kept {
    QString path;  // the kept file; empty when the game was not kept
    QString why;   // why not, for --verbose
  };
  // Plays the finished game's recording through headless and keeps it among
  // the last games only when it reaches the result it holds.
  Kept KeepFinishedGame(const Recording& recording, Game::EngineFactory factory);
  // The last games' replays, newest first.
  QStringList LastGames() const;

  // A best-ten row as the table holds it now.
  struct Row {
    QString name;
    double score = 0;
  };
  // Links a kept game to the row (name, score) of the game type's table,
  // copying its replay; links of rows no longer in `rowsNow` go with their files.
  bool LinkRow(int gameType, const Row& row, const QString& keptPath, const QVector<Row>& rowsNow);
  // The replay of a row, or empty when it has none.
  QString ReplayOfRow(int gameType, const Row& row) const;

  // Reads a replay file as the player opens one: a damaged, cut, huge or
  // special file, or one of other rules, gives its reason and nothing else.
  static ReplayRead ReadReplayFile(const QString& path);

 private:
  struct Link {
    double score = 0;
    QString file, name;
  };
  QVector<Link> LinksOf(int gameType) const;
  bool WriteLinks(int gameType, const QVector<Link>& links) const;
  int NextNumber(const QString& subfolder) const;

  QString folder_;
};

// Writes the bytes to the file whole, through a new file renamed over the
// old one, or not at all; false with why.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* why);

}  // namespace ostak
