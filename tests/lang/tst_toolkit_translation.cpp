// The toolkit's own dialogs follow the interface language.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/lang/Languages.h"
#include "shell/lang/ToolkitTranslation.h"

using namespace ostak;

namespace {

// Looks up a source text in the "QPlatformTheme" context, where the standard dialog button labels
// are translated; it returns the source text when no installed translation has it.
QString Button(const char* source) { return QCoreApplication::translate("QPlatformTheme", source); }

}  // namespace

class TstToolkitTranslation : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every test function and data row, so each one starts from English rather than from
  // the language the last one installed.
  void cleanup() { UseToolkitTranslation(Language::English); }

  // One row per language, each holding the expected "Cancel" label with no mnemonic ampersand.
  void standardButtonsAndFileDialogSpeakTheLanguage_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Russian") << Language::Russian << QStringLiteral("Отмена");
    QTest::newRow("Swedish") << Language::Swedish << QStringLiteral("Avbryt");
    QTest::newRow("Hungarian") << Language::Hungarian << QStringLiteral("Mégse");
    QTest::newRow("Slovene") << Language::Slovene << QStringLiteral("Prekliči");
    QTest::newRow("German") << Language::German << QStringLiteral("Abbrechen");
    QTest::newRow("Spanish") << Language::Spanish << QStringLiteral("Cancelar");
    QTest::newRow("French") << Language::French << QStringLiteral("Annuler");
    QTest::newRow("Italian") << Language::Italian << QStringLiteral("Annulla");
  }

  void standardButtonsAndFileDialogSpeakTheLanguage() {
    QFETCH(Language, language);
    QFETCH(QString, cancel);
    QVERIFY(UseToolkitTranslation(language));
    // A translation may mark an accelerator letter with '&' anywhere in the label, so the
    // ampersand is stripped before comparing.
    QCOMPARE(Button("Cancel").remove(QLatin1Char('&')), cancel);
    const QString fileName = QCoreApplication::translate("QFileDialog", "File &name:");
    // The file dialog is only checked for being translated at all; the failure message shows what
    // came back.
    QVERIFY2(fileName != QLatin1String("File &name:"), qPrintable(fileName));
  }

  // French installed after German must replace it rather than stack on it. Switching to English
  // reports false and must also drop French, so the source texts come back.
  void englishAndEachChangeReplaceTheTranslationBefore() {
    QVERIFY(UseToolkitTranslation(Language::German));
    QVERIFY(UseToolkitTranslation(Language::French));
    QCOMPARE(Button("Cancel"), QStringLiteral("Annuler"));
    QVERIFY(!UseToolkitTranslation(Language::English));
    QCOMPARE(Button("Cancel"), QStringLiteral("Cancel"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("File &name:"));
  }

  void aMissingTranslationLeavesTheToolkitInEnglish() {
    QVERIFY(UseToolkitTranslation(Language::German));
    QTemporaryDir empty;
    // The empty directory has no translation files, so loading Italian fails; the German installed
    // just before must be gone too.
    QVERIFY(!UseToolkitTranslation(Language::Italian, empty.path()));
    QCOMPARE(Button("Cancel"), QStringLiteral("Cancel"));
  }
};

QTEST_GUILESS_MAIN(TstToolkitTranslation)
#include "tst_toolkit_translation.moc"
