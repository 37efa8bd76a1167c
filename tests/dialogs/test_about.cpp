// The About box and the maker's links: the picture by resolution, closing by
// a click, links that open and leave the box open, and the addresses.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/frmAbout.h"

using namespace ostak;

// Tests for the About box and the link helpers; initTestCase installs an opener that records URLs
// and reports success, so no test starts a browser or mail program.
class TestAbout : public QObject {
  Q_OBJECT

 private:
  // Holds pics/about.jpg and pics/labout.jpg, written once for all tests, and is passed to
  // frmAbout as the folder it reads pictures from.
  QTemporaryDir folder_;
  // Every URL the recording opener received; init clears it before each test, so each test sees
  // only its own opens.
  QList<QUrl> opened_;
  // The opener in force before initTestCase replaced it; cleanupTestCase puts it back.
  LinkOpener previous_;

  // Clicks the box once it is on screen, from inside its modal loop.
  static void ClickWhenShown(QWidget& box) {
    // Parented to the box so it is destroyed with it; it polls every 10 ms because ShowModal does
    // not return until the box is clicked, so the click has to come from the event loop ShowModal
    // runs.
    auto* timer = new QTimer(&box);
    QObject::connect(timer, &QTimer::timeout, &box, [&box, timer] {
      // Ticks before the box is visible do nothing; the first tick after it appears clicks once
      // and deletes the timer, so there is never a second click.
      if (!box.isVisible()) return;
      timer->deleteLater();
      QTest::mouseClick(&box, Qt::LeftButton, {}, {5, 5});
    });
    timer->start(10);
  }

  // QImage::save picks the format from the file's extension; it returns false on failure, and
  // every caller checks that.
  static bool WriteJpeg(const QString& file, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 220, 255));
    return picture.save(file);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkpath("pics"));
    QVERIFY(WriteJpeg(folder_.filePath("pics/about.jpg"), {405, 265}));
    QVERIFY(WriteJpeg(folder_.filePath("pics/labout.jpg"), {507, 332}));
    // SetLinkOpener returns the opener it replaces; returning true tells callers the open
    // succeeded.
    previous_ = SetLinkOpener([this](const QUrl& url) {
      opened_ << url;
      return true;
    });
  }
  void cleanupTestCase() { SetLinkOpener(previous_); }
  void init() { opened_.clear(); }

  void pictureAndSizeByResolution_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    // At 120 dpi the expected box is 506 x 331 while labout.jpg is 507 x 332; at 144 dpi no
    // picture is chosen, yet the box keeps the 96-dpi size.
    QTest::newRow("96") << 96 << "/pics/about.jpg" << QSize(405, 265);
    QTest::newRow("120") << 120 << "/pics/labout.jpg" << QSize(506, 331);
    QTest::newRow("144") << 144 << "" << QSize(405, 265);
  }
  void pictureAndSizeByResolution() {
    QFETCH(int, dpi);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    frmAbout about(folder_.path(), dpi);
    QCOMPARE(about.windowTitle(), QString("Orvane Stakkal"));
    // An empty expected picture means PictureFile must be empty; otherwise it is the full path
    // under the folder.
    QCOMPARE(about.PictureFile(), picture.isEmpty() ? QString() : folder_.path() + picture);
    QCOMPARE(about.HasPicture(), !picture.isEmpty());
    QCOMPARE(about.size(), size);
    // Every line fits inside the box, whatever face stands in for the designed one.
    for (QLabel* label : about.findChildren<QLabel*>()) {
      QVERIFY2(about.rect().contains(label->geometry()), qPrintable(label->objectName()));
      QVERIFY(label->testAttribute(Qt::WA_TranslucentBackground));
    }
  }

  void linksLookLikeLinks() {
    frmAbout about(folder_.path(), 96);
    for (QLabel* link : {about.lblWebSite(), about.lblEmail()}) {
      QVERIFY(link->font().underline());
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
    QCOMPARE(about.lblWebSite()->text(), WebSiteText());
    QCOMPARE(about.lblEmail()->text(), SupportAddress());
  }

  void clickingALinkOpensItAndKeepsTheBox() {
    frmAbout about(folder_.path(), 96);
    about.show();
    QTest::mouseClick(about.lblWebSite(), Qt::LeftButton);
    QTest::mouseClick(about.lblEmail(), Qt::LeftButton);
    // Both clicks must reach the opener, in the order they were made.
    QCOMPARE(opened_, QList<QUrl>({WebSiteUrl(), SupportMailUrl()}));
    QVERIFY(about.isVisible());
  }

  void clickingTheBoxOrALabelHidesIt_data() {
    QTest::addColumn<QString>("target");
    // The empty name stands for the box itself; the others are labels looked up by object name.
    for (const char* name : {"", "Label1", "Label2", "Label3", "lblLabel(0)", "lblLabel(2)"})
      QTest::newRow(*name ? name : "the box") << QString(name);
  }
  void clickingTheBoxOrALabelHidesIt() {
    QFETCH(QString, target);
    frmAbout about(folder_.path(), 96);
    about.show();
    QWidget* widget =
        target.isEmpty() ? static_cast<QWidget*>(&about) : about.findChild<QLabel*>(target);
    QVERIFY(widget);
    // The box is clicked at (5, 5) on itself; a label is clicked at (2, 2) inside its own area.
    QTest::mouseClick(widget, Qt::LeftButton, {}, target.isEmpty() ? QPoint(5, 5) : QPoint(2, 2));
    QVERIFY(!about.isVisible());
    QVERIFY(about.IsLoaded());  // hidden, not unloaded
    QVERIFY(opened_.isEmpty());
  }

  void showModalReturnsWhenClickedAndReloadsAfterTheCloseBox() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("pics"));
    QVERIFY(WriteJpeg(folder.filePath("pics/about.jpg"), {405, 265}));
    QWidget owner;
    owner.setGeometry(300, 200, 400, 470);
    owner.show();
    // A separate folder, because this test deletes its picture later and the other tests still
    // need the pictures in folder_.
    frmAbout about(folder.path(), 96, &owner);

    ClickWhenShown(about);
    about.ShowModal();
    QVERIFY(!about.isVisible());
    QVERIFY(about.isModal());
    // Centred on its owner.
    QVERIFY((about.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            2);

    // The close box unloads it; the next showing loads it again, which reads
    // the picture afresh (gone by now).
    about.show();
    QVERIFY(about.close());
    QVERIFY(!about.IsLoaded());
    QVERIFY(about.HasPicture());
    // The picture is removed after the close, so HasPicture going false on the next showing proves
    // the file was read again.
    QVERIFY(QFile::remove(folder.filePath("pics/about.jpg")));
    ClickWhenShown(about);
    about.ShowModal();
    QVERIFY(about.IsLoaded());
    QVERIFY(!about.HasPicture());
  }

  void ourGamesEntries() {
    const auto& entries = OurGamesEntries();
    QVERIFY(!entries.empty());
    QStringList keys;
    // An index loop, because OpenOurGame takes the entry's position.
    for (size_t i = 0; i < entries.size(); ++i) {
      const OurGameEntry& e = entries[i];
      QVERIFY(e.caption.contains('&'));
      QCOMPARE(e.url.scheme(), QString("https"));
      QCOMPARE(e.url.host(), QString("www.example.com"));
      keys << e.iconKey;
      QVERIFY(OpenOurGame(int(i)));
      QCOMPARE(opened_.last(), e.url);
    }
    // The keys are pictures the main window's image list holds.
    QCOMPARE(keys, QStringList({"GAMES", "HOME"}));
    // Counts the opens so far, so the test can show that indexes -1 and size() are refused without
    // opening anything.
    const qsizetype count = opened_.size();
    QVERIFY(!OpenOurGame(-1));
    QVERIFY(!OpenOurGame(int(entries.size())));
    QCOMPARE(opened_.size(), count);
  }

  void sendMailCarriesProductAndVersion() {
    QVERIFY(SendMail());
    QCOMPARE(opened_.size(), 1);
    const QUrl url = opened_.first();
    QCOMPARE(url, SupportMailUrl());
    QCOMPARE(url.scheme(), QString("mailto"));
    QCOMPARE(url.path(), QString("support@example.com"));
    QCOMPARE(QUrlQuery(url).queryItemValue("subject", QUrl::FullyDecoded),
             QString("Orvane Stakkal Pro 1.004"));
    // What the mail program receives: spaces escaped, nothing else in the way.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QString("mailto:support@example.com?subject=Orvane%20Stakkal%20Pro%201.004"));
    QCOMPARE(WebSiteUrl().host(), QString("www.example.com"));
  }

  void anOpenerThatFailsIsNotReported() {
    // Saves the recorder installed by initTestCase and restores it at the end, so the tests that
    // follow still record.
    const LinkOpener mine = SetLinkOpener([](const QUrl&) { return false; });
    frmAbout about(folder_.path(), 96);
    about.show();
    QTest::mouseClick(about.lblWebSite(), Qt::LeftButton);
    // A failed open leaves the box showing, just as a successful one does.
    QVERIFY(about.isVisible());
    QVERIFY(!SendMail());
    SetLinkOpener(mine);
  }
};

// QTEST_MAIN creates the application object and runs each private slot as a test; the moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
