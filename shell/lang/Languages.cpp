#include "shell/lang/Languages.h"

#include <QDir>

#include "shell/files/ProgramFolders.h"

namespace ostak {

namespace {

struct LanguageInfo {
  Language Id;
  const char* Name;
  const char* File;
  const char* MenuObject;
  int MenuLine;
  const char* Anonymous;        // UTF-8, proper letters
  const char* AnonymousLegacy;  // the same word as a Latin code page reads in Cyrillic
  int Charset;                  // the character set its file names in line 52
};

// Languages menu order.
constexpr LanguageInfo kLanguages[kLanguageCount] = {
    {Language::English, "English", "english.lng", "mnuEnglish", 18, "Anonymous", nullptr, 0},
    {Language::Russian, "Russian", "russian.lng", "mnuRussian", 19, "Неизвестный", nullptr, 204},
    {Language::Swedish, "Swedish", "swedish.lng", "mnuSwedish", 50, "Namnlös", "Namnlцs", 0},
    {Language::Hungarian, "Hungarian", "hungarian.lng", "mnuHungarian", 51, "Névtelen", "Nйvtelen",
     238},
    {Language::Slovene, "Slovene", "slovene.lng", "mnuSlovene", 53, "Anonim", nullptr, 238},
    {Language::German, "German", "german.lng", "mnuGerman", 55, "Anonym", nullptr, 0},
    {Language::Spanish, "Spanish", "spanish.lng", "mnuSpanish", 62, "Desconocido", nullptr, 0},
    {Language::French, "French", "french.lng", "mnuFrench", 63, "Anonyme", nullptr, 0},
    {Language::Italian, "Italian", "italian.lng", "mnuItalian", 70, "Anonimo", nullptr, 0},
};

const LanguageInfo& Info(Language language) { return kLanguages[static_cast<int>(language)]; }

}  // namespace

const std::array<Language, kLanguageCount>& AllLanguages() {
  static const std::array<Language, kLanguageCount> all = {
      Language::English,   Language::Russian, Language::Swedish,
      Language::Hungarian, Language::Slovene, Language::German,
      Language::Spanish,   Language::French,  Language::Italian};
  return all;
}

QString LanguageName(Language language) { return QString::fromLatin1(Info(language).Name); }

std::optional<Language> LanguageFromName(QStringView name) {
  for (const LanguageInfo& info : kLanguages) {
    if (name == QLatin1StringView(info.Name)) return info.Id;
  }
  return std::nullopt;
}

int UsualCharsetOf(Language language) { return Info(language).Charset; }

QString LanguageFileName(Language language) { return QString::fromLatin1(Info(language).File); }

QString LanguageFilePath(const QString& languagesDir, Language language) {
  return QDir(languagesDir).filePath(LanguageFileName(language));
}

QString LanguagesFolderBesideProgram() {
  return QDir(ProgramDataFolder()).filePath(QStringLiteral("languages"));
}

const char* LanguageMenuObjectName(Language language) { return Info(language).MenuObject; }

int LanguageMenuLine(Language language) { return Info(language).MenuLine; }

QString AnonymousNameOf(Language language) { return QString::fromUtf8(Info(language).Anonymous); }

bool IsAnonymousNameOf(Language language, QStringView name) {
  const LanguageInfo& info = Info(language);
  if (name == QString::fromUtf8(info.Anonymous)) return true;
  return info.AnonymousLegacy && name == QString::fromUtf8(info.AnonymousLegacy);
}

bool IsForeignAnonymousName(QStringView name, QStringView languageName) {
  const std::optional<Language> current = LanguageFromName(languageName);
  for (Language language : AllLanguages()) {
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
