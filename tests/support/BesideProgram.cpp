// Linked into test programs that need the program's data and modules: they
// are found in the program's build folder, as the program finds them beside
// itself.
#include <QCoreApplication>

#include "shell/files/ProgramFolders.h"

namespace {
void LookInTheProgramFolder() { ostak::LookBesideProgramIn(QStringLiteral(OSTAK_PROGRAM_FOLDER)); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(LookInTheProgramFolder)
