// The settings reader on any file: the store reads it the way the program
// does (a damaged file is copied aside, a damaged value takes its default),
// and every value the load hands on is one the game can use.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "shell/settings/SettingsStore.h"
#include "shell/settings/SettingsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("store.ini"));
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
    QFile::remove(dir.filePath(name));
  {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) std::abort();
    out.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  ostak::SettingsStore store(file);
  ostak::StoredSettings s;
  const auto result = store.LoadSettings(s);
  for (const ostak::Setting id : ostak::AllSettings()) {
    const ostak::CheckedSetting checked =
        ostak::CheckSetting(id, ostak::SettingText(id, s));  // what the load kept is good
    if (checked.damaged) std::abort();
  }
  // The whole file was damaged: its copy is there, byte for byte.
  if (store.Problem().kind == ostak::SettingsStore::FileProblem::Damaged) {
    QFile copy(store.Problem().copy);
    if (!copy.open(QIODevice::ReadOnly) ||
        copy.readAll() != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
      std::abort();
  }
  (void)result;
  return 0;
}
