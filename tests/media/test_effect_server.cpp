// The effect sounds in a real sound server's sample cache: uploaded once,
// played without a stream of our own, cut off by the next, and safe while
// players come and go and the server's thread answers. Skipped when the server
// program is not installed. scripts/soak-sanitized.sh runs it under
// AddressSanitizer and under ThreadSanitizer.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "shell/media/ServerSamples.h"
#include "shell/media/SoundPlayer.h"
#include "shell/media/WavInfo.h"
#include "tests/media/PrivateSoundServer.h"
#include "tests/media/TestWaves.h"

using namespace ostak;
using namespace ostak::testing;

namespace {

std::vector<ServerSamples::Sound> SoundsOf(const QString& folder, const QStringList& files) {
  std::vector<ServerSamples::Sound> sounds;
  for (const auto& file : files) {
    const QString path = folder + "/" + file;
    sounds.push_back(
        ServerSamples::FromWave(file, ReadWaveFile(QFile::encodeName(path).toStdString())));
  }
  return sounds;
}

bool AllSettled(const ServerSamples& samples, const QStringList& files) {
  for (const auto& file : files)
    if (samples.Upload(file) == ServerSamples::UploadState::Pending) return false;
  return true;
}

}  // namespace

class EffectServerTest : public QObject {
  Q_OBJECT

  PrivateSoundServer server_;
  QTemporaryDir dir_;
  const QStringList files_ = {"Level.wav", "Win.wav",  "Stop.wav",
                              "Down.wav",  "Lost.wav", "Four.wav"};
  // Sounds that last long enough to be seen playing however slowly pactl
  // answers on a busy machine, and a short one that cuts them off.
  QTemporaryDir long_;
  const QStringList longFiles_ = {"Level.wav", "Win.wav", "Stop.wav"};
  static constexpr int kLongFrames = 8000 * 30;  // 30 s at 8000 Hz

  // The sink inputs playing now, with their names in the server.
  QString PlayingNames() const { return server_.Pactl({"list", "sink-inputs"}); }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
      QLoggingCategory::setFilterRules("ostak.*=false");  // damaged files are reported by design
    if (!server_.Start()) QSKIP("no sound server program here (pulseaudio, pactl)");
    Write(dir_.filePath("Level.wav"), Wave(1, 22050, 33075));  // 1.5 s, 16 bits
    Write(dir_.filePath("Win.wav"), Wave(2, 44100, 66150));    // 1.5 s, stereo
    Write(dir_.filePath("Stop.wav"),
          Riff(Fmt(1, 8000, 8) + Chunk("data", QByteArray(800, '\x90'))));
    Write(dir_.filePath("Down.wav"),
          Riff(Fmt(2, 48000, 24) + Chunk("data", QByteArray(6 * 480 + 5, '\x01'))));
    Write(dir_.filePath("Lost.wav"),
          Riff(Fmt(1, 1, 16) + Chunk("data", QByteArray(1000, '\0'))));  // 1 Hz: damaged
    Write(dir_.filePath("Four.wav"), "RIFF garbage that is no wave at all");
    Write(long_.filePath("Level.wav"), Wave(1, 8000, kLongFrames));
    Write(long_.filePath("Win.wav"), Wave(1, 8000, kLongFrames + 1));
    QFile::copy(dir_.filePath("Stop.wav"), long_.filePath("Stop.wav"));
  }
  // Whatever a test left playing is not heard by the next.
  void cleanup() { server_.Silence(); }

  // Each playable sound is in the cache under a name of its content; a second
  // player (a later run, another copy of the game) reuses the names; a damaged
  // file never reaches the server.
  void uploadsEachSoundOnceByContent() {
    ServerSamples first("test", SoundsOf(dir_.path(), files_));
    QTRY_VERIFY_WITH_TIMEOUT(AllSettled(first, files_), 10000);
    QCOMPARE(first.Connection(), ServerSamples::State::Ready);
    for (const char* file : {"Level.wav", "Win.wav", "Stop.wav", "Down.wav"}) {
      QCOMPARE(first.Upload(file), ServerSamples::UploadState::Done);
      QVERIFY2(server_.Pactl({"list", "short", "samples"}).contains(first.ServerName(file)), file);
    }
    for (const char* file : {"Lost.wav", "Four.wav", "One.wav"})
      QCOMPARE(first.Upload(file), ServerSamples::UploadState::Refused);
    // The 24-bit sound lost its broken last frame: 480 whole frames, 10 ms.
    QVERIFY(server_.Pactl({"list", "samples"}).contains("s24le 2ch 48000Hz"));
    const int count = server_.Samples().size();
    QCOMPARE(count, 4);

    ServerSamples second("test", SoundsOf(dir_.path(), files_));
    QTRY_VERIFY_WITH_TIMEOUT(AllSettled(second, files_), 10000);
    QCOMPARE(second.ServerName("Level.wav"), first.ServerName("Level.wav"));
    QCOMPARE(server_.Samples().size(), count);

    QTemporaryDir other;
    Write(other.filePath("Level.wav"), Wave(1, 22050, 33076));
    ServerSamples changed("test", SoundsOf(other.path(), {"Level.wav"}));
    QVERIFY(changed.ServerName("Level.wav") != first.ServerName("Level.wav"));
  }

  // The game's rule for effects: a new one cuts off the one still playing,
  // also when both are asked for in the same instant.
  void aSoundCutsOffTheOneStillPlaying() {
    ServerSamples samples("test", SoundsOf(long_.path(), longFiles_));
    QTRY_VERIFY_WITH_TIMEOUT(AllSettled(samples, longFiles_), 10000);
    const QString level = samples.ServerName("Level.wav"), win = samples.ServerName("Win.wav");
    const qint64 length = qint64(kLongFrames) * 1000000 / 8000;

    QVERIFY(samples.Play("Level.wav", length));
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 1, 10000);
    QVERIFY(PlayingNames().contains(level));
    QVERIFY(samples.Play("Win.wav", length));
    QTRY_VERIFY_WITH_TIMEOUT(PlayingNames().contains(win) && server_.Playing().size() == 1, 10000);
    QVERIFY(!PlayingNames().contains(level));

    QVERIFY(samples.Play("Level.wav", length));
    QVERIFY(samples.Play("Win.wav", length));  // before the server has answered the first
    QTRY_VERIFY_WITH_TIMEOUT(PlayingNames().contains(win) && !PlayingNames().contains(level) &&
                                 server_.Playing().size() == 1,
                             10000);
    // A short sound cuts off the long one, then ends by itself.
    QVERIFY(samples.Play("Stop.wav", 100000));
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 0, 10000);
    QVERIFY(!samples.Play("Four.wav", 1000));  // never uploaded
  }

  // The player as the game uses it: the sound plays from the cache, not from a
  // stream of the program's own, and the game is held for the file's length
  // (at most five seconds).
  void soundPlayerPlaysFromTheCache() {
    SoundPlayer player([] { return true; }, long_.path());
    const QString level =
        ServerSamples("test", SoundsOf(long_.path(), {"Level.wav"})).ServerName("Level.wav");
    QTRY_VERIFY_WITH_TIMEOUT((player.PlaySound(EffectSound::Level), PlayingNames().contains(level)),
                             10000);
    QCOMPARE(server_.Playing().size(), 1);
    QCOMPARE(player.PlaySoundWait(EffectSound::Win), kMaxSoundHoldMicros);
    QCOMPARE(player.PlaySoundWait(EffectSound::Lost), qint64(0));
    QTRY_VERIFY_WITH_TIMEOUT(!PlayingNames().contains(level), 10000);
    QCOMPARE(player.PlaySoundWait(EffectSound::Stop), qint64(100000));
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 0, 10000);
  }

  // Plays as fast as a game can ask, and players made and destroyed at any
  // moment (during the connection, the upload, a play), while the library's
  // thread answers. A fixed number of steps, from a fixed seed; the sanitizer
  // soak runs on for OSTAK_STRESS_SECONDS. Nothing may be left playing, the
  // server stays up and keeps every sample. Without a server the same runs
  // through the toolkit's sound effects.
  void playersComeAndGoWhilePlaying_data() {
    QTest::addColumn<bool>("withServer");
    QTest::newRow("sound server") << true;
    QTest::newRow("no sound server") << false;
  }
  void playersComeAndGoWhilePlaying() {
    QFETCH(bool, withServer);
    const int cached = server_.Samples().size();
    QVERIFY(cached >= 4);
    const QByteArray address =
        withServer ? server_.Address().toUtf8() : QByteArray("unix:/nonexistent/native");
    qputenv("PULSE_SERVER", address);
    const size_t maxPlayers = 3;
    const int steps = 3000;
    const qint64 soakMs = qint64(qEnvironmentVariableIntValue("OSTAK_STRESS_SECONDS")) * 1000;
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator random(20261213);
    std::vector<std::unique_ptr<SoundPlayer>> players;
    int plays = 0, made = 0, destroyed = 0;
    for (int step = 0; step < steps || clock.elapsed() < soakMs; ++step) {
      const int roll = random.bounded(100);
      // A game has one player; a few at once stand for a restart racing the old one.
      if (players.empty() || (roll < 3 && players.size() < maxPlayers)) {
        players.push_back(std::make_unique<SoundPlayer>([] { return true; }, dir_.path()));
        ++made;
      } else if (roll < 6) {
        players.erase(players.begin() + random.bounded(int(players.size())));
        ++destroyed;
      } else {
        auto& player = *players[random.bounded(int(players.size()))];
        player.PlaySound(kEffectSounds[random.bounded(int(kEffectSounds.size()))].sound);
        ++plays;
      }
      if (roll % 4 == 0) QCoreApplication::processEvents();
    }
    players.clear();
    qInfo("%d plays, %d players made, %d destroyed", plays, made, destroyed);
    qputenv("PULSE_SERVER", server_.Address().toUtf8());
    QVERIFY(made > 1 && destroyed > 1);
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 0, 10000);
    QVERIFY(server_.Pactl({"info"}).contains("Server Name"));
    QCOMPARE(server_.Samples().size(), cached);
  }

  // The server going away mid-game: the connection reads as failed, a play
  // does nothing, and nothing crashes.
  void serverGoesAway() {
    ServerSamples samples("test", SoundsOf(dir_.path(), files_));
    QTRY_VERIFY_WITH_TIMEOUT(AllSettled(samples, files_), 10000);
    server_.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(samples.Connection(), ServerSamples::State::Failed, 5000);
    QVERIFY(!samples.Play("Level.wav", 1500000));
    SoundPlayer player([] { return true; }, dir_.path());
    QTRY_VERIFY_WITH_TIMEOUT(player.PlaySoundWait(EffectSound::Win) == 1500000, 5000);
  }
};

QTEST_GUILESS_MAIN(EffectServerTest)
#include "test_effect_server.moc"
