#pragma once
// The stored settings as the player knows them: the words of the menu item or
// of the Controls dialog that changes each, in the interface language, for
// messages about the settings file.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/lang/Languages.h"
#include "shell/settings/SettingsTable.h"

namespace ostak {

// A language line as the menus show it (empty when the language has none).
using LangLineText = std::function<QString(int line)>;

// "Figures of Blocks", "Controls: Move left", "Controls: Game pad, Drop".
QString SettingWords(Setting id, const LangLineText& line, std::optional<Language> language);

// The values a load repaired, named by the file (`damaged`, `missing` a part
// of it), as one list for the player: "Figures of Blocks (missing), Sound".
QString RepairedSettingsText(const QStringList& damaged, const QStringList& missing,
                             const LangLineText& line, std::optional<Language> language);

}  // namespace ostak
