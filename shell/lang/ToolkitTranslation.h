#pragma once
// Qt's own dialogs (the buttons of message boxes and of the name prompt, the
// file dialog) speak the interface language: the toolkit's translation for it
// is installed whenever the language changes.
#include <QString>

#include "shell/lang/Languages.h"

namespace ostak {

// The toolkit's code for the language ("de", "ru", ...); empty for English,
// which the toolkit speaks untranslated.
QString ToolkitLanguageCode(Language language);

// Replaces the toolkit translation installed before by the one for `language`,
// read from `folder` (Qt's own translations folder by default). English, or a
// language whose translation is not installed, leaves the toolkit in English.
// True when a translation is in use afterwards.
bool UseToolkitTranslation(Language language, const QString& folder = QString());

}  // namespace ostak
