// The icon menu as the program meets it: the library loaded at run time through the plugin
// loader, failures to load it, and the menu icons drawn at build time.
#include "iconmenu/IconMenuInterface.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestIconMenuLibrary : public QObject {
  Q_OBJECT

 private slots:
  void loadsFromTheProgramFolder();
  void missingOrDamagedLibraryIsReported();
  void generatedIcons();
};

void TestIconMenuLibrary::loadsFromTheProgramFolder() {
  QString error;
  QObject owner;
  IIconMenu* first = CreateIconMenu(OVICONMENU_DIR, &owner, &error);
  QVERIFY2(first, qPrintable(error));
  IIconMenu* second = CreateIconMenu(OVICONMENU_DIR, &owner, &error);
  QVERIFY2(second, qPrintable(error));
  QVERIFY(first != second);

  // Fresh instances with the documented defaults, each with bindings of its own.
  const QPalette system = QApplication::palette("QMenu");
  QCOMPARE(first->HighlightStyle(), ECPHighlightStyleStandard);
  QCOMPARE(first->MenuBackgroundColor(), system.color(QPalette::Window));
  QCOMPARE(first->ActiveMenuForeColor(), system.color(QPalette::HighlightedText));
  QCOMPARE(first->Font(), QApplication::font("QMenu"));
  first->SetIconIndex("&New Game", 2);
  QCOMPARE(first->IconIndex("&new game"), 2);
  QCOMPARE(second->IconItemCount(), 0);

  // The owner frees them.
  QCOMPARE(owner.children().size(), 2);
}

void TestIconMenuLibrary::missingOrDamagedLibraryIsReported() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QString error;
  QVERIFY(!CreateIconMenu(folder.path(), nullptr, &error));
  QVERIFY2(error.contains("libOVIconMenu.so") && error.contains("missing"), qPrintable(error));

  QFile junk(folder.filePath("libOVIconMenu.so"));
  QVERIFY(junk.open(QIODevice::WriteOnly));
  junk.write("this is not a library");
  junk.close();
  error.clear();
  QVERIFY(!CreateIconMenu(folder.path(), nullptr, &error));
  QVERIFY2(error.contains("libOVIconMenu.so") && !error.contains("missing"), qPrintable(error));
  QVERIFY(!CreateIconMenu(folder.path()));  // no place for the message: still no crash
}

void TestIconMenuLibrary::generatedIcons() {
  QTemporaryDir out;
  QVERIFY(out.isValid());
  QProcess generator;
  generator.start(OSTAK_GENICONS, {out.path()});
  QVERIFY(generator.waitForFinished(30000));
  QCOMPARE(generator.exitCode(), 0);

  cImageList images;
  QCOMPARE(images.LoadFolder(out.filePath("pics/icons")), 18);
  for (const char* key : {"NEW", "MUSIC", "WEB", "HELP", "MAIL", "TABLE", "COLOR", "CONTROL"})
    QVERIFY2(images.ItemIndex(key) > 0, key);
  for (int i = 1; i <= images.ImageCount(); ++i) {
    const QString key = images.ItemKey(i);
    for (const int size : {16, 32}) {
      const QString file =
          out.filePath("pics/icons/" + key.toLower() + (size == 32 ? "@2x.png" : ".png"));
      const QImage icon(file);
      QCOMPARE(icon.size(), QSize(size, size));
      // A drawing with a see-through surround, not an empty or filled square (the
      // notes of MUSIC are the thinnest).
      int opaque = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) opaque += qAlpha(icon.pixel(x, y)) == 255;
      QVERIFY2(opaque > size * size / 16 && opaque < size * size, qPrintable(file));
    }
  }
}

QTEST_MAIN(TestIconMenuLibrary)
#include "tst_iconmenu_library.moc"
