#pragma once
// Effect sounds ("Stop.wav", "Level.wav", ...) from the sound folder beside the
// program. Playback is asynchronous; a new effect cuts off the one still playing.
// They play through the program's own stream on a server that runs on PipeWire
// (EffectStream), from the sound server's sample cache on others; where no
// server answers, or one refuses a sound, through the toolkit's sound effect,
// made at its first play.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "shell/media/ServerSamples.h"
#include "shell/media/WavInfo.h"

class QSoundEffect;

namespace ostak {

class EffectStream;

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  // Returns the "Play Sounds" setting; effects play only while it is on.
  using SoundsOnGetter = std::function<bool()>;

  explicit SoundPlayer(SoundsOnGetter soundsOn, const QString& soundFolder = DefaultFolder(),
                       QObject* parent = nullptr);
  ~SoundPlayer() override;

  // "<program folder>/sound"
  static QString DefaultFolder();
  // The nine effects, loaded when the player is made.
  static const QStringList& EffectFiles();

  void PlaySound(const QString& file);
  // Starts the effect like PlaySound and returns how long the caller must hold
  // the game for it to finish, in microseconds; 0 when nothing plays, and
  // never more than kMaxSoundHoldMicros (5 s).
  qint64 PlaySoundWait(const QString& file);

  // Playing time from the file's header; 0 for a missing or unusable file.
  qint64 DurationMicros(const QString& file);

 private:
  struct Effect {
    bool playable = false;  // false: the file is missing or damaged
    qint64 durationUs = 0;
    WavInfo info;                   // the header as read once, for the server's upload
    QSoundEffect* sound = nullptr;  // the toolkit's, when the server cannot play it
  };
  // The effect of a file, read at its first use; `read` gets the file's bytes then.
  Effect& Load(const QString& file, WaveFile* read = nullptr);
  // Plays through the toolkit; false when it cannot.
  bool StartWithToolkit(const QString& file, Effect& effect);
  // Starts the effect; false when the setting is off or the file cannot play.
  bool Start(const QString& file, Effect** effect);

  SoundsOnGetter soundsOn_;
  QString folder_;
  QHash<QString, Effect> effects_;
  QSoundEffect* current_ = nullptr;  // the toolkit's sound playing last
  // One of them: the effects' stream where it suits the server, else its cache.
  std::unique_ptr<EffectStream> stream_;
  std::unique_ptr<ServerSamples> server_;
  std::vector<ServerSamples::Sound> sounds_;  // for the cache, until it is made
};

}  // namespace ostak
