// The store of kept replays: a game is kept only when its replay reaches its
// result; the last games stay bounded; a best-ten row's link survives the
// table moving on and goes when the row leaves it; bad files give a reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "engines/EngineFactory.h"
#include "shell/replays/ReplayStore.h"
#include "tools/sim/ScriptRunner.h"

namespace ostak {
namespace {

// Plays one scripted game with the given seed: it starts, sends two key-and-drop sequences, then
// waits long enough for the game to end, which the first test asserts for seed 5 before it relies
// on it. A nonzero exit code from the runner fails the test, but the recording is returned anyway.
Recording PlayedGame(int seed) {
  ScriptRunner runner;
  std::istringstream in("seed " + std::to_string(seed) +
                        "\nstart\nkey left\nkey space\nwait 0.3\nkey up\nkey space\nwait 900\n");
  std::ostringstream out, errors;
  EXPECT_EQ(runner.Run(in, out, errors), 0);
  return runner.game().CurrentRecording();
}

TEST(ReplayStore, KeepsOnlyAReplayThatReachesItsResult) {
  QTemporaryDir dir;
  ReplayStore store(dir.path());
  Recording good = PlayedGame(5);
  ASSERT_TRUE(good.Finished);
  // KeepFinishedGame replays the recording with engines from MakeEngine. On success `path` names
  // the kept file. On refusal `path` is empty and `why` carries the reason, which is printed if
  // this assert fails.
  const ReplayStore::Kept kept = store.KeepFinishedGame(good, &MakeEngine);
  ASSERT_FALSE(kept.path.isEmpty()) << kept.why.toStdString();
  const ReplayRead read = ReplayStore::ReadReplayFile(kept.path);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.recording.Steps, good.Steps);

  // Only the recorded score changes, so replaying the steps no longer reaches the stored result
  // and the store must refuse the copy, leaving the first game as the only entry in LastGames.
  Recording wrong = good;
  wrong.Result.Score += 1;
  const ReplayStore::Kept refused = store.KeepFinishedGame(wrong, &MakeEngine);
  EXPECT_TRUE(refused.path.isEmpty());
  EXPECT_FALSE(refused.why.isEmpty());
  EXPECT_EQ(store.LastGames(), QStringList{kept.path});
}

TEST(ReplayStore, TheLastGamesStayBounded) {
  QTemporaryDir dir;
  ReplayStore store(dir.path());
  const Recording game = PlayedGame(9);
  QString newest;
  // The same game is kept seven more times than the list holds, so the oldest seven must drop out
  // while the most recent stays at the front.
  for (int i = 0; i < ReplayStore::kLastGames + 7; ++i)
    newest = store.KeepFinishedGame(game, &MakeEngine).path;
  const QStringList last = store.LastGames();
  EXPECT_EQ(last.size(), ReplayStore::kLastGames);
  EXPECT_EQ(last.front(), newest);
  // Counting the files in "recent" shows that games dropped from the list are also deleted from
  // disk, not only forgotten.
  EXPECT_EQ(QDir(dir.path() + "/recent").entryList(QDir::Files).size(), ReplayStore::kLastGames);
}

TEST(ReplayStore, ARowKeepsItsReplayUntilItLeavesTheTable) {
  QTemporaryDir dir;
  ReplayStore store(dir.path());
  const QString a = store.KeepFinishedGame(PlayedGame(1), &MakeEngine).path;
  const QString b = store.KeepFinishedGame(PlayedGame(2), &MakeEngine).path;
  const ReplayStore::Row ann{"Ann", 900}, bob{"Bob", 700};
  // LinkRow takes the table number, the row, the replay file and the table's rows as they stand
  // after the entry. Each call here must succeed.
  ASSERT_TRUE(store.LinkRow(3, ann, a, {ann}));
  ASSERT_TRUE(store.LinkRow(3, bob, b, {ann, bob}));
  EXPECT_FALSE(store.ReplayOfRow(3, ann).isEmpty());
  EXPECT_FALSE(store.ReplayOfRow(3, bob).isEmpty());
  // A lookup matches on the table number and on both the name and the score of the row, so a
  // different table or a score one higher finds nothing.
  EXPECT_TRUE(store.ReplayOfRow(4, ann).isEmpty());                           // another table
  EXPECT_TRUE(store.ReplayOfRow(3, ReplayStore::Row{"Ann", 901}).isEmpty());  // another row
  // Ann's row has left the table: her replay goes with it.
  const QString annFile = store.ReplayOfRow(3, ann);
  const ReplayStore::Row cid{"Cid", 800};
  // After Cid's entry the table holds Cid and Bob but not Ann, so Ann's link and the file it named
  // must both go while Bob's link stays.
  ASSERT_TRUE(store.LinkRow(3, cid, a, {cid, bob}));
  EXPECT_TRUE(store.ReplayOfRow(3, ann).isEmpty());
  EXPECT_FALSE(QFile::exists(annFile));
  EXPECT_FALSE(store.ReplayOfRow(3, bob).isEmpty());
}

TEST(ReplayStore, BadFilesGiveAReasonAndNothingElse) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("a-folder.ostakreplay");
  QDir().mkpath(folder);
  QFile text(dir.filePath("text.ostakreplay"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a replay");
  text.close();
  // Three kinds of unreadable path are tried: a folder with the replay extension, a text file, and
  // a path that does not exist. Each must fail and say why.
  for (const QString& path : {folder, text.fileName(), dir.filePath("missing.ostakreplay")}) {
    const ReplayRead read = ReplayStore::ReadReplayFile(path);
    EXPECT_FALSE(read.Ok()) << path.toStdString();
    EXPECT_FALSE(read.detail.empty()) << path.toStdString();
  }
}

}  // namespace
}  // namespace ostak
