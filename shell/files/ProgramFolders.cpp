/*
 * Finds the program's data and module folders. Each candidate list starts at the program folder
 * (or the one given to LookBesideProgramIn), then the build-time relative path, then the
 * build-time absolute path, each cleaned and never repeated. The first candidate holding a probe
 * file wins. Both results are worked out once, on the first call, and kept, so an override set
 * after that first call changes nothing.
 */
#include "shell/files/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ostak {
namespace {

QString& ProgramFolderOverride() {
  static QString folder;
  return folder;
}

QString ProgramFolder() {
  const QString& set = ProgramFolderOverride();
  return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

QStringList Candidates(const QString& programFolder, const char* fromProgram, const char* fixed) {
  const QString beside = QDir::cleanPath(programFolder);
  QStringList list{beside};
  // The relative part is taken from the program folder: with a relative part of "../lib",
  // "/usr/bin" gives "/usr/lib".
  const QString relative = QDir::cleanPath(QDir(beside).filePath(QString::fromUtf8(fromProgram)));
  if (!list.contains(relative)) list << relative;
  const QString absolute = QDir::cleanPath(QString::fromUtf8(fixed));
  // An empty fixed path stays empty when cleaned and adds no candidate.
  if (!absolute.isEmpty() && !list.contains(absolute)) list << absolute;
  return list;
}

}  // namespace

QStringList DataFolderCandidates(const QString& programFolder) {
  return Candidates(programFolder, OSTAK_DATA_FROM_PROGRAM, OSTAK_DATA_DIR);
}

QStringList ModuleFolderCandidates(const QString& programFolder) {
  return Candidates(programFolder, OSTAK_MODULES_FROM_PROGRAM, OSTAK_MODULES_DIR);
}

QString FirstFolderHolding(const QStringList& candidates, const QStringList& probes) {
  for (const QString& folder : candidates)
    for (const QString& probe : probes)
      if (QFileInfo::exists(QDir(folder).filePath(probe))) return folder;
  // When no candidate holds a probe, value(0) gives the first candidate, or an empty text for an
  // empty list.
  return candidates.value(0);
}

void LookBesideProgramIn(const QString& programFolder) { ProgramFolderOverride() = programFolder; }

QString ProgramDataFolder() {
  static const QString folder =
      FirstFolderHolding(DataFolderCandidates(ProgramFolder()), {QStringLiteral("pics")});
  return folder;
}

QString ProgramModuleFolder() {
  static const QString folder =
      FirstFolderHolding(ModuleFolderCandidates(ProgramFolder()),
                         {QStringLiteral("libostakmedia.so"), QStringLiteral("libostakpad.so"),
                          QStringLiteral("libOVIconMenu.so")});
  return folder;
}

}  // namespace ostak
