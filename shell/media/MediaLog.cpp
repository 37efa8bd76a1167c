/*
 * Defines the media logging category declared in MediaLog.h.
 */
#include "shell/media/MediaLog.h"

namespace ostak {
// Makes lcMedia() a function returning the one category object.
Q_LOGGING_CATEGORY(lcMedia, "ostak.media")
}
