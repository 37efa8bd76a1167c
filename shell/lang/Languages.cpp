/*
 * Lookups over kLanguageTable, the one table of per-language facts. Stored names are matched to
 * rows exactly. A name that is no language falls back to the first row where a value is needed.
 * The anonymous-name helpers let a best-ten table written under one language show the current
 * language's word.
 */
#include "shell/lang/Languages.h"

#include <QDir>

namespace ostak {

const std::array<Language, kLanguageCount>& AllLanguages() {
  // The lambda runs once and copies the ids in row order. LanguageRowsComplete makes row i hold
  // enumerator i, so this is also enumerator order.
  static const std::array<Language, kLanguageCount> all = [] {
    std::array<Language, kLanguageCount> ids{};
    for (int i = 0; i < kLanguageCount; ++i) ids[size_t(i)] = kLanguageTable[i].id;
    return ids;
  }();
  return all;
}

QString LanguageName(Language language) { return QString::fromLatin1(RowOf(language).name); }

std::optional<Language> LanguageFromName(QStringView name) {
  for (const LanguageRow& row : kLanguageTable) {
    // Exact, case-sensitive comparison: "english" or " English" is no language.
    if (name == QLatin1StringView(row.name)) return row.id;
  }
  return std::nullopt;
}

int UsualCharsetOf(Language language) { return RowOf(language).charset; }

QString LanguageFileName(Language language) { return QString::fromLatin1(RowOf(language).file); }

QString LanguageFilePath(const QString& languagesDir, Language language) {
  return QDir(languagesDir).filePath(LanguageFileName(language));
}

const char* LanguageMenuObjectName(Language language) { return RowOf(language).menuItem; }

int LanguageMenuLine(Language language) { return RowOf(language).menuLine; }

QString HelpFileNameFor(QStringView languageName) {
  const std::optional<Language> language = LanguageFromName(languageName);
  // A name that is no language gets the first row's help file, and so does an empty name.
  return QString::fromLatin1(language ? RowOf(*language).helpFile : kLanguageTable[0].helpFile);
}

QString AnonymousNameOf(Language language) { return QString::fromUtf8(RowOf(language).anonymous); }

QString AnonymousName(QStringView languageName, const QString& langText41) {
  if (!langText41.isEmpty()) return langText41;
  const std::optional<Language> language = LanguageFromName(languageName);
  return AnonymousNameOf(language ? *language : kLanguageTable[0].id);
}

bool IsAnonymousNameOf(Language language, QStringView name) {
  const LanguageRow& row = RowOf(language);
  if (name == QString::fromUtf8(row.anonymous)) return true;
  // Rows with no legacy spelling (null) match only their proper spelling.
  return row.anonymousLegacy && name == QString::fromUtf8(row.anonymousLegacy);
}

bool IsForeignAnonymousName(QStringView name, QStringView languageName) {
  const std::optional<Language> current = LanguageFromName(languageName);
  for (Language language : AllLanguages()) {
    // The current language is skipped, so its own anonymous name never counts as foreign. When
    // languageName is no language, current is empty and every language is checked.
    if (current && language == *current) continue;
    if (IsAnonymousNameOf(language, name)) return true;
  }
  return false;
}

QString TranslateAnonymousName(const QString& name, QStringView languageName,
                               const QString& anonymousText) {
  if (anonymousText.isEmpty() || !IsForeignAnonymousName(name, languageName)) return name;
  return anonymousText;
}

}  // namespace ostak
