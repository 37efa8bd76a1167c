#pragma once
// The program's messages: the toolkit's and our own diagnostics (logging
// categories "ostak.*": a device module that does not load and why, a missing
// soundfont, a tune that cannot be opened, no audio output, a damaged sound)
// pass through one handler, silent by default. Verbose (--verbose on the
// command line, or OSTAKPRO_VERBOSE=1 in the environment) shows them all on
// standard error.
#include <QLoggingCategory>

namespace ostak {

Q_DECLARE_LOGGING_CATEGORY(lcStart)

// True when the command line has --verbose or OSTAKPRO_VERBOSE is set to
// anything but "" or "0".
bool VerboseRequested(int argc, char** argv);

// Installs the handler; call before the application object is made, so that
// the toolkit's own start-up messages pass through it too.
void InstallLogging(bool verbose);

}  // namespace ostak
