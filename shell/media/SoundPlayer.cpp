#include "SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "MediaLog.h"
#include "ProgramFolders.h"
#include "SettingText.h"
#include "WavInfo.h"

namespace ostak {

SoundPlayer::SoundPlayer(SoundsOnGetter soundsOn, const QString& soundFolder, QObject* parent)
    : QObject(parent), soundsOn_(std::move(soundsOn)), folder_(soundFolder) {
  for (const auto& file : EffectFiles()) Load(file);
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

SoundPlayer::Effect& SoundPlayer::Load(const QString& file) {
  auto it = effects_.find(file);
  if (it != effects_.end()) return *it;
  Effect effect;
  const QString path = QDir(folder_).filePath(file);
  // Only files whose header reads as wave that the audio layer plays go to it:
  // a damaged file stays silent instead of reaching a decoder, and holds nothing.
  const WavInfo info = ReadWavInfo(QFile::encodeName(path).toStdString());
  if (info.ok && info.DurationMicros() > 0) {
    effect.durationUs = info.DurationMicros();
    effect.sound = new QSoundEffect(this);
    effect.sound->setSource(QUrl::fromLocalFile(path));
  } else {
    qCDebug(lcMedia).noquote() << "sound" << path << "cannot be played:"
                               << (info.ok ? "no samples" : info.error.c_str());
  }
  return *effects_.insert(file, effect);
}

bool SoundPlayer::Start(const QString& file, Effect** out) {
  if (!soundsOn_ || !FlagFromText(soundsOn_())) return false;
  Effect& effect = Load(file);
  *out = &effect;
  if (current_ && current_ != effect.sound) current_->stop();
  current_ = effect.sound;
  if (!effect.sound || effect.sound->status() == QSoundEffect::Error) return false;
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
