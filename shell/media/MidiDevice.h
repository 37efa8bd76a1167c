#pragma once
// A MIDI sequencer device: one file open at a time, played from its start, with
// a notification when it has played to its end.
#include <QObject>
#include <QString>

namespace ostak {

class MidiDevice : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Opens a MIDI file (closing any open one); false with a reason when it cannot.
  virtual bool Open(const QString& path, QString* error) = 0;
  // Plays the open file from its start.
  virtual bool Play(QString* error) = 0;
  // Stops and closes; harmless when nothing is open.
  virtual void Close() = 0;

 signals:
  // The open file has played to its end. Always arrives from the event loop of
  // the device's thread, never from inside Open, Play or Close.
  void TrackEnded();
  // The file opened and started, but the synthesiser would not play it: no end
  // will come. Arrives as TrackEnded does.
  void TrackRefused(const QString& why);
};

}  // namespace ostak
