#pragma once
// The nine interface languages: their names as the settings store holds them,
// their files in the "languages" folder and their items in the Languages menu,
// and the name each one gives an anonymous player in the best-ten tables.
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace ostak {

// In the order of the Languages menu.
enum class Language {
  English,
  Russian,
  Swedish,
  Hungarian,
  Slovene,
  German,
  Spanish,
  French,
  Italian
};
inline constexpr int kLanguageCount = 9;

const std::array<Language, kLanguageCount>& AllLanguages();

// "English", "Russian", ... as stored under "Language" in the settings.
QString LanguageName(Language language);
// Exact match with one of the nine names; anything else is no language, and
// the designed captions stay.
std::optional<Language> LanguageFromName(QStringView name);

// The character set that the language's own file names in its line 52
// (204 Cyrillic for Russian, 238 Central European for Hungarian and Slovene,
// 0 Western for the others): what older files of that language were written in.
int UsualCharsetOf(Language language);

// "english.lng", ...
QString LanguageFileName(Language language);
// languagesDir + "/" + the language's file name.
QString LanguageFilePath(const QString& languagesDir, Language language);
// The "languages" folder beside the program file.
QString LanguagesFolderBesideProgram();

// The menu item that chooses the language ("mnuEnglish") and the language line
// that holds its caption (18 for English, 50 for Swedish, ...).
const char* LanguageMenuObjectName(Language language);
int LanguageMenuLine(Language language);

// Line 41 of the language's own file: "Anonymous", "Неизвестный", "Namnlös",
// "Névtelen", ... written with the language's proper letters.
QString AnonymousNameOf(Language language);

// True when name is the anonymous name of the language. Exact comparison; for
// Swedish and Hungarian the spellings with Cyrillic tse and short i, which a
// score file written in a Latin code page shows when read as Cyrillic, count too.
bool IsAnonymousNameOf(Language language, QStringView name);

// True when name is the anonymous name of one of the nine languages other than
// languageName (a languageName that is none of the nine excludes none): such a
// name is translated when the best-ten table is saved.
bool IsForeignAnonymousName(QStringView name, QStringView languageName);

// The name as the best-ten table keeps it under the current language: another
// language's anonymous name becomes anonymousText (language line 41). An empty
// anonymousText (no language loaded) leaves every name as it is.
QString TranslateAnonymousName(const QString& name, QStringView languageName,
                               const QString& anonymousText);

}  // namespace ostak
