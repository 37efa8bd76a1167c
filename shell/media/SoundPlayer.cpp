#include "shell/media/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "shell/files/ProgramFolders.h"
#include "shell/media/EffectStream.h"
#include "shell/media/MediaLog.h"
#include "shell/media/ServerSamples.h"
#include "shell/media/WavInfo.h"
#include "shell/settings/SettingText.h"

namespace ostak {
namespace {

// The toolkit's sound effects live as long as the program, one per file:
// deleting one waits for the toolkit's loader thread, whose end comes through
// this thread's event queue, so a delete soon after a load could hang.
QSoundEffect* ToolkitEffect(const QString& path) {
  static QHash<QString, QSoundEffect*> effects;
  auto it = effects.find(path);
  if (it == effects.end()) {
    auto* sound = new QSoundEffect;
    sound->setSource(QUrl::fromLocalFile(path));
    it = effects.insert(path, sound);
  }
  return *it;
}

}  // namespace

SoundPlayer::SoundPlayer(SoundsOnGetter soundsOn, const QString& soundFolder, QObject* parent)
    : QObject(parent), soundsOn_(std::move(soundsOn)), folder_(soundFolder) {
  std::vector<ServerSamples::Sound> sounds;
  for (const auto& file : EffectFiles()) {
    WaveFile wave;
    if (Load(file, &wave).playable) sounds.push_back(ServerSamples::FromWave(file, wave));
  }
  // The stream first: a server it does not suit gets the sounds in its cache.
  sounds_ = sounds;
  stream_ = std::make_unique<EffectStream>(QCoreApplication::applicationName(), std::move(sounds));
}

SoundPlayer::~SoundPlayer() {
  if (current_) current_->stop();
}

QString SoundPlayer::DefaultFolder() {
  return QDir(ProgramDataFolder()).filePath(QStringLiteral("sound"));
}

const QStringList& SoundPlayer::EffectFiles() {
  static const QStringList files = {"One.wav",  "Two.wav",  "Three.wav", "Four.wav", "Level.wav",
                                    "Down.wav", "Stop.wav", "Win.wav",   "Lost.wav"};
  return files;
}

SoundPlayer::Effect& SoundPlayer::Load(const QString& file, WaveFile* read) {
  auto it = effects_.find(file);
  if (it != effects_.end()) return *it;
  Effect effect;
  const QString path = QDir(folder_).filePath(file);
  // Only files whose header reads as wave that the audio layer plays go to it:
  // a damaged file stays silent instead of reaching a decoder, and holds nothing.
  // A named pipe or a device in its place is never waited on nor read.
  WaveFile wave = ReadWaveFile(QFile::encodeName(path).toStdString());
  effect.info = wave.info;
  if (read) *read = std::move(wave);
  const WavInfo& info = effect.info;
  if (info.ok && info.DurationMicros() > 0) {
    effect.playable = true;
    effect.durationUs = info.DurationMicros();
  } else {
    qCDebug(lcMedia).noquote() << "sound" << path << "cannot be played:"
                               << (info.ok ? "no samples" : info.error.c_str());
  }
  return *effects_.insert(file, effect);
}

bool SoundPlayer::Start(const QString& file, Effect** out) {
  if (!soundsOn_ || !soundsOn_()) return false;
  Effect& effect = Load(file);
  *out = &effect;
  if (!effect.playable) {
    if (current_) current_->stop();
    current_ = nullptr;
    return false;
  }
  // While the server connects or takes the sounds (the first moments), a sound
  // is silent but holds the game as long as it would play.
  if (stream_) {
    switch (stream_->Connection()) {
      case EffectStream::State::Connecting: return true;
      case EffectStream::State::Failed: return StartWithToolkit(file, effect);
      case EffectStream::State::Unsuited:
        stream_.reset();
        server_ = std::make_unique<ServerSamples>(QCoreApplication::applicationName(),
                                                  std::move(sounds_));
        return true;
      case EffectStream::State::Ready: sounds_.clear(); break;
    }
    if (!stream_->Has(file)) return StartWithToolkit(file, effect);
    if (current_) current_->stop();
    current_ = nullptr;
    stream_->Play(file);
    return true;
  }
  switch (server_->Connection()) {
    case ServerSamples::State::Connecting: return true;
    case ServerSamples::State::Failed: return StartWithToolkit(file, effect);
    case ServerSamples::State::Ready: break;
  }
  switch (server_->Upload(file)) {
    case ServerSamples::UploadState::Pending: return true;
    case ServerSamples::UploadState::Refused: return StartWithToolkit(file, effect);
    case ServerSamples::UploadState::Done: break;
  }
  if (current_) current_->stop();
  current_ = nullptr;
  server_->Play(file, effect.durationUs);
  return true;
}

bool SoundPlayer::StartWithToolkit(const QString& file, Effect& effect) {
  if (!effect.sound) effect.sound = ToolkitEffect(QDir(folder_).filePath(file));
  if (current_ && current_ != effect.sound) current_->stop();
  current_ = effect.sound;
  if (effect.sound->status() == QSoundEffect::Error) return false;
  effect.sound->stop();  // the same effect again starts over
  effect.sound->play();
  return true;
}

void SoundPlayer::PlaySound(const QString& file) {
  Effect* effect = nullptr;
  Start(file, &effect);
}

qint64 SoundPlayer::PlaySoundWait(const QString& file) {
  Effect* effect = nullptr;
  // Timed from the file: without an audio device QSoundEffect never reports the end.
  return Start(file, &effect) ? BoundedHold(effect->durationUs) : 0;
}

qint64 SoundPlayer::DurationMicros(const QString& file) { return Load(file).durationUs; }

}  // namespace ostak
