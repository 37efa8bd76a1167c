#pragma once
// Text values of the settings store: the main key (group "") and the music key
// (group "Music"). The music module and the Music Box read and write through it.
#include <QString>

namespace ostak {

class SettingsAccess {
 public:
  static inline const QString kMainKey = QString();
  static inline const QString kMusicKey = QStringLiteral("Music");

  virtual ~SettingsAccess() = default;
  // Empty when the value is missing or not text.
  virtual QString ReadSettingString(const QString& group, const QString& name) const = 0;
  virtual void WriteSettingString(const QString& group, const QString& name, const QString& value) = 0;
};

// The user's store: QSettings of "Orvane Group" / "Orvane Stakkal Pro".
class QSettingsAccess : public SettingsAccess {
 public:
  QString ReadSettingString(const QString& group, const QString& name) const override;
  void WriteSettingString(const QString& group, const QString& name, const QString& value) override;
};

}  // namespace ostak
