// The help window: the file chosen by the language, opened at its contents,
// links between sections, and a clear page when the file is missing.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <sys/stat.h>

#include "shell/dialogs/HelpPageShape.h"
#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/frmHelp.h"

using namespace ostak;

class TestHelp : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkpath("help"));
    for (const char* name : {"ostakkale.hlp", "ostakkalr.hlp"})
      QVERIFY(QFile::copy(QStringLiteral(OSTAK_HELP_SOURCE "/") + name,
                          folder_.filePath(QStringLiteral("help/") + name)));
  }

  void fileByLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("Russian") << "Russian"
                             << "/help/ostakkalr.hlp";
    QTest::newRow("English") << "English"
                             << "/help/ostakkale.hlp";
    QTest::newRow("Swedish") << "Swedish"
                             << "/help/ostakkale.hlp";
    QTest::newRow("lower case") << "russian"
                                << "/help/ostakkale.hlp";
    QTest::newRow("none") << ""
                          << "/help/ostakkale.hlp";
  }
  void fileByLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    QCOMPARE(frmHelp::HelpFileFor("/opt/game", language), "/opt/game" + file);
  }

  void opensAtTheContents_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("contentsHeading");
    QTest::newRow("English") << "English"
                             << "Contents";
    QTest::newRow("Russian") << "Russian" << QString::fromUtf8("Содержание");
  }
  void opensAtTheContents() {
    QFETCH(QString, language);
    QFETCH(QString, contentsHeading);
    frmHelp help(folder_.path());
    QVERIFY(help.ShowContents(language));
    QVERIFY(help.isVisible());
    QCOMPARE(help.CurrentFile(), frmHelp::HelpFileFor(folder_.path(), language));
    // Read as HTML despite its extension, in UTF-8.
    const QString text = help.Browser()->toPlainText();
    QVERIFY2(text.contains(contentsHeading), qPrintable(text.left(300)));
    QVERIFY(!text.contains("<h1>"));
    QVERIFY(help.windowTitle().contains("Orvane Stakkal Pro"));
    // The contents are at the top of the file.
    QScrollBar* scroll = help.Browser()->verticalScrollBar();
    const int atContents = scroll->value();
    QVERIFY(atContents < 20);

    // Down to a section by a link, and back to the contents.
    emit help.Browser()->anchorClicked(QUrl("#scores"));
    QTRY_VERIFY_WITH_TIMEOUT(scroll->value() > 100, 30000);
    QVERIFY(help.ShowContents(language));
    QCOMPARE(scroll->value(), atContents);
  }

  void switchingLanguageSwitchesFile() {
    frmHelp help(folder_.path());
    QVERIFY(help.ShowContents("English"));
    QVERIFY(!help.Browser()->toPlainText().contains(QString::fromUtf8("Содержание")));
    QVERIFY(help.ShowContents("Russian"));
    QVERIFY(help.Browser()->toPlainText().contains(QString::fromUtf8("Содержание")));
    QVERIFY(help.CurrentFile().endsWith("ostakkalr.hlp"));
  }

  void backNeverLeadsToTheOtherLanguage() {
    // Back and Forward walk the pages of one file: after the language changes,
    // neither leads to the page of the language before, even with a section
    // visited in between.
    for (const bool visitSection : {false, true}) {
      frmHelp help(folder_.path());
      QVERIFY(help.ShowContents("English"));
      if (visitSection) emit help.Browser()->anchorClicked(QUrl("#scores"));
      QVERIFY(help.ShowContents("Russian"));
      const QUrl russian = help.Browser()->source();
      QVERIFY(russian.path().endsWith("ostakkalr.hlp"));
      QVERIFY(!help.Browser()->isBackwardAvailable());
      QVERIFY(!help.Browser()->isForwardAvailable());
      QAction* back = help.findChild<QToolBar*>("tbrHelp")->actions().at(1);
      QVERIFY(!back->isEnabled());
      back->trigger();
      QCOMPARE(help.Browser()->source(), russian);
      QVERIFY(help.Browser()->toPlainText().contains(QString::fromUtf8("Содержание")));
      // Within the new file, Back still works.
      emit help.Browser()->anchorClicked(QUrl("#scores"));
      QVERIFY(help.Browser()->isBackwardAvailable() && back->isEnabled());
      help.Browser()->backward();
      QVERIFY(help.Browser()->source().path().endsWith("ostakkalr.hlp"));
    }
  }

  void webLinksGoToTheDesktop() {
    QList<QUrl> opened;
    const LinkOpener previous = SetLinkOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    frmHelp help(folder_.path());
    QVERIFY(help.ShowContents("English"));
    const QUrl page = help.Browser()->source();
    emit help.Browser()->anchorClicked(QUrl("https://www.example.com/games/"));
    QCOMPARE(opened, QList<QUrl>({QUrl("https://www.example.com/games/")}));
    QCOMPARE(help.Browser()->source(), page);
    // A link inside the file stays in the window.
    emit help.Browser()->anchorClicked(QUrl("#keys"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(help.Browser()->source().fragment(), QString("keys"));
    SetLinkOpener(previous);
  }

  void missingOrUnreadableFileSaysSo() {
    QTemporaryDir bare;
    QVERIFY(QDir(bare.path()).mkpath("help/ostakkalr.hlp"));  // a folder, not a file
    frmHelp help(bare.path());
    for (const char* language : {"English", "Russian"}) {
      QVERIFY(!help.ShowContents(language));
      QVERIFY(help.isVisible());
      const QString text = help.Browser()->toPlainText();
      QVERIFY2(text.contains("cannot be opened"), qPrintable(text));
      QVERIFY(text.contains(QFileInfo(frmHelp::HelpFileFor(bare.path(), language)).fileName()));
    }

    // A named pipe or a link to an endless device in its place is refused at
    // once, never waited on nor read.
    QVERIFY(::mkfifo(QFile::encodeName(bare.filePath("help/ostakkale.hlp")).constData(), 0600) ==
            0);
    QVERIFY(!help.ShowContents("English"));
    QVERIFY(help.Browser()->toPlainText().contains("cannot be opened"));
    QVERIFY(QFile::remove(bare.filePath("help/ostakkale.hlp")));
    QVERIFY(QFile::link("/dev/zero", bare.filePath("help/ostakkale.hlp")));
    QVERIFY(!help.ShowContents("English"));
    QVERIFY(QFile::remove(bare.filePath("help/ostakkale.hlp")));

    // Once the file is there, the same window shows it.
    QVERIFY(
        QFile::copy(folder_.filePath("help/ostakkale.hlp"), bare.filePath("help/ostakkale.hlp")));
    QVERIFY(help.ShowContents("English"));
    QVERIFY(help.Browser()->toPlainText().contains("Contents"));
  }

  // A page the game did not ship whose shape would take the toolkit very
  // long to lay out (it would freeze the game) is refused before it is
  // handed over; the shipped pages are far inside the bounds.
  void pagesThatWouldFreezeTheGameAreRefused_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a 1 MB one-word paragraph")
        << QByteArray("<p>") + QByteArray(1000000, 'x') + "</p>" << false;
    QTest::newRow("100,000 nested tables")
        << QByteArray("<table><tr><td>").repeated(100000) << false;
    QTest::newRow("a megabyte of plain words")
        << QByteArray("word ").repeated((1 << 20) / 5) << false;
    QTest::newRow("too many elements") << QByteArray("<b>a</b> ").repeated(30000) << false;
    QTest::newRow("long but broken text")
        << QByteArray("<p>") + QByteArray("abcdefghi ").repeated(20000) + "</p>" << true;
    QTest::newRow("tables side by side")
        << QByteArray("<table><tr><td>a</td></tr></table>").repeated(100) << true;
    QTest::newRow("too many tables")
        << QByteArray("<table><tr><td>a</td></tr></table>").repeated(2000) << false;
    QTest::newRow("tables eight deep") << QByteArray("<table><tr><td>").repeated(8) + "x" +
                                              QByteArray("</td></tr></table>").repeated(8)
                                       << false;
    for (const char* name : {"ostakkale.hlp", "ostakkalr.hlp"}) {
      QFile shipped(QStringLiteral(OSTAK_HELP_SOURCE "/") + name);
      QVERIFY(shipped.open(QIODevice::ReadOnly));
      QTest::newRow(name) << shipped.readAll() << true;
    }
  }
  void pagesThatWouldFreezeTheGameAreRefused() {
    QFETCH(QByteArray, page);
    QFETCH(bool, shown);
    QCOMPARE(WhyHelpPageIsRefused(std::string_view(page.constData(), size_t(page.size()))).empty(),
             shown);
    if (shown) return;
    QTemporaryDir bare;
    QVERIFY(QDir(bare.path()).mkpath("help"));
    QFile file(bare.filePath("help/ostakkale.hlp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page);
    file.close();
    frmHelp help(bare.path());
    QVERIFY(!help.ShowContents("English"));
    QVERIFY2(help.Browser()->toPlainText().contains("cannot be"),
             qPrintable(help.Browser()->toPlainText().left(200)));
  }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
