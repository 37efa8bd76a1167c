// The effect sounds and default tunes as the generators write them, and the
// checks that keep bad notation or damaged MIDI data from slipping through.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shell/media/EffectSounds.h"
#include "shell/media/WavInfo.h"
#include "tools/genmusic/Arranger.h"
#include "tools/genmusic/Smf.h"

namespace fs = std::filesystem;
using namespace ostak;

namespace {

// Runs the tool through the shell with the folder as its only argument and discards its output. It
// returns the exit code when the tool exited normally, and -1 otherwise, for example when it was
// killed by a signal. The quotes let paths with spaces through, such as the fixture's folder.
int RunTool(const std::string& exe, const fs::path& out) {
  const std::string command = "\"" + exe + "\" \"" + out.string() + "\" >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector, which
// the inspectors then have to reject.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Decodes the data chunk as little-endian 16-bit samples, so the bytes 0xFF 0xFF become 65535,
// then -1 as int16_t. The loop stops while two bytes still remain, so an odd trailing byte is
// ignored.
std::vector<int16_t> Samples(const fs::path& p, const WavInfo& info) {
  const auto bytes = ReadAll(p);
  std::vector<int16_t> s;
  for (uint64_t i = info.dataOffset; i + 1 < info.dataOffset + info.dataBytes; i += 2)
    s.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return s;
}

// The generators run once for the whole suite, and their exit codes are kept. Each test asserts
// only the status it depends on, so a broken generator fails just the tests that read its output.
class GeneratedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps parallel runs apart. The spaces in the name check that RunTool's
    // quoting holds.
    dir_ = fs::temp_directory_path() / ("ostak media data " + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Both tools write into the same folder: the effects under sound/ and the tunes under music/,
    // which is where the tests look for them.
    soundStatus_ = RunTool(OSTAK_GENSOUND, dir_);
    musicStatus_ = RunTool(OSTAK_GENMUSIC, dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static inline fs::path dir_;
  static inline int soundStatus_ = -1;
  static inline int musicStatus_ = -1;
};

TEST_F(GeneratedData, EffectSoundsAreShortCleanPcm) {
  ASSERT_EQ(soundStatus_, 0);
  struct Case {
    const char* file;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"Down.wav", 0.02, 0.15}, {"Stop.wav", 0.1, 0.5},  {"One.wav", 0.3, 1.2},
      {"Two.wav", 0.3, 1.2},    {"Three.wav", 0.3, 1.2}, {"Four.wav", 0.3, 1.2},
      {"Level.wav", 1.0, 2.0},  {"Win.wav", 0.8, 2.5},   {"Lost.wav", 0.8, 2.5},
  };
  // Holds each file's full bytes. If two files were identical, the set would end up smaller than
  // the case list.
  std::set<std::vector<uint8_t>> distinct;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir_ / "sound" / c.file;
    const WavInfo info = ReadWavInfo(path.string());
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_TRUE(info.sampleRate == 22050 || info.sampleRate == 44100);
    const double seconds = info.DurationMicros() / 1e6;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    const auto s = Samples(path, info);
    // Ensures there are enough samples for the end and peak checks to mean something.
    ASSERT_GT(s.size(), 100u);
    // faded in and out: no click at either end
    EXPECT_LT(std::abs(s.front()), 64);
    EXPECT_LT(std::abs(s.back()), 64);
    int peak = 0;
    // The cast keeps std::max comparing two ints.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << "too quiet to hear";
    // Leaves a margin below 32767, since a peak at full scale suggests the waveform was cut off.
    EXPECT_LT(peak, 32000) << "clipped";
    distinct.insert(ReadAll(path));
  }
  EXPECT_EQ(distinct.size(), std::size(cases));
}

// The sound folder holds one file for each row of the effect table, the one
// the player plays from, and nothing besides.
TEST_F(GeneratedData, EverySoundOfTheEffectTableIsWrittenAndNothingElse) {
  ASSERT_EQ(soundStatus_, 0);
  std::set<std::string> written, listed;
  for (const auto& entry : fs::directory_iterator(dir_ / "sound"))
    written.insert(entry.path().filename().string());
  for (const EffectSoundRow& row : kEffectSounds) listed.insert(std::string(row.file));
  EXPECT_EQ(written, listed);
  // If the table named one file twice, the set would shrink below kEffectSoundCount even though
  // the folder listing still matched.
  EXPECT_EQ(listed.size(), kEffectSoundCount);
}

// The check the build runs on the effect table refuses a row out of place, a
// name that is no plain wave file's and a file listed twice.
TEST(EffectTable, TheBuildsCheckRefusesBadRows) {
  auto rows = std::vector(kEffectSounds.begin(), kEffectSounds.end());
  EXPECT_TRUE(EffectSoundsComplete(rows));
  // Replaces a single row in a copy of the good table, so each case tests exactly one fault.
  auto with = [&](std::size_t i, EffectSoundRow row) {
    auto changed = rows;
    changed[i] = row;
    return EffectSoundsComplete(changed);
  };
  EXPECT_FALSE(with(0, {EffectSound::Stop, "Down.wav"}));  // out of place
  EXPECT_FALSE(with(0, {EffectSound::Down, "Down.way"}));  // misspelt
  // A path component is refused even when the file name itself is right.
  EXPECT_FALSE(with(0, {EffectSound::Down, "../Down.wav"}));
  EXPECT_FALSE(with(0, {EffectSound::Down, ".wav"}));
  // Row 1 now repeats row 0's file.
  EXPECT_FALSE(with(1, {EffectSound::Stop, "Down.wav"}));  // twice
  // Count is the enumerator past the last sound, so this row has no sound to belong to.
  rows.push_back({EffectSound::Count, "Extra.wav"});       // a row without its sound
  EXPECT_FALSE(EffectSoundsComplete(rows));
}

TEST_F(GeneratedData, TunesAreCompleteMidiFilesOfOneToThreeMinutes) {
  ASSERT_EQ(musicStatus_, 0);
  const char* files[] = {"aquarell.mid", "arioso.mid",   "butrfly.mid", "corsair.mid",
                         "dance.mid",    "dialogue.mid", "january.mid", "jstvalse.mid",
                         "moroka.mid",   "serenade.mid"};
  std::set<double> openingTempos;
  std::set<int> leadPrograms;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // A missing file reads as empty bytes, which Inspect rejects, so it fails here and not
    // silently.
    const auto s = smf::Inspect(ReadAll(dir_ / "music" / file));
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.format, 1);
    EXPECT_TRUE(s.everyTrackEnded);
    EXPECT_GE(s.seconds, 60.0);
    EXPECT_LE(s.seconds, 180.0);
    EXPECT_TRUE(s.noteChannels.count(smf::kDrumChannel)) << "no drums on channel 10";
    EXPECT_GE(s.noteChannels.size(), 4u) << "melody, chords, bass and drums";
    for (int ch : s.noteChannels) {
      // The drum channel is exempt, because General MIDI drums need no program change.
      if (ch != smf::kDrumChannel) {
        EXPECT_TRUE(s.programs.count(ch)) << "channel " << ch << " has no instrument";
      }
    }
    // Each tune adds one value to each set. Requiring eight distinct values across ten tunes
    // leaves room for only two repeats.
    openingTempos.insert(*s.tempos.rbegin());
    if (s.programs.count(0)) leadPrograms.insert(*s.programs.at(0).begin());
  }
  EXPECT_GE(openingTempos.size(), 8u) << "tunes should differ in tempo";
  EXPECT_GE(leadPrograms.size(), 8u) << "tunes should differ in lead instrument";
}

TEST_F(GeneratedData, GeneratorsFailCleanlyWhenTheFolderCannotBeMade) {
  // A regular file placed where a folder is expected, so creating the output folders has to fail.
  // The file lies inside dir_ and is removed at teardown.
  const fs::path blocker = dir_ / "not a folder";
  std::ofstream(blocker) << "x";
  EXPECT_EQ(RunTool(OSTAK_GENSOUND, blocker), 1);
  EXPECT_EQ(RunTool(OSTAK_GENMUSIC, blocker), 1);
}

// The smallest tune Arrange accepts: one section "A" played once. Each case below changes one
// thing in it.
genmusic::Tune SmallTune(const std::string& chords, const std::string& melody) {
  genmusic::Tune t;
  t.file = "test.mid";
  t.leads = {0};
  t.sections = {{"A", chords, melody}};
  t.form = {{.section = "A"}};
  return t;
}

TEST(Arranger, RejectsNotationThatDoesNotAddUp) {
  struct Case {
    const char* name;
    genmusic::Tune tune;
    const char* expected;
  };
  genmusic::Tune unknownSection = SmallTune("C", "C5w");
  unknownSection.form = {{.section = "B"}};
  const Case cases[] = {
      {"bar too long", SmallTune("C G", "C5w | D5h. E5h"), "bar 2"},
      {"bar too short", SmallTune("C", "C5h"), "bar 1"},
      {"unknown chord", SmallTune("Cxyz", "C5w"), "unknown chord"},
      {"bars differ", SmallTune("C G", "C5w"), "melody bars"},
      {"bad pitch", SmallTune("C", "H5w"), "bad note"},
      {"tie to another note", SmallTune("C", "C5h ~D5h"), "tie"},
      {"chords overfill bar", SmallTune("C:3,G:3", "C5w"), "does not fill"},
      {"unknown section", unknownSection, "unknown section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // On failure Arrange returns no bytes and names the fault in the error text. The test only
    // checks that the text contains the expected fragment.
    EXPECT_TRUE(genmusic::Arrange(c.tune, &error).empty());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::string error;
  // A tune that is valid: the second bar is a half, a tied quarter and a quarter, which makes up
  // one whole bar.
  EXPECT_FALSE(genmusic::Arrange(SmallTune("C,G7 Am", "C5h ~C5q B4q | rw"), &error).empty())
      << error;
}

TEST(SmfInspect, CatchesDamagedFiles) {
  smf::Track t;
  t.Tempo(0, 120);
  t.Note(0, 480, 0, 60, 100);
  // One beat of 480 ticks at 480 ticks per beat, played at 120 beats a minute, lasts 0.5 s, which
  // is the value checked below.
  const auto good = smf::FileBytes(0, 480, {t}, 480);
  ASSERT_TRUE(smf::Inspect(good).ok);
  EXPECT_NEAR(smf::Inspect(good).seconds, 0.5, 1e-6);

  auto truncated = good;
  // Cuts into the end of the only track.
  truncated.resize(truncated.size() - 6);
  auto noEnd = good;  // end-of-track meta turned into a text meta
  // A track ends with the meta event FF 2F 00. Changing the 2F turns it into a text meta, so the
  // track no longer ends.
  noEnd.at(noEnd.size() - 2) = 0x01;
  auto wrongCount = good;
  // Header bytes 10 and 11 hold the track count. Setting the low byte to 2 claims a second track
  // that does not exist.
  wrongCount[11] = 2;
  auto notMidi = good;
  // Breaks the "MThd" signature.
  notMidi[0] = 'X';

  EXPECT_FALSE(smf::Inspect(truncated).ok);
  const auto s = smf::Inspect(noEnd);
  // Either outcome is accepted: Inspect rejecting the file, or reporting that not every track
  // ended.
  EXPECT_FALSE(s.ok && s.everyTrackEnded);
  EXPECT_FALSE(smf::Inspect(wrongCount).ok);
  EXPECT_FALSE(smf::Inspect(notMidi).ok);
  EXPECT_FALSE(smf::Inspect({}).ok);
}

}  // namespace
