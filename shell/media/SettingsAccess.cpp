#include "SettingsAccess.h"

#include <QSettings>

namespace ostak {

namespace {
QString Key(const QString& group, const QString& name) {
  return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}
}  // namespace

QString QSettingsAccess::ReadSettingString(const QString& group, const QString& name) const {
  const QSettings settings(QStringLiteral("Orvane Group"), QStringLiteral("Orvane Stakkal Pro"));
  const QVariant value = settings.value(Key(group, name));
  // Only text counts; a number or list stored by something else reads as empty.
  if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) return value.toString();
  return QString();
}

void QSettingsAccess::WriteSettingString(const QString& group, const QString& name, const QString& value) {
  QSettings settings(QStringLiteral("Orvane Group"), QStringLiteral("Orvane Stakkal Pro"));
  settings.setValue(Key(group, name), value);
}

}  // namespace ostak
