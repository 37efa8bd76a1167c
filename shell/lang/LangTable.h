#pragma once
// The language table: the 70 texts of the current interface language and the
// font character set its file names in line 52. Files are UTF-8, or a Windows
// single-byte code page chosen by that character set (as older files were).
#include "core/LangLines.h"
#include "shell/files/ReadLimited.h"
#include "shell/lang/Languages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace ostak {

inline constexpr int kLangLineCount = 70;
// Lines a file may have after its 70: captions of options added since. A file
// without one (an older or a player's own) leaves that caption in English.
inline constexpr int kLangWindowSizeLine = 71;
inline constexpr int kLangKnownLines = 71;

enum class LangLoadStatus {
  Ok,
  FileMissing,  // missing or unreadable: nothing changed
  TooShort,     // fewer than 70 lines: nothing changed
  TooLarge,     // far larger than any language file: not read, nothing changed
  BadCharset,   // line 52 is no number: the texts were taken, LangCharset kept
};

// A language file is 70 short lines; one past this size is not read at all.
inline constexpr qint64 kMaxLanguageFileBytes = qint64(MaxBytesOf(FileKind::Language));

struct LangLoadResult {
  LangLoadStatus Status = LangLoadStatus::Ok;
  QString Encoding;  // how the file was read: "UTF-8", "CP1251", ...
  QString Message;   // for the user when Status is not Ok (English)
  QString Path;      // the file, when it was read from one
  QString Reason;    // the system's words, for a file that cannot be read
  qsizetype LineCount = 0;
  bool Ok() const { return Status == LangLoadStatus::Ok; }
  // The message in the given interface language (English for none).
  QString MessageIn(std::optional<Language> language) const;
};

// A language file taken apart: its lines (line ends removed, nothing trimmed)
// and the encoding they were decoded from.
struct LangFileText {
  QStringList Lines;
  QString Encoding;
  std::optional<int> Charset;  // line 52 as a number, when it is one
};
LangFileText DecodeLanguageFile(QByteArrayView bytes);

// Line 52: a decimal number with blanks around it allowed, within 16 bits.
std::optional<int> ParseCharsetLine(QStringView line);

// The Windows code page of a font character set number (0 -> "CP1252",
// 204 -> "CP1251", 238 -> "CP1250", 161 -> "CP1253", ...). Numbers that name no
// code page (1 default, 2 symbol, unknown ones) give "CP1252".
const char* CodePageForCharset(int charset);

// Bytes in a code page through iconv; a byte sequence the code page lacks
// becomes U+FFFD. An unknown code page reads the bytes as Latin-1.
QString DecodeCodePage(QByteArrayView bytes, const char* codePage);

// "Level &0" ... "Level &9" from line 7 ("Level").
QStringList StartLevelCaptions(const QString& line7);

class cLangTable {
 public:
  // Line 1..70, or a later line the file has; an empty text for any other number and before the
  // first load.
  const QString& LangText(int line) const;
  const QString& LangText(LangLine line) const { return LangText(LineNumber(line)); }
  int LangCharset() const { return charset_; }
  bool IsLoaded() const { return loaded_; }

  // Reads the language's file from languagesDir into the table.
  LangLoadResult LoadLanguage(const QString& languagesDir, Language language);
  LangLoadResult LoadLanguageFile(const QString& path);
  // The same from bytes already read.
  LangLoadResult LoadLanguageBytes(QByteArrayView bytes);

  QStringList StartLevelCaptions() const {
    return ostak::StartLevelCaptions(LangText(LangLine::LevelCaption));
  }

  void Clear();

 private:
  std::array<QString, kLangKnownLines> texts_;
  int charset_ = 0;
  bool loaded_ = false;
};

}  // namespace ostak
