#pragma once
// The interface languages, one row each: the name the settings store holds,
// the file in the "languages" folder, the toolkit's catalogue, the item in the
// Languages menu and the language line of its caption, the name each gives an
// anonymous player in the best-ten tables, the code page of its older files
// and its help file. Everything that differs by language reads this table, so
// a new language is a row (an enumerator if code names it), its language and
// help files and its column of the program's own texts (OwnTexts.cpp).
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace ostak {

// The rows' order: the order of the Languages menu.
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

struct LanguageRow {
  Language id;
  const char* name;         // "English", ... as stored under "Language" in the settings
  const char* file;         // "english.lng", ...
  const char* toolkitCode;  // the toolkit's own catalogue ("ru"); "" for its built-in English
  const char* menuItem;     // "mnuEnglish"
  int menuLine;             // the language line that holds the item's caption
  const char* menuCaption;  // the item's caption before any language is applied
  const char* anonymous;    // line 41 of its own file, UTF-8 with the proper letters
  // The same word as a Latin code page's file reads when taken for Cyrillic,
  // so best-ten tables written that way are recognised too; nullptr if none.
  const char* anonymousLegacy;
  int charset;           // the character set that its file names in line 52
  const char* helpFile;  // in the "help" folder
};

// clang-format off
inline constexpr LanguageRow kLanguageTable[] = {
    // id                 name         file             toolkit menu item       line caption        anonymous      legacy      charset help
    {Language::English,   "English",   "english.lng",   "",     "mnuEnglish",   18, "&English",   "Anonymous",   nullptr,    0,   "ostakkale.hlp"},
    {Language::Russian,   "Russian",   "russian.lng",   "ru",   "mnuRussian",   19, "&Russian",   "Неизвестный", nullptr,    204, "ostakkalr.hlp"},
    {Language::Swedish,   "Swedish",   "swedish.lng",   "sv",   "mnuSwedish",   50, "&Svenska",   "Namnlös",     "Namnlцs",  0,   "ostakkale.hlp"},
    {Language::Hungarian, "Hungarian", "hungarian.lng", "hu",   "mnuHungarian", 51, "&Hungarian", "Névtelen",    "Nйvtelen", 238, "ostakkale.hlp"},
    {Language::Slovene,   "Slovene",   "slovene.lng",   "sl",   "mnuSlovene",   53, "Slo&vene",   "Anonim",      nullptr,    238, "ostakkale.hlp"},
    {Language::German,    "German",    "german.lng",    "de",   "mnuGerman",    55, "&German",    "Anonym",      nullptr,    0,   "ostakkale.hlp"},
    {Language::Spanish,   "Spanish",   "spanish.lng",   "es",   "mnuSpanish",   62, "S&panish",   "Desconocido", nullptr,    0,   "ostakkale.hlp"},
    {Language::French,    "French",    "french.lng",    "fr",   "mnuFrench",    63, "&French",    "Anonyme",     nullptr,    0,   "ostakkale.hlp"},
    {Language::Italian,   "Italian",   "italian.lng",   "it",   "mnuItalian",   70, "&Italian",   "Anonimo",     nullptr,    0,   "ostakkale.hlp"},
};
// clang-format on
inline constexpr int kLanguageCount = static_cast<int>(std::size(kLanguageTable));

// What every row must hold; a table that fails stops the build (below) or,
// for a table made in a test, the test. Row i is the language numbered i;
// every text is there (the toolkit code may be empty, the legacy spelling
// absent); names, files, menu items and menu lines are each used once.
constexpr bool LanguageRowsComplete(std::span<const LanguageRow> rows) {
  auto present = [](const char* text) { return text && *text; };
  auto same = [](const char* a, const char* b) { return std::string_view(a) == b; };
  if (rows.empty()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LanguageRow& row = rows[i];
    if (static_cast<std::size_t>(row.id) != i || !row.toolkitCode || row.menuLine < 1 ||
        row.charset < 0)
      return false;
    for (const char* text :
         {row.name, row.file, row.menuItem, row.menuCaption, row.anonymous, row.helpFile})
      if (!present(text)) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (same(row.name, rows[j].name) || same(row.file, rows[j].file) ||
          same(row.menuItem, rows[j].menuItem) || row.menuLine == rows[j].menuLine)
        return false;
  }
  return true;
}
static_assert(LanguageRowsComplete(kLanguageTable), "every language needs a complete row");

constexpr const LanguageRow& RowOf(Language language) {
  return kLanguageTable[static_cast<int>(language)];
}

const std::array<Language, kLanguageCount>& AllLanguages();

// "English", "Russian", ... as stored under "Language" in the settings.
QString LanguageName(Language language);
// Exact match with one of the names; anything else is no language, and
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

// The menu item that chooses the language ("mnuEnglish") and the language line
// that holds its caption (18 for English, 50 for Swedish, ...).
const char* LanguageMenuObjectName(Language language);
int LanguageMenuLine(Language language);

// The help file of a language by its stored name ("ostakkalr.hlp" for
// "Russian"); a name that is no language gets the first row's.
QString HelpFileNameFor(QStringView languageName);

// Line 41 of the language's own file: "Anonymous", "Неизвестный", "Namnlös",
// "Névtelen", ... written with the language's proper letters.
QString AnonymousNameOf(Language language);

// The name an anonymous player gets now: language line 41 (langText41), or
// the language's own anonymous name when that line is empty, or the first
// row's when languageName is no language.
QString AnonymousName(QStringView languageName, const QString& langText41);

// True when name is the anonymous name of the language. Exact comparison; the
// legacy spelling of the row counts too.
bool IsAnonymousNameOf(Language language, QStringView name);

// True when name is the anonymous name of one of the languages other than
// languageName (a languageName that is no language excludes none): such a
// name is translated when the best-ten table is saved.
bool IsForeignAnonymousName(QStringView name, QStringView languageName);

// The name as the best-ten table keeps it under the current language: another
// language's anonymous name becomes anonymousText (language line 41). An empty
// anonymousText (no language loaded) leaves every name as it is.
QString TranslateAnonymousName(const QString& name, QStringView languageName,
                               const QString& anonymousText);

}  // namespace ostak
