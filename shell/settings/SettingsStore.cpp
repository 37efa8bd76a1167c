#include "SettingsStore.h"

#include <QFileInfo>
#include <QSettings>

#include "SettingText.h"

namespace ostak {
namespace {

const char* const kMusicGroup = "Music";
const char* const kMusicNames[kMusicSlots] = {"aquarell.mid", "arioso.mid",   "butrfly.mid",
                                              "corsair.mid",  "dance.mid",    "dialogue.mid",
                                              "january.mid",  "jstvalse.mid", "moroka.mid",
                                              "serenade.mid"};

QString Flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

SettingsStore::SettingsStore() : qs_(std::make_unique<QSettings>(kOrganisation, kApplication)) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : qs_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FileName() const { return qs_->fileName(); }

QString SettingsStore::ReadSettingString(SettingKey key, const QString& name) const {
  const QString path = key == SettingKey::Music ? QString(kMusicGroup) + '/' + name : name;
  const QVariant v = qs_->value(path);
  // Only text counts; a number or list stored by another program reads as empty.
  if (!v.isValid() || v.typeId() != QMetaType::QString) return {};
  QString text = v.toString();
  const qsizetype nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);
  return text;
}

void SettingsStore::Put(SettingKey key, const QString& name, const QString& text) {
  const QString path = key == SettingKey::Music ? QString(kMusicGroup) + '/' + name : name;
  const QVariant old = qs_->value(path);
  // A file deleted behind the store's back is written whole again.
  if (!old.isValid() || old.typeId() != QMetaType::QString || old.toString() != text ||
      !QFileInfo::exists(qs_->fileName())) {
    qs_->setValue(path, text);
    changed_ = true;
  }
  if (observer_) observer_(key, name, text);
}

void SettingsStore::Flush() {
  // Every write goes to disk whole and synced: a command that changes nothing
  // (the start-up's own commands above all) need not pay for it.
  if (!changed_ && QFileInfo::exists(qs_->fileName())) return;
  qs_->sync();
  changed_ = false;
}

void SettingsStore::WriteSettingString(SettingKey key, const QString& name, const QString& text) {
  Put(key, name, text);
  Flush();
}

bool SettingsStore::LoadSettings(SettingGlobals& s, GameGlobals& g) const {
  auto text = [this](const char* name) { return ReadSettingString(SettingKey::Main, name); };
  // Numbers convert like the original's 16- and 32-bit conversions: out of
  // range or not a number stops the load.
  auto int16 = [&](const char* name, int16_t& out) {
    const auto v = ParseNumber(text(name), INT16_MIN, INT16_MAX);
    if (v) out = static_cast<int16_t>(*v);
    return v.has_value();
  };

  if (!int16("Starting Level", g.StartLevel)) return false;
  s.FillLinesAtStart = text("Fill Lines").toStdString();
  s.SoundsOn = text("Play Sounds").toStdString();
  s.LanguageName = text("Language").toStdString();
  if (!int16("Skin", g.SkinNumber)) return false;
  s.RotateDirection = text("Rotate Figure").toStdString();
  const auto color = ParseNumber(text("BackgroundColor"), INT32_MIN, INT32_MAX);
  if (!color) return false;
  g.BoardBackColor = static_cast<uint32_t>(static_cast<int32_t>(*color));
  if (!int16("Quadrel Type", g.GameType)) return false;
  int16_t screenMode = 0;
  if (!int16("Screen Mode", screenMode)) return false;
  s.FullScreenMode = screenMode;
  s.HintOn = text("Hint").toStdString();
  s.DisLinesOn = text("DisLines").toStdString();
  if (!int16("Game Control", g.GamePadMode)) return false;
  return true;
}

void SettingsStore::SaveSettings(const SettingGlobals& s, const GameGlobals& g) {
  auto put = [this](const char* name, const QString& text) { Put(SettingKey::Main, name, text); };
  put("Starting Level", NumberText(g.StartLevel));
  put("Fill Lines", QString::fromStdString(s.FillLinesAtStart));
  put("Play Sounds", QString::fromStdString(s.SoundsOn));
  put("Play Music", QString::fromStdString(s.MusicOn));
  put("Language", QString::fromStdString(s.LanguageName));
  put("Skin", NumberText(g.SkinNumber));
  put("Rotate Figure", QString::fromStdString(s.RotateDirection));
  put("BackgroundColor", NumberText(static_cast<int32_t>(g.BoardBackColor)));
  put("Quadrel Type", NumberText(g.GameType));
  put("Screen Mode", NumberText(s.FullScreenMode));
  put("Hint", QString::fromStdString(s.HintOn));
  put("DisLines", QString::fromStdString(s.DisLinesOn));
  put("Game Control", NumberText(g.GamePadMode));
  Flush();
}

void SettingsStore::SaveInRegistry(SettingGlobals& s, GameGlobals& g, const QString& programFolder) {
  g.StartLevel = 0;
  s.FillLinesAtStart = "false";
  s.RotateDirection = "left";
  s.SoundsOn = "true";
  s.MusicOn = "true";
  s.LanguageName = "English";
  g.SkinNumber = 5;
  g.BoardBackColor = kDefaultBackColor;
  g.GameType = 1;
  s.FullScreenMode = 1;
  s.HintOn = "true";
  s.DisLinesOn = "true";
  g.GamePadMode = 0;

  auto put = [this](const char* name, const QString& text) { Put(SettingKey::Main, name, text); };
  put("Starting Level", NumberText(g.StartLevel));
  put("Fill Lines", Flag(false));
  put("Rotate Figure", "left");
  put("Play Sounds", Flag(true));
  put("Play Music", Flag(true));
  put("Language", "English");
  put("Skin", NumberText(g.SkinNumber));
  put("Run Registry", "no");
  put("Version of Game", kGameVersion);
  put("BackgroundColor", NumberText(g.BoardBackColor));
  put("Quadrel Type", NumberText(g.GameType));
  put("Screen Mode", NumberText(s.FullScreenMode));
  put("Hint", Flag(true));
  put("DisLines", Flag(true));
  put("Game Control", NumberText(g.GamePadMode));

  const QStringList files = DefaultMusicFiles(programFolder);
  for (int i = 0; i < kMusicSlots; ++i)
    Put(SettingKey::Music, QStringLiteral("MusicCustomFileName%1").arg(i), files[i]);
  // Check marks are plain digits, without the number format's blank.
  for (int i = 0; i < kMusicSlots; ++i) Put(SettingKey::Music, QStringLiteral("Music%1").arg(i), "1");
  Put(SettingKey::Music, "InitialDirMusic", DefaultMusicFolder(programFolder));
  Flush();
}

bool SettingsStore::NeedsDefaults() const {
  return ReadSettingString(SettingKey::Main, "Run Registry") != QLatin1String("no") ||
         ReadSettingString(SettingKey::Main, "Version of Game") != QLatin1String(kGameVersion);
}

QString SettingsStore::DefaultMusicFolder(const QString& programFolder) {
  return programFolder + QStringLiteral("/music/");
}

QStringList SettingsStore::DefaultMusicFiles(const QString& programFolder) {
  QStringList files;
  for (const char* name : kMusicNames) files << DefaultMusicFolder(programFolder) + name;
  return files;
}

}  // namespace ostak
