#pragma once
// The media's diagnostics: a tune that cannot be opened, a missing soundfont,
// no audio output, a damaged sound. Silent unless the program runs verbose.
#include <QLoggingCategory>

namespace ostak {
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
}
