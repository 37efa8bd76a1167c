#pragma once
// Where the program's own files lie. A build folder, or a copy unpacked into
// one folder, keeps its data and modules beside the program; an installed copy
// keeps them where the system keeps such files (<prefix>/share/ostakpro and a
// private library folder), found relative to the program first so that the
// installed tree can be moved as a whole.
#include <QString>
#include <QStringList>

namespace ostak {

// The folder holding pics/, sound/, music/, languages/ and help/.
QString ProgramDataFolder();
// The folder holding the icon menu and the device modules.
QString ProgramModuleFolder();

// Where the two above start looking instead of the running program's own
// folder: for test programs, which live apart from the program. Call it before
// anything asks for a folder.
void LookBesideProgramIn(const QString& programFolder);

// The places looked at, best first, for a program in programFolder.
QStringList DataFolderCandidates(const QString& programFolder);
QStringList ModuleFolderCandidates(const QString& programFolder);

// The first candidate that holds any of `probes`; the first candidate when
// none does, so that a missing file is reported where it was looked for first.
QString FirstFolderHolding(const QStringList& candidates, const QStringList& probes);

}  // namespace ostak
