// The nine language files, the loader that reads them (UTF-8 or a single-byte
// code page named by line 52), the line map and the anonymous names.
#include "shell/lang/LangTable.h"
#include "shell/lang/LangTargets.h"
#include "shell/lang/Languages.h"
#include "shell/lang/OwnTexts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>

#include <functional>
#include <vector>

using namespace ostak;

// Lets Language travel through QTest data columns; without it, QTest::addColumn<Language> and
// QFETCH cannot use the enum.
Q_DECLARE_METATYPE(ostak::Language)

namespace {

// Both folders come from build-time definitions, so the tests read the language files and help
// files that ship with the program.
const QString kLanguagesDir = QStringLiteral(OSTAK_LANGUAGES_DIR);
const QString kHelpDir = QStringLiteral(OSTAK_HELP_DIR);

int ExpectedCharset(Language language) {
  switch (language) {
    case Language::Russian: return 204;
    case Language::Hungarian:
    case Language::Slovene: return 238;
    default: return 0;
  }
}

// UTF-8 text to a code page; fails the conversion (empty optional) when the
// page lacks a character, so a file that claims cp1250 must fit in cp1250.
std::optional<QByteArray> Encode(const QString& text, const char* codePage) {
  // iconv_open fails with (iconv_t)-1 when it does not know the page name, so a bad name from
  // CodePageForCharset gives an empty optional instead of a crash.
  iconv_t cd = iconv_open(codePage, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  QByteArray in = text.toUtf8();
  // Each character takes at least one UTF-8 byte and becomes one byte in a single-byte page, so
  // twice the input plus 16 always has room; a full buffer would still make iconv fail.
  QByteArray out(in.size() * 2 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = static_cast<size_t>(in.size());
  char* dst = out.data();
  size_t dstLeft = static_cast<size_t>(out.size());
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // iconv returns -1 on a character the page cannot hold, which is exactly the case the caller
  // reports as "do not fit".
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  // dstLeft is the space iconv left unwritten, so this trims the buffer to the encoded bytes.
  out.resize(out.size() - static_cast<qsizetype>(dstLeft));
  return out;
}

QStringList ShippedLines(Language language) {
  QFile file(LanguageFilePath(kLanguagesDir, language));
  // An unreadable file gives an empty list, so the caller's line-count comparison fails instead of
  // indexing past the end.
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The loader's own decoder reads the file, so these lines are what the program itself would see.
  return DecodeLanguageFile(file.readAll()).Lines;
}

// A 70-line file of placeholders ("line 1" ...), with the given lines replaced.
QByteArray MakeFile(const QHash<int, QByteArray>& lines, int count = kLangLineCount,
                    const QByteArray& eol = "\r\n") {
  QByteArray bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += lines.contains(i) ? lines[i] : "line " + QByteArray::number(i);
    bytes += eol;
  }
  return bytes;
}

QString WriteTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  // An empty path goes back on failure, and the load under test then fails on it.
  if (!file.open(QIODevice::WriteOnly)) return {};
  // The QFile closes when it goes out of scope at return, so the bytes are on disk before the
  // caller opens the path.
  file.write(bytes);
  return path;
}

// The access key of a menu caption: the character after a single "&".
QList<QChar> AccessKeys(const QString& caption) {
  QList<QChar> keys;
  // The bound i + 1 < size drops a "&" in the last position, which marks no key.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    // "&&" is a literal ampersand: skip both characters, so "Save && &Quit" yields only 'Q'.
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    keys << caption[i + 1];
  }
  return keys;
}

void AddLanguageRows() {
  QTest::addColumn<Language>("language");
  for (Language language : AllLanguages()) {
    // Each row is named after the language, so a failure shows which file broke.
    QTest::newRow(qPrintable(LanguageName(language))) << language;
  }
}

}  // namespace

// Each slot checks one part of the language system: the shipped files, the byte-level loader, the
// charset line, failure handling, the program's own texts, anonymous names and the help files.
class tst_Lang : public QObject {
  Q_OBJECT

 private slots:
  void shippedFileHasEveryText_data() { AddLanguageRows(); }
  void shippedFileHasEveryText() {
    QFETCH(Language, language);
    cLangTable table;
    // LoadLanguage finds the file under kLanguagesDir by language and reports status, message and
    // detected encoding in one result.
    const LangLoadResult result = table.LoadLanguage(kLanguagesDir, language);
    QVERIFY2(result.Ok(), qPrintable(result.Message));
    // The shipped files are held to UTF-8; the code-page path is covered separately by
    // shippedFileReadsInItsCodePage.
    QCOMPARE(result.Encoding, QStringLiteral("UTF-8"));
    // kLangKnownLines, not kLangLineCount: the shipped files also carry the line after the first
    // 70.
    QCOMPARE(ShippedLines(language).size(), kLangKnownLines);
    QVERIFY(table.LangText(kLangWindowSizeLine).contains(QLatin1Char('&')));
    QCOMPARE(table.LangCharset(), ExpectedCharset(language));
    // The anonymous name line must match the built-in name for that language, which the
    // anonymous-name checks rely on.
    QCOMPARE(table.LangText(LangLine::AnonymousName), AnonymousNameOf(language));

    for (const LangTarget& target : LangTargets()) {
      const QString& text = table.LangText(target.Line);
      // Reserved lines are fetched but exempt from every check below, so they may be empty.
      if (target.Kind == LangTargetKind::Reserved) continue;
      QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("line %1 is empty").arg(target.Line)));
      QVERIFY2(text == text.trimmed(),
               qPrintable(QStringLiteral("line %1 has blanks around it").arg(target.Line)));
      // Counting every "&" also rules out "&&" in a menu caption, since that would make the count
      // 2.
      const int amps = text.count(u'&');
      // A menu caption needs exactly one access key, and it must be a letter or digit.
      if (target.Kind == LangTargetKind::Menu) {
        QVERIFY2(
            amps == 1 && AccessKeys(text).size() == 1 && AccessKeys(text)[0].isLetterOrNumber(),
            qPrintable(
                QStringLiteral("line %1 needs one access key: %2").arg(target.Line).arg(text)));
      } else {
        // Line 7 gets " &0" ... appended; other texts show "&" as it stands.
        QVERIFY2(amps == 0, qPrintable(QStringLiteral("line %1 has an \"&\"").arg(target.Line)));
      }
    }
    // The two titles that keep the product's name.
    QVERIFY(table.LangText(31).startsWith(QStringLiteral("Orvane Stakkal Pro - ")));
    QVERIFY(
        table.LangText(LangLine::PausedTitle).startsWith(QStringLiteral("Orvane Stakkal Pro - ")));
  }

  void accessKeysAreUniqueWithinEachMenu_data() { AddLanguageRows(); }
  void accessKeysAreUniqueWithinEachMenu() {
    QFETCH(Language, language);
    cLangTable table;
    QVERIFY(table.LoadLanguage(kLanguagesDir, language).Ok());

    // Keys are folded to one case before they are stored, so "&a" in one caption and "&A" in
    // another clash.
    QHash<QString, QHash<QChar, QString>> keysByMenu;  // menu -> key -> caption
    QSet<QString> captions;
    for (const LangCaption& caption : LangCaptions(table)) {
      // Captions with no menu, such as dialog labels, have no access key to compete for and are
      // skipped.
      if (!caption.Target->Menu) continue;
      const QString menu = QString::fromLatin1(caption.Target->Menu);
      // The icon menu finds an item by its caption: no two items may share one.
      QVERIFY2(!captions.contains(caption.Text), qPrintable(caption.Text));
      // This set spans all menus, not one menu, because the icon menu looks items up by caption
      // alone.
      captions.insert(caption.Text);
      for (QChar key : AccessKeys(caption.Text)) {
        const QChar folded = key.toCaseFolded();
        QVERIFY2(!keysByMenu[menu].contains(folded),
                 qPrintable(QStringLiteral("%1: \"%2\" and \"%3\" share their key")
                                .arg(menu, keysByMenu[menu][folded], caption.Text)));
        keysByMenu[menu][folded] = caption.Text;
      }
    }
    // Each menu caption has one key, so these sizes also count captions: 15 in the Options menu
    // and one per language, nine, in the Languages menu.
    QCOMPARE(keysByMenu.value(QStringLiteral("mnuOptions")).size(), 15);
    QCOMPARE(keysByMenu.value(QStringLiteral("mnuLanguages")).size(), 9);
  }

  // Each file saved in the Windows code page its line 52 names, with CR LF line
  // ends, reads back as the same 70 texts: the letters fit the page, and the
  // loader picks the page from the file.
  void shippedFileReadsInItsCodePage_data() { AddLanguageRows(); }
  void shippedFileReadsInItsCodePage() {
    QFETCH(Language, language);
    const QStringList lines = ShippedLines(language);
    QCOMPARE(lines.size(), kLangKnownLines);
    const char* page = CodePageForCharset(ExpectedCharset(language));
    // Lines are joined with CR LF plus a final CR LF, as a Windows editor would save the file.
    const std::optional<QByteArray> bytes =
        Encode(lines.join(QStringLiteral("\r\n")) + "\r\n", page);
    // Any letter missing from the page empties the optional, which fails here with the page's
    // name.
    QVERIFY2(bytes, qPrintable(QStringLiteral("the texts do not fit %1").arg(page)));

    cLangTable table;
    const LangLoadResult result = table.LoadLanguageBytes(*bytes);
    QVERIFY2(result.Ok(), qPrintable(result.Message));
    // English is not held to the page name; only its texts must read back.
    if (language != Language::English) QCOMPARE(result.Encoding, QString::fromLatin1(page));
    // All known lines are compared, so one letter decoded under the wrong page anywhere fails the
    // row.
    for (int line = 1; line <= kLangKnownLines; ++line)
      QCOMPARE(table.LangText(line), lines[line - 1]);
  }

  void singleByteFileDecodes_data() {
    QTest::addColumn<QByteArray>("line1");
    QTest::addColumn<QByteArray>("line41");
    QTest::addColumn<QByteArray>("line52");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text41");
    QTest::addColumn<int>("charset");
    QTest::newRow("cp1251 Russian")
        << QByteArray("&\xC8\xE3\xF0\xE0")
        << QByteArray("\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9") << QByteArray("204")
        << QStringLiteral("&Игра") << QStringLiteral("Неизвестный") << 204;
    // A zero charset reads the bytes under the Western page, as the row name says.
    QTest::newRow("cp1252 German")
        << QByteArray(
               "&Ger\xE4usche f\xFCr Stra\xDF"
               "e")
        << QByteArray("Franz\xF6sisch \xC4rger") << QByteArray("0")
        << QStringLiteral("&Geräusche für Straße") << QStringLiteral("Französisch Ärger") << 0;
    QTest::newRow("cp1250 Hungarian")
        << QByteArray("&Kezd\xF5 szint") << QByteArray("Billenty\xFBzet") << QByteArray(" 238 ")
        << QStringLiteral("&Kezdő szint") << QStringLiteral("Billentyűzet") << 238;
    // The same byte is o with diaeresis in a Latin page and tse in the Cyrillic one.
    QTest::newRow("0xF6 under cp1252")
        << QByteArray("x") << QByteArray("Namnl\xF6s") << QByteArray("0") << QStringLiteral("x")
        << QStringLiteral("Namnlös") << 0;
    // This is how a Swedish name saved under one page turns into the Cyrillic-lettered form that
    // anonymousNames treats as foreign.
    QTest::newRow("0xF6 under cp1251")
        << QByteArray("x") << QByteArray("Namnl\xF6s") << QByteArray("204") << QStringLiteral("x")
        << QStringLiteral("Namnlцs") << 204;
    // A byte the page leaves undefined becomes U+FFFD, and decoding continues with the next byte.
    QTest::newRow("byte the page lacks")
        << QByteArray(
               "a\x98"
               "b\xC0")
        << QByteArray("x") << QByteArray("204") << QStringLiteral("a\uFFFDbА")
        << QStringLiteral("x") << 204;
    // An unknown number still decodes the text under the fallback page, and LangCharset reports
    // the number as written, 999.
    QTest::newRow("unknown charset reads as cp1252")
        << QByteArray("caf\xE9") << QByteArray("x") << QByteArray("999") << QStringLiteral("café")
        << QStringLiteral("x") << 999;
  }
  void singleByteFileDecodes() {
    QFETCH(QByteArray, line1);
    QFETCH(QByteArray, line41);
    QFETCH(QByteArray, line52);
    QFETCH(QString, text1);
    QFETCH(QString, text41);
    QFETCH(int, charset);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = WriteTemp(dir, QStringLiteral("sample.lng"),
                                   MakeFile({{1, line1}, {41, line41}, {52, line52}}));

    cLangTable table;
    // LoadLanguageFile takes a full path, unlike LoadLanguage, which builds the path from the
    // folder and language.
    const LangLoadResult result = table.LoadLanguageFile(path);
    QVERIFY2(result.Ok(), qPrintable(result.Message));
    QCOMPARE(table.LangText(1), text1);
    QCOMPARE(table.LangText(41), text41);
    QCOMPARE(table.LangText(2), QStringLiteral("line 2"));
    QCOMPARE(table.LangCharset(), charset);
  }

  void linesAreTakenAsTheyStand() {
    QHash<int, QByteArray> lines{{3, "  two blanks before, one after "}, {52, "0"}};
    struct Case {
      const char* name;
      QByteArray bytes;
      bool line71 = false;
    };
    // LF ends, then the final "\n" is chopped, so the 70th line reaches end of file without an end
    // of line.
    QByteArray noFinalEol = MakeFile(lines, kLangLineCount, "\n");
    noFinalEol.chop(1);
    // All five cases must give the same texts: the kind of line end, a missing last end, extra
    // lines and a UTF-8 mark change nothing.
    const Case cases[] = {
        {"CR LF", MakeFile(lines)},
        {"LF", MakeFile(lines, kLangLineCount, "\n")},
        {"last line without its end", noFinalEol},
        {"lines after the 70th", MakeFile(lines, 75), true},
        {"UTF-8 mark", "\xEF\xBB\xBF" + MakeFile(lines)},
    };
    // A fresh table for each case keeps one case's texts from hiding another's failure.
    for (const Case& c : cases) {
      cLangTable table;
      const LangLoadResult result = table.LoadLanguageBytes(c.bytes);
      QVERIFY2(result.Ok(), c.name);
      QCOMPARE(table.LangText(1), QStringLiteral("line 1"));
      QCOMPARE(table.LangText(3), QStringLiteral("  two blanks before, one after "));
      QCOMPARE(table.LangText(70), QStringLiteral("line 70"));
      // A line after the 70 the first files had is read where the file has
      // one; a 70-line file leaves it empty (the caption stays English).
      QCOMPARE(table.LangText(71), c.line71 ? QStringLiteral("line 71") : QString());
      QCOMPARE(table.LangText(72), QString());
      QCOMPARE(table.LangText(0), QString());
    }
    // UTF-16 with its mark, as a Windows editor saves "Unicode".
    QString text;
    for (int i = 1; i <= kLangLineCount; ++i)
      text += (i == 52 ? QStringLiteral("204") : QStringLiteral("Ёж %1").arg(i)) + "\r\n";
    // FF FE is the little-endian UTF-16 mark; the raw code units of text follow it, two bytes
    // each.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    cLangTable table;
    QVERIFY(table.LoadLanguageBytes(utf16).Ok());
    QCOMPARE(table.LangText(70), QStringLiteral("Ёж 70"));
    QCOMPARE(table.LangCharset(), 204);
  }

  void charsetLine_data() {
    QTest::addColumn<QString>("line");
    // value_or(-1) in charsetLine turns "no number" into -1 for the comparison.
    QTest::addColumn<int>("expected");  // -1: not a number
    QTest::newRow("plain") << "204" << 204;
    QTest::newRow("blanks around") << " \t238  " << 238;
    QTest::newRow("zero") << "0" << 0;
    // A leading plus sign is accepted; letters, inner blanks and values over 16 bits are not.
    QTest::newRow("sign") << "+161" << 161;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blanks only") << "   " << -1;
    QTest::newRow("word") << "Cyrillic" << -1;
    QTest::newRow("trailing letters") << "204x" << -1;
    QTest::newRow("blank inside") << "2 04" << -1;
    QTest::newRow("beyond 16 bits") << "70000" << -1;
  }
  void charsetLine() {
    QFETCH(QString, line);
    QFETCH(int, expected);
    const std::optional<int> parsed = ParseCharsetLine(line);
    QCOMPARE(parsed.value_or(-1), expected);
  }

  // A language that cannot be read leaves the table as it was, so the menus
  // and messages never mix two languages.
  void failedLoadKeepsTheTable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    cLangTable table;
    QVERIFY(table.LoadLanguage(kLanguagesDir, Language::German).Ok());
    const QString before2 = table.LangText(2);
    const QString before70 = table.LangText(70);

    QByteArray shortRussian = MakeFile({{1, "&\xC8\xE3\xF0\xE0"}, {52, "204"}}, 69);
    struct Case {
      const char* name;
      QString path;
      LangLoadStatus status;
    };
    // A folder counts as missing, and an empty file counts as too short, not as missing.
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.lng")), LangLoadStatus::FileMissing},
        {"folder", dir.path(), LangLoadStatus::FileMissing},
        {"empty", WriteTemp(dir, QStringLiteral("empty.lng"), {}), LangLoadStatus::TooShort},
        {"69 lines", WriteTemp(dir, QStringLiteral("short.lng"), shortRussian),
         LangLoadStatus::TooShort},
        // A good file padded far past any language file's size is not read at all.
        {"huge",
         WriteTemp(dir, QStringLiteral("huge.lng"),
                   MakeFile({{52, "0"}}) + QByteArray(kMaxLanguageFileBytes, ' ')),
         LangLoadStatus::TooLarge},
    };
    for (const Case& c : cases) {
      const LangLoadResult result = table.LoadLanguageFile(c.path);
      QVERIFY2(result.Status == c.status, c.name);
      // Every failure must carry a message to show the player.
      QVERIFY2(!result.Message.isEmpty(), c.name);
      QCOMPARE(table.LangText(2), before2);
      QCOMPARE(table.LangText(70), before70);
      // The charset must also stay at German's 0 after every failure.
      QCOMPARE(table.LangCharset(), 0);
    }

    // A table that never loaded stays empty.
    cLangTable fresh;
    // The status of a failed first load is FileMissing, and the table reports not loaded with
    // empty texts.
    QCOMPARE(fresh.LoadLanguage(dir.path(), Language::Italian).Status, LangLoadStatus::FileMissing);
    QVERIFY(!fresh.IsLoaded());
    QCOMPARE(fresh.LangText(37), QString());

    // A line 52 that is no number fails after the texts were read: they stay,
    // the character set does not change.
    QVERIFY(table.LoadLanguage(kLanguagesDir, Language::Russian).Ok());
    const LangLoadResult bad = table.LoadLanguageBytes(MakeFile({{2, "&New"}, {52, "Latin"}}));
    QCOMPARE(bad.Status, LangLoadStatus::BadCharset);
    // MessageIn picks the message's language when asked, not when the load failed.
    QVERIFY(bad.MessageIn(Language::German).contains(QStringLiteral("Zeichensatznummer")));
    QCOMPARE(table.LangText(2), QStringLiteral("&New"));
    QCOMPARE(table.LangCharset(), 204);
  }

  // Every one of our own texts exists in all nine languages, each with the
  // same placeholders as the English one, so no player gets a text with a hole.
  void ownTextsInEveryLanguage() {
    std::vector<OwnText> all;
    // Every value from 0 to kOwnTextCount - 1 is taken as an OwnText, so the enum's values must
    // run without gaps.
    for (std::size_t i = 0; i < kOwnTextCount; ++i) all.push_back(static_cast<OwnText>(i));
    // Placeholders are %1 to %9; the lists are sorted, so a translation may reorder them but not
    // add or drop one.
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    auto placeholders = [](const QString& text) {
      QStringList found;
      for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
      found.sort();
      return found;
    };
    for (const OwnText text : all) {
      const QString english = OwnTextOf(text, Language::English);
      // The Controls dialog's labels are words, some the same in a neighbour
      // language ("Pause"); the messages are sentences and never are.
      const bool sentence = text < OwnText::ControlsMenu;
      QVERIFY(!english.isEmpty());
      // No language at all falls back to the English text.
      QCOMPARE(OwnTextOf(text, std::nullopt), english);
      for (const Language language : AllLanguages()) {
        const QString local = OwnTextOf(text, language);
        QVERIFY2(!local.isEmpty(), qPrintable(LanguageName(language)));
        QCOMPARE(placeholders(local), placeholders(english));
        // A non-English sentence that equals the English one is an untranslated copy and fails.
        if (sentence && language != Language::English)
          QVERIFY2(local != english, qPrintable(LanguageName(language)));
      }
    }
    // A language file's failure reads in the player's language.
    LangLoadResult result;
    // MessageIn fills path and line count into the player's language; the expected text shows 12
    // lines against 70.
    result.Status = LangLoadStatus::TooShort;
    result.Path = QStringLiteral("/x/german.lng");
    result.LineCount = 12;
    QCOMPARE(result.MessageIn(Language::German),
             QStringLiteral("Die Sprachdatei /x/german.lng hat 12 Zeilen statt 70."));
  }

  void anonymousNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<bool>("foreign");
    // A name is foreign when it is another language's anonymous name, or such a name in letters
    // read under the wrong code page.
    QTest::newRow("English name under German") << "Anonymous"
                                               << "German" << true;
    QTest::newRow("English name under English") << "Anonymous"
                                                << "English" << false;
    QTest::newRow("German name under German") << "Anonym"
                                              << "German" << false;
    QTest::newRow("Russian name under French") << "Неизвестный"
                                               << "French" << true;
    QTest::newRow("Swedish name under English") << "Namnlös"
                                                << "English" << true;
    QTest::newRow("Swedish name in Cyrillic letters") << "Namnlцs"
                                                      << "English" << true;
    QTest::newRow("Hungarian name in Cyrillic letters") << "Nйvtelen"
                                                        << "Swedish" << true;
    QTest::newRow("Hungarian name under Hungarian") << "Névtelen"
                                                    << "Hungarian" << false;
    // An unknown language name makes every known anonymous name foreign.
    QTest::newRow("any known name under no language") << "Anonimo"
                                                      << "Klingon" << true;
    // The match is exact: a different case or a trailing blank leaves the name as a player's own.
    QTest::newRow("case differs") << "anonymous"
                                  << "German" << false;
    QTest::newRow("trailing blank") << "Anonymous "
                                    << "German" << false;
    QTest::newRow("a player") << "Ilona"
                              << "German" << false;
  }
  void anonymousNames() {
    QFETCH(QString, name);
    QFETCH(QString, languageName);
    QFETCH(bool, foreign);
    QCOMPARE(IsForeignAnonymousName(name, languageName), foreign);
    // Only foreign names are replaced by the local one; any other name comes back as it was.
    QCOMPARE(TranslateAnonymousName(name, languageName, QStringLiteral("Névtelen")),
             foreign ? QStringLiteral("Névtelen") : name);
    // No language loaded: nothing becomes an empty name.
    QCOMPARE(TranslateAnonymousName(name, languageName, QString()), name);
  }

  void languagesByName() {
    for (Language language : AllLanguages()) {
      // Name and language map one to one, and each language's file exists in the shipped folder.
      QCOMPARE(LanguageFromName(LanguageName(language)), std::optional<Language>(language));
      QVERIFY(QFile::exists(LanguageFilePath(kLanguagesDir, language)));
      // Each language's menu line maps to a target whose object name is that language's menu item,
      // placed in the Languages menu.
      const LangTarget& item = LangTargetOf(LanguageMenuLine(language));
      QCOMPARE(item.ObjectName(), QString::fromLatin1(LanguageMenuObjectName(language)));
      QCOMPARE(item.Menu, "mnuLanguages");
    }
    QCOMPARE(LanguageFileName(Language::Hungarian), QStringLiteral("hungarian.lng"));
    // Lookup is exact: lower case, a native name and the empty string all fail.
    QVERIFY(!LanguageFromName(u"english"));
    QVERIFY(!LanguageFromName(u"Svenska"));
    QVERIFY(!LanguageFromName(u""));
  }

  // A tenth language is a row: the program's rows and one more make a whole
  // table, and a row with a field missing or clashing is refused.
  void languageRowsComplete() {
    const LanguageRow tenth{Language(kLanguageCount),
                            "Portuguese",
                            "portuguese.lng",
                            "pt",
                            "mnuPortuguese",
                            58,
                            "P&ortuguese",
                            "Anónimo",
                            nullptr,
                            0,
                            "ostakkale.hlp"};
    // Copies the program's table and adds one row, so LanguageRowsComplete judges the whole table.
    auto with = [](const LanguageRow& extra) {
      std::vector<LanguageRow> rows(std::begin(kLanguageTable), std::end(kLanguageTable));
      rows.push_back(extra);
      return rows;
    };
    QVERIFY(LanguageRowsComplete(with(tenth)));
    // Each fault spoils one field: clears it, breaks the id order, or takes a value another row
    // holds, as its name says.
    const std::pair<const char*, std::function<void(LanguageRow&)>> faults[] = {
        {"out of order", [](LanguageRow& r) { r.id = Language(kLanguageCount + 1); }},
        {"no name", [](LanguageRow& r) { r.name = nullptr; }},
        {"no file", [](LanguageRow& r) { r.file = ""; }},
        {"no toolkit code", [](LanguageRow& r) { r.toolkitCode = nullptr; }},
        {"no menu item", [](LanguageRow& r) { r.menuItem = nullptr; }},
        {"no menu line", [](LanguageRow& r) { r.menuLine = 0; }},
        {"no caption", [](LanguageRow& r) { r.menuCaption = nullptr; }},
        {"no anonymous name", [](LanguageRow& r) { r.anonymous = nullptr; }},
        {"no help file", [](LanguageRow& r) { r.helpFile = nullptr; }},
        {"another's name", [](LanguageRow& r) { r.name = "German"; }},
        {"another's file", [](LanguageRow& r) { r.file = "german.lng"; }},
        {"another's menu item", [](LanguageRow& r) { r.menuItem = "mnuGerman"; }},
        {"another's menu line", [](LanguageRow& r) { r.menuLine = 55; }},
    };
    for (const auto& [what, spoil] : faults) {
      // Each fault starts from a fresh copy of the good row, so exactly one field is wrong per
      // check.
      LanguageRow row = tenth;
      spoil(row);
      QVERIFY2(!LanguageRowsComplete(with(row)), what);
    }
  }

  void captionsFollowTheLineMap() {
    cLangTable table;
    QVERIFY(table.LoadLanguage(kLanguagesDir, Language::Spanish).Ok());
    const QList<LangCaption> captions = LangCaptions(table);

    QHash<QString, QString> byName;
    QStringList iconItems;
    int lastLine = 0;
    for (const LangCaption& caption : captions) {
      // Greater than or equal, since one line can give several captions, such as the level items.
      QVERIFY(caption.Target->Line >= lastLine);  // line order
      lastLine = caption.Target->Line;
      // Object names must be unique, or one caption would overwrite another.
      QVERIFY2(!byName.contains(caption.ObjectName), qPrintable(caption.ObjectName));
      byName[caption.ObjectName] = caption.Text;
      if (caption.Target->Icon) iconItems << caption.ObjectName;
    }
    // The level captions are built from one line with the digit appended after "&", here in
    // Spanish.
    QCOMPARE(byName.value("mnuLevel0"), QStringLiteral("Nivel &0"));
    QCOMPARE(byName.value("mnuLevel9"), QStringLiteral("Nivel &9"));
    QCOMPARE(byName.value("mnuSkin3"), table.LangText(11));
    QCOMPARE(byName.value("frmMusic"), table.LangText(31));
    QCOMPARE(byName.value("cmdOptionsCancel"), QStringLiteral("Cancelar"));
    QCOMPARE(byName.value("mnuItalian"), table.LangText(70));
    // Sorted, since the list comes out in line order while the expected list is alphabetical.
    iconItems.sort();
    QCOMPARE(iconItems,
             QStringList({"mnuBackgroundColor", "mnuContents", "mnuGameControl", "mnuHighScore",
                          "mnuMail", "mnuMusicBox", "mnuNewGame", "mnuOtherOurGames"}));
    // Messages, line 52 and the reserved lines relabel nothing.
    for (int line : {37, 38, 39, 40, 41, 42, 43, 44, 45, 52, 58, 59, 60, 67, 68, 69}) {
      QVERIFY(!LangTargetOf(line).SetsCaption());
    }
    // The count drops the 16 lines above and the one level line, then adds the ten captions
    // mnuLevel0 to mnuLevel9 built from it.
    QCOMPARE(captions.size(), kLangLineCount - 16 - 1 + 10);

    // The designed English captions must line up one for one with the loaded ones, in the same
    // order.
    const QList<LangCaption> designed = DesignedCaptions();
    QCOMPARE(designed.size(), captions.size());
    QCOMPARE(designed.first().Text, QStringLiteral("&Game"));
    QCOMPARE(designed[6].ObjectName, QStringLiteral("mnuLevel0"));
    QCOMPARE(designed[6].Text, QStringLiteral("Level &0"));
  }

  void helpFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "ostakkale.hlp"
                             << "en";
    QTest::newRow("Russian") << "ostakkalr.hlp"
                             << "ru";
  }
  void helpFiles() {
    QFETCH(QString, file);
    QFETCH(QString, lang);
    QFile help(QDir(kHelpDir).filePath(file));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QByteArray bytes = help.readAll();
    // A stateless decoder checks the whole buffer in one call, and hasError then reports any
    // invalid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString html = utf8(bytes);
    QVERIFY(!utf8.hasError());
    // The lang attribute must match the help file's language code.
    QVERIFY(html.contains(QStringLiteral("<html lang=\"%1\"").arg(lang)));

    // Every link of the contents leads to an anchor of the same document.
    QSet<QString> anchors;
    // Anchor names must be unique before links are checked against them.
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html)) {
      QVERIFY2(!anchors.contains(m.captured(1)), qPrintable(m.captured(1)));
      anchors.insert(m.captured(1));
    }
    int links = 0;
    // A link to an anchor that does not exist fails with the anchor's name.
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html)) {
      QVERIFY2(anchors.contains(m.captured(1)), qPrintable(m.captured(1)));
      ++links;
    }
    QVERIFY(links >= 10);
    // One section per game type and per subject, in both languages alike.
    for (const char* anchor : {"contents", "classic", "magicquadrel", "kids", "advancedquadrel",
                               "quintel", "magicquintel", "advancedquintel", "realquintel",
                               "magicrealquintel", "advancedrealquintel", "magic", "scoring",
                               "keys", "gamepad", "options", "musicbox", "scores"}) {
      QVERIFY2(anchors.contains(QString::fromLatin1(anchor)), anchor);
    }
  }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application, since no widget is built.
QTEST_GUILESS_MAIN(tst_Lang)
#include "tst_lang.moc"
