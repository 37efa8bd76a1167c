#pragma once
// A MIDI device that plays nothing and a tune to play on a real one, shared
// by the playlist, device and Music Box tests.
#include <QFile>
#include <QStringList>
#include <QTest>

#include "shell/media/MidiDevice.h"
#include "tools/genmusic/Smf.h"

namespace ostak::testing {

// Records what it was asked to open and ends a track when the test says so.
// An open fails for a path in `failing`, and, with `needFiles`, for a path
// that is no file.
class FakeMidiDevice : public MidiDevice {
 public:
  QStringList opened;
  QString openPath;
  QStringList failing;
  bool needFiles = false;

  bool Open(const QString& path, QString* error) override {
    Close();
    if (failing.contains(path) || (needFiles && !QFile::exists(path))) {
      *error =
          failing.contains(path) ? QStringLiteral("cannot open") : QStringLiteral("no such file");
      return false;
    }
    openPath = path;
    opened << path;
    return true;
  }
  bool Play(QString* error) override {
    if (openPath.isEmpty() && error) *error = QStringLiteral("nothing open");
    return !openPath.isEmpty();
  }
  void Close() override { openPath.clear(); }
  bool IsOpen() const { return !openPath.isEmpty(); }
  void EndTrack() { emit TrackEnded(); }
  // The synthesiser would not play what opened.
  void Refuse() {
    openPath.clear();
    emit TrackRefused(QStringLiteral("refused"));
  }
};

// Half a second at 120 beats per minute: one beat, one note.
inline void WriteShortMidi(const QString& path) {
  smf::Track t;
  t.Tempo(0, 120);
  t.Program(0, 0, 0);
  t.Note(0, 400, 0, 60, 90);
  const auto bytes = smf::FileBytes(0, 480, {t}, 480);
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

}  // namespace ostak::testing
