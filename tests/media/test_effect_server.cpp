// The effect sounds in a real sound server: in its sample cache, uploaded
// once; through the program's one stream, converted to the server's format,
// paused when silent, never lost; cut off by the next, and safe while
// players come and go and the server's thread answers. Skipped when the server
// program is not installed. scripts/soak-sanitized.sh runs it under
// AddressSanitizer and under ThreadSanitizer.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <pulse/simple.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "shell/media/EffectStream.h"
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

// The sink's monitor read on a thread of its own: counts the pieces in which
// something was heard, and those heard since the last sound.
class MonitorEar {
 public:
  explicit MonitorEar(const QString& source) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 1};
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = 480 * 2;
    simple_ = pa_simple_new(nullptr, "test ear", PA_STREAM_RECORD, source.toUtf8().constData(),
                            "ear", &spec, nullptr, &attr, nullptr);
    if (simple_) thread_ = std::thread([this] { Listen(); });
  }
  ~MonitorEar() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (simple_) pa_simple_free(simple_);
  }
  bool Listening() const { return simple_ != nullptr; }
  int Heard() const { return heard_.load(); }
  // Pieces of 10 ms heard silent in a row.
  int QuietPieces() const { return quiet_.load(); }

 private:
  void Listen() {
    int16_t piece[480];
    while (!stop_) {
      if (pa_simple_read(simple_, piece, sizeof piece, nullptr) < 0) return;
      bool loud = false;
      for (int16_t sample : piece) loud = loud || std::abs(sample) >= 64;
      if (loud) {
        ++heard_;
        quiet_ = 0;
      } else {
        ++quiet_;
      }
    }
  }
  pa_simple* simple_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> heard_{0}, quiet_{0};
};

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

  // The player as the game uses it: on a server that is not PipeWire the sound
  // plays from the cache, not from a stream of the program's own, and the game is held for the
  // file's length (at most five seconds).
  void soundPlayerPlaysFromTheCache() {
    SoundPlayer player([] { return true; }, long_.path());
    const QString level =
        ServerSamples("test", SoundsOf(long_.path(), {"Level.wav"})).ServerName("Level.wav");
    QTRY_VERIFY_WITH_TIMEOUT((player.PlaySound("Level.wav"), PlayingNames().contains(level)),
                             10000);
    QCOMPARE(server_.Playing().size(), 1);
    QCOMPARE(player.PlaySoundWait("Win.wav"), kMaxSoundHoldMicros);
    QCOMPARE(player.PlaySoundWait("Lost.wav"), qint64(0));
    QTRY_VERIFY_WITH_TIMEOUT(!PlayingNames().contains(level), 10000);
    QCOMPARE(player.PlaySoundWait("Stop.wav"), qint64(100000));
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 0, 10000);
  }

  // The samples as the stream plays them: at the server's rate, in its format
  // and channels, the tone and its loudness kept, silence silent, a sound
  // longer than the game ever holds cut to that, a damaged one empty.
  void convertsToTheServersFormat_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("toRate");
    QTest::addColumn<int>("toChannels");
    QTest::addColumn<bool>("toFloat");
    QTest::newRow("16-bit mono 22050 to 48000 stereo float")
        << 16 << 1 << 22050 << 48000 << 2 << true;
    QTest::newRow("8-bit mono 8000 to 44100 stereo 16-bit")
        << 8 << 1 << 8000 << 44100 << 2 << false;
    QTest::newRow("24-bit stereo 48000 unchanged") << 24 << 2 << 48000 << 48000 << 2 << false;
    QTest::newRow("32-bit stereo 96000 to 48000 mono") << 32 << 2 << 96000 << 48000 << 1 << true;
  }
  void convertsToTheServersFormat() {
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, toRate);
    QFETCH(int, toChannels);
    QFETCH(bool, toFloat);
    // Half a second of a 440 Hz tone at half of full scale, then half a second of silence.
    const int frames = rate;
    const int bytes = bits / 8;
    ServerSamples::Sound sound{"tone.wav", bits, channels, rate, {}};
    for (int f = 0; f < frames; ++f) {
      const double v = f < rate / 2 ? 0.5 * std::sin(2 * M_PI * 440 * f / rate) : 0.0;
      for (int c = 0; c < channels; ++c) {
        if (bits == 8) {
          sound.samples.append(char(quint8(std::lround(128 + 127 * v))));
        } else {
          const auto x = qint64(std::llround(v * double((qint64(1) << (bits - 1)) - 1)));
          for (int b = 0; b < bytes; ++b) sound.samples.append(char((x >> (8 * b)) & 0xFF));
        }
      }
    }
    const auto format = toFloat ? EffectStream::Format::Float32 : EffectStream::Format::S16;
    const auto out = EffectStream::Convert(sound, toRate, toChannels, format);
    QCOMPARE(out.frames, qint64(toRate));
    QCOMPARE(out.bytes.size(), out.frames * toChannels * (toFloat ? 4 : 2));
    auto sample = [&](qint64 frame, int channel) {
      const qsizetype at = (frame * toChannels + channel) * (toFloat ? 4 : 2);
      if (toFloat) {
        float v;
        std::memcpy(&v, out.bytes.constData() + at, 4);
        return double(v);
      }
      qint16 v;
      std::memcpy(&v, out.bytes.constData() + at, 2);
      return v / 32767.0;
    };
    double peak = 0, peakQuiet = 0;
    for (qint64 f = 0; f < out.frames; ++f) {
      for (int c = 1; c < toChannels; ++c) QCOMPARE(sample(f, c), sample(f, 0));
      // Away from the edge between tone and silence, where the filter rings.
      if (f < toRate / 2 - toRate / 100) peak = std::max(peak, std::abs(sample(f, 0)));
      if (f > toRate / 2 + toRate / 100) peakQuiet = std::max(peakQuiet, std::abs(sample(f, 0)));
    }
    QVERIFY2(std::abs(peak - 0.5) < 0.02, qPrintable(QString::number(peak)));
    QVERIFY2(peakQuiet < 0.005, qPrintable(QString::number(peakQuiet)));
    // The tone's pitch is kept: zero crossings of 440 Hz in the first 0.4 s.
    int crossings = 0;
    for (qint64 f = 1; f < qint64(toRate) * 4 / 10; ++f)
      crossings += (sample(f - 1, 0) < 0) != (sample(f, 0) < 0);
    QVERIFY2(std::abs(crossings - 352) <= 2, qPrintable(QString::number(crossings)));
  }
  void convertsOnlyWhatPlays() {
    // Longer than the game ever holds for a sound: cut to that.
    ServerSamples::Sound longSound{"long.wav", 16, 1, 8000, QByteArray(8000 * 2 * 7, '\0')};
    QCOMPARE(EffectStream::Convert(longSound, 8000, 1, EffectStream::Format::S16).frames,
             kMaxSoundHoldMicros * 8000 / 1000000);
    for (const ServerSamples::Sound& broken :
         {ServerSamples::Sound{"no samples.wav", 16, 1, 8000, {}},
          ServerSamples::Sound{"12-bit.wav", 12, 1, 8000, QByteArray(100, '\1')},
          ServerSamples::Sound{"no rate.wav", 16, 1, 0, QByteArray(100, '\1')}})
      QCOMPARE(EffectStream::Convert(broken, 48000, 2, EffectStream::Format::S16).frames, 0);
  }

  // The stream as the game uses it: one for the program's life, paused when
  // nothing plays, running while a sound plays, and paused again after it; a
  // new sound cuts off the one still playing (the 30-s sound is cut, so the
  // stream pauses long before it would have ended).
  void oneStreamPausedWhenSilent() {
    EffectStream stream("test", SoundsOf(long_.path(), longFiles_), EffectStream::Servers::Any);
    QTRY_COMPARE_WITH_TIMEOUT(stream.Connection(), EffectStream::State::Ready, 10000);
    QVERIFY(stream.Has("Level.wav") && stream.Has("Stop.wav"));
    QTRY_VERIFY_WITH_TIMEOUT(PlayingNames().contains("Corked: yes"), 10000);
    QCOMPARE(server_.Playing().size(), 1);
    QVERIFY(stream.Paused());
    QVERIFY(stream.Play("Level.wav"));
    QVERIFY(!stream.Paused());
    QTRY_VERIFY_WITH_TIMEOUT(PlayingNames().contains("Corked: no"), 10000);
    QVERIFY(stream.Play("Win.wav"));
    QVERIFY(stream.Play("Stop.wav"));
    QCOMPARE(server_.Playing().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(stream.Paused(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PlayingNames().contains("Corked: yes"), 10000);
    QVERIFY(!stream.Play("Four.wav"));  // never read
  }

  // No sound is lost: every play is heard on the sink's monitor, whether the
  // stream was paused long since or has only just run dry; through the
  // effects' stream, and through the player (here: the server's cache).
  void everySoundIsHeard_data() {
    QTest::addColumn<bool>("stream");
    QTest::newRow("effects' stream") << true;
    QTest::newRow("sound player") << false;
  }
  void everySoundIsHeard() {
    QFETCH(bool, stream);
    MonitorEar ear("test.monitor");
    if (!ear.Listening()) QSKIP("the sink's monitor cannot be read");
    const QStringList files = {"Stop.wav", "Down.wav"};
    EffectStream effects("test", SoundsOf(dir_.path(), files), EffectStream::Servers::Any);
    SoundPlayer player([] { return true; }, dir_.path());
    auto play = [&](const QString& file) {
      if (stream) {
        effects.Play(file);
      } else {
        player.PlaySound(file);
      }
    };
    QTRY_VERIFY_WITH_TIMEOUT((play("Stop.wav"), ear.Heard() > 0), 10000);
    for (int round = 0; round < 30; ++round) {
      QTRY_VERIFY_WITH_TIMEOUT(ear.QuietPieces() > round % 5 * 3, 10000);
      const int before = ear.Heard();
      play(files[round % 2]);
      QTRY_VERIFY2_WITH_TIMEOUT(ear.Heard() > before,
                                qPrintable(QString("play %1 not heard").arg(round)), 10000);
    }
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
        player.PlaySound(files_[random.bounded(int(files_.size()))]);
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

  // The effects' stream against the library's thread: plays as fast as a game
  // can ask, while the stream runs dry and pauses, and streams destroyed at
  // any moment (connecting, converting, playing). The sanitizer soak runs on
  // for OSTAK_STRESS_SECONDS.
  void streamsComeAndGoWhilePlaying() {
    const qint64 soakMs = qint64(qEnvironmentVariableIntValue("OSTAK_STRESS_SECONDS")) * 1000;
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator random(20261213);
    std::unique_ptr<EffectStream> stream;
    int plays = 0, made = 0;
    for (int step = 0; step < 3000 || clock.elapsed() < soakMs; ++step) {
      const int roll = random.bounded(100);
      if (!stream || roll < 2) {
        stream = std::make_unique<EffectStream>("test", SoundsOf(dir_.path(), files_),
                                                EffectStream::Servers::Any);
        ++made;
      } else if (roll < 60) {
        plays += stream->Play(files_[random.bounded(int(files_.size()))]) ? 1 : 0;
      } else if (roll < 70) {
        stream->Paused();
      } else {
        QThread::usleep(random.bounded(3000));  // the sound runs dry meanwhile
      }
    }
    stream.reset();
    qInfo("%d plays, %d streams made", plays, made);
    QVERIFY(plays > 0 && made > 1);
    QTRY_COMPARE_WITH_TIMEOUT(server_.Playing().size(), 0, 10000);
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
    QTRY_VERIFY_WITH_TIMEOUT(player.PlaySoundWait("Win.wav") == 1500000, 5000);
  }
};

QTEST_GUILESS_MAIN(EffectServerTest)
#include "test_effect_server.moc"
