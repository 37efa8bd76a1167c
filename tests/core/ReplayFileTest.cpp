// The replay file: the games the simulator's scripts play, kept and read
// back, replay to the same final well; every file of the reader's fuzz corpus
// is read as its name says (ok, mismatch, damaged, notreplay, newer,
// otherrules).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ReplayFile.h"
#include "core/Replayer.h"
#include "engines/EngineFactory.h"
#include "shell/files/ReadLimited.h"
#include "tools/sim/ScriptRunner.h"

namespace ostak {
namespace {

namespace fs = std::filesystem;

// Plays a script that records its game into `file`; the runner stays for a look at the end.
void PlayScript(ScriptRunner& runner, const std::string& script, const fs::path& file) {
  // The record line goes ahead of the script so it is in force before any of the script's own
  // lines run.
  std::istringstream in("record " + file.string() + "\n" + script);
  std::ostringstream out, errors;
  // A nonzero status from the runner fails the test with the runner's error text.
  ASSERT_EQ(runner.Run(in, out, errors), 0) << errors.str();
}

std::string ScriptFile(const std::string& name) {
  std::ifstream in(fs::path(OSTAK_SOURCE_DIR) / name);
  std::stringstream text;
  text << in.rdbuf();
  // The script's own record line gives way to the test's.
  std::string kept, line;
  // Every kept line gets its newline back, so the joined text stays one command per line.
  while (std::getline(text, line))
    if (!line.starts_with("record ")) kept += line + "\n";
  return kept;
}

TEST(ReplayFile, ScriptedGamesKeptAndReadBackReplayToTheSameWell) {
  // The process id in the folder name keeps runs of this test in separate processes from sharing
  // files.
  const fs::path dir = fs::temp_directory_path() / ("ostak-replay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string scripts[] = {
      ScriptFile("tools/sim/record.sim"),
      "type 5\nseed 3\nset FillLinesAtStart true\nlevel 6\nstart\nkey space\nwait 0.4\n"
      "set RotateDirection left\nkey up\nkey space\nwait 1\nminimise\nwait 5\nrestore\nwait 900\n",
      "type 9\nseed 11\nset DisLinesOn true\nstart\nkey down\nkey down\nkey left\nkey space\n"
      "wait 0.2\nset SoundsOn false\nkey space\nwait 900\n",
  };
  // Numbers the files game0, game1 and game2, one per script.
  int n = 0;
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 40));
    const fs::path file = dir / ("game" + std::to_string(n++) + ".ostakreplay");
    ScriptRunner live;
    PlayScript(live, script, file);
    // The game must have ended before its file is read back and compared.
    ASSERT_FALSE(live.game().State().IsRunning());
    const FileRead bytes = ReadLimited(file.string(), FileKind::Replay);
    ASSERT_TRUE(bytes.Ok()) << bytes.Why();
    const ReplayRead read = DecodeReplay(bytes.bytes);
    ASSERT_TRUE(read.Ok()) << read.detail;
    // The decoded recording must equal the one the live game still holds, and replaying it from
    // scratch must give the same cells and result.
    EXPECT_EQ(read.recording, live.game().CurrentRecording());
    Replayer replay(read.recording, &MakeEngine);
    replay.PlayToEnd();
    EXPECT_TRUE(replay.Ended());
    EXPECT_EQ(replay.game().State().Cells, live.game().State().Cells);
    EXPECT_EQ(replay.Result(), read.recording.Result);
  }
  fs::remove_all(dir);
}

TEST(ReplayFile, AScriptThatSetsPiecesByHandKeepsNoReplay) {
  const fs::path file = fs::temp_directory_path() / "ostak-by-hand.ostakreplay";
  std::istringstream in("record " + file.string() + "\nnext 1 1 1\nstart\nwait 900\n");
  std::ostringstream out, errors;
  ScriptRunner runner;
  // Status 2 with a message, and no file written: a game whose pieces come from next lines is not
  // kept.
  EXPECT_EQ(runner.Run(in, out, errors), 2);
  EXPECT_NE(errors.str().find("cannot be replayed"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
}

TEST(ReplayFile, EveryCorpusFileReadsAsItsNameSays) {
  using Status = ReplayRead::Status;
  // Files named mismatch- decode as Ok; they differ from ok- files only in whether they reach
  // their result, which is checked below.
  const std::pair<const char*, Status> kinds[] = {{"ok-", Status::Ok},
                                                  {"mismatch-", Status::Ok},
                                                  {"damaged-", Status::Damaged},
                                                  {"notreplay-", Status::NotAReplay},
                                                  {"newer-", Status::NewerFormat},
                                                  {"otherrules-", Status::OtherRules}};
  int files = 0;
  for (const auto& entry : fs::directory_iterator(OSTAK_REPLAY_CORPUS)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const FileRead bytes = ReadLimited(entry.path().string(), FileKind::Replay);
    ASSERT_TRUE(bytes.Ok());
    const ReplayRead read = DecodeReplay(bytes.bytes);
    bool named = false;
    for (auto [prefix, status] : kinds)
      if (name.starts_with(prefix)) {
        named = true;
        EXPECT_EQ(read.status, status) << read.detail;
      }
    // A file whose name carries none of the prefixes fails the test.
    EXPECT_TRUE(named);
    if (read.Ok()) {
      // Of the files that decode, only ok- ones replay to their recorded result.
      EXPECT_EQ(ReachesItsResult(read.recording, &MakeEngine), name.starts_with("ok-"));
    }
    ++files;
  }
  // More than 20 files, so an empty or wrong corpus folder does not pass unnoticed.
  EXPECT_GT(files, 20);
}

// Every cut of a good file is refused, never read as a shorter game.
TEST(ReplayFile, EveryCutOfAGoodFileIsRefused) {
  const FileRead good = ReadLimited(
      (fs::path(OSTAK_REPLAY_CORPUS) / "ok-type4.ostakreplay").string(), FileKind::Replay);
  ASSERT_TRUE(good.Ok());
  ASSERT_TRUE(DecodeReplay(good.bytes).Ok());
  // Every prefix shorter than the whole file, from the empty one up: a 300-byte file gives 300
  // cuts.
  for (size_t length = 0; length < good.bytes.size(); ++length)
    EXPECT_FALSE(DecodeReplay(std::string_view(good.bytes).substr(0, length)).Ok()) << length;
}

}  // namespace
}  // namespace ostak
