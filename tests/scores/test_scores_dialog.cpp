// The best-ten dialog: layout, marks on the new entry and the two ways out.
#include <QApplication>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "shell/scores/HighScores.h"
#include "shell/scores/frmHighScore.h"

using namespace ostak;

namespace {

QString Text(int line) { return line == 36 ? QStringLiteral("Bestenliste") : QString(); }

// Runs `inside` once the modal dialog is up, in its own event loop, then
// leaves it with `leave`. It waits for the dialog's show event, however long
// a busy machine takes to come to it.
class WhenShown : public QObject {
 public:
  // The helper is parented to the dialog, so it is deleted with the dialog even if no show event
  // ever comes. The filter must be in place before the modal call starts.
  WhenShown(QWidget& dialog, std::function<void()> then)
      : QObject(&dialog), then_(std::move(then)) {
    dialog.installEventFilter(this);
  }

 protected:
  // On the first Show the filter removes itself so later shows of the dialog do not fire it again.
  // The callback is queued, so it runs from the dialog's own modal event loop after the show has
  // finished, not inside the event. Returning false lets the dialog handle the Show as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this] {
            then_();
            // Each WhileShown call makes a fresh helper, and this frees it once its one callback
            // has run.
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

// Must be called before ShowHighScores, because that call blocks until the dialog is left. `leave`
// is what ends the modal loop so the test can go on.
template <typename Inside, typename Leave>
void WhileShown(frmHighScore& dialog, Inside inside, Leave leave) {
  new WhenShown(dialog, [inside, leave] {
    inside();
    leave();
  });
}

// Rows are numbered from 1 to kHighScoreCount. A row counts as marked only when its name and its
// score are both marked.
QList<int> MarkedRows(const frmHighScore& dialog) {
  QList<int> rows;
  for (int k = 1; k <= kHighScoreCount; ++k) {
    const bool name = frmHighScore::IsMarked(dialog.lblName(k));
    // A row with only one of its two labels marked returns just the negative row number, so any
    // comparison fails and shows which row it was.
    if (name != frmHighScore::IsMarked(dialog.lblScore(k))) return {-k};  // half-marked row
    if (name) rows << k;
  }
  return rows;
}

}  // namespace

class ScoresDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void layout_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("tenthScore");  // inside the frame
    QTest::addColumn<QRect>("ok");
    // The 120-dpi geometry is about 1.25 times the 96-dpi geometry, for example width 249 becomes
    // 311 and height 306 becomes 383.
    QTest::newRow("96") << 96 << QSize(249, 306) << QRect(8, 18, 233, 257)
                        << QRect(168, 232, 57, 17) << QRect(96, 282, 73, 20);
    QTest::newRow("120") << 120 << QSize(311, 383) << QRect(10, 23, 291, 321)
                         << QRect(210, 290, 71, 21) << QRect(120, 353, 91, 25);
  }
  void layout() {
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QFETCH(QRect, frame);
    QFETCH(QRect, tenthScore);
    QFETCH(QRect, ok);
    frmHighScore dialog(Text, dpi);
    QCOMPARE(dialog.size(), size);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.Frame1()->geometry(), frame);
    QCOMPARE(dialog.lblScore(10)->geometry(), tenthScore);
    QCOMPARE(dialog.cmdOk()->geometry(), ok);
    // Label1 is indexed from 0 while lblName and lblScore are indexed from 1, so Label1(9) belongs
    // to the tenth row and reads "10.".
    QCOMPARE(dialog.Label1(9)->text(), QStringLiteral("10."));
    QCOMPARE(dialog.lblName(1)->parentWidget(), dialog.Frame1());
  }

  void marksEveryEntryEqualToTheScore() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // The default table has 700 at index 3. Inserting Ann there pushes the old 700 to index 4 and
    // 100 off the end, so rows 4 and 5 (1-based) hold 700 and row 10 holds 200.
    table.InsertAt(3, QStringLiteral("Ann"), 700);  // 700 twice now, at rows 4 and 5
    frmHighScore dialog(Text, 96);
    QSignalSpy timer(&dialog, &frmHighScore::RepaintTimerWanted);
    QSignalSpy ok(&dialog, &frmHighScore::OkPressed);

    QList<int> marked;
    WhileShown(
        dialog,
        [&] {
          marked = MarkedRows(dialog);
          QCOMPARE(dialog.lblQuadrelType()->text(), QStringLiteral("Kids Quadrel"));
          QCOMPARE(dialog.lblName(4)->text(), QStringLiteral("Ann"));
          QCOMPARE(dialog.lblScore(4)->text(), QStringLiteral("700"));
          QCOMPARE(dialog.lblScore(10)->text(), QStringLiteral("200"));
        },
        [&] { dialog.cmdOk()->click(); });
    // The call blocks until the queued checks have run and the OK click has closed the dialog.
    // Every entry equal to the given score is marked, not only the new one.
    dialog.ShowHighScores(table, QStringLiteral("Kids Quadrel"), 700);

    // After the dialog is left the marks are cleared, so they must be read while it is shown.
    QCOMPARE(marked, (QList<int>{4, 5}));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(MarkedRows(dialog), QList<int>{});
    QCOMPARE(ok.size(), 1);
    // The OK signal carries a value that here equals the table's top score, 1000.
    QCOMPARE(ok.first().first().toDouble(), 1000.0);
    // The repaint timer is asked for once when the dialog opens (true) and once when it is left
    // (false).
    QCOMPARE(timer.size(), 2);
    QCOMPARE(timer[0].first().toBool(), true);
    QCOMPARE(timer[1].first().toBool(), false);

    // Shown again with a score that is nowhere in the table: nothing marked.
    WhileShown(
        dialog, [&] { marked = MarkedRows(dialog); }, [&] { dialog.cmdOk()->click(); });
    dialog.ShowHighScores(table, QStringLiteral("Kids Quadrel"), 0);
    QCOMPARE(marked, QList<int>{});
  }

  void closeBoxBringsBackTheDesignedDialog() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // Zed's 5000 goes to index 0, so with a score of 5000 only row 1 is marked.
    table.InsertAt(0, QStringLiteral("Zed"), 5000);
    frmHighScore dialog(Text, 96);
    dialog.ApplyLanguageTexts();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bestenliste"));
    QSignalSpy timer(&dialog, &frmHighScore::RepaintTimerWanted);
    QSignalSpy ok(&dialog, &frmHighScore::OkPressed);

    QList<int> marked;
    WhileShown(
        dialog, [&] { marked = MarkedRows(dialog); }, [&] { dialog.close(); });
    dialog.ShowHighScores(table, QStringLiteral("Magic Quintel"), 5000);

    QCOMPARE(marked, QList<int>{1});
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ok.size(), 0);
    QCOMPARE(timer.size(), 2);
    QCOMPARE(timer[1].first().toBool(), false);
    // After the close box the dialog is back to its designed texts: the language title is replaced
    // by "High Scores", and the first name shows the designed "Anonymous" rather than Zed.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("High Scores"));
    QCOMPARE(dialog.lblName(1)->text(), QStringLiteral("Anonymous"));
    QCOMPARE(MarkedRows(dialog), QList<int>{});
  }

  void namesAreShownAsTyped() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // Index 2 of the table is row 3 of the dialog. The markup and the ampersand must appear
    // literally, which the plain-text format ensures.
    table.HighScoreNames[2] = QStringLiteral("<b>Bo</b> & Co");
    frmHighScore dialog(Text, 96);
    dialog.FillRows(table, QStringLiteral("Quintel"), 0);
    QCOMPARE(dialog.lblName(3)->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.lblName(3)->text(), QStringLiteral("<b>Bo</b> & Co"));
  }

  // A name longer than its column: the name box takes no more than the table
  // shows, and a long name from an older table ends in a sign of the rest.
  void longNamesFitTheirColumn() {
    QTemporaryDir tmp;
    cHighScores table(tmp.path());
    // 244 W characters are far wider than the name column, so the label must end in an ellipsis
    // (U+2026), fit its width, and keep the full name as its tooltip.
    const QString long244 = QString(244, u'W');
    table.HighScoreNames[0] = long244;
    frmHighScore dialog(Text, 96);
    dialog.FillRows(table, QStringLiteral("Quintel"), 0);
    QLabel* first = dialog.lblName(1);
    QVERIFY(first->text().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(first->font()).horizontalAdvance(first->text()) <= first->width());
    QCOMPARE(first->toolTip(), long244);

    QString typed;
    // The zero timer is queued before AskPlayerName opens its modal box, so it fires inside that
    // box's event loop. It types 60 W characters and accepts.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(box);
      auto* edit = box->findChild<QLineEdit*>();
      QTest::keyClicks(edit, QString(60, u'W'));
      box->accept();
    });
    typed = AskPlayerName(nullptr, QStringLiteral("Name:"));
    // The name box stops input before 60 characters, at a length whose width still fits the first
    // row's label.
    QVERIFY(!typed.isEmpty() && typed.size() < 60);
    QVERIFY2(QFontMetrics(first->font()).horizontalAdvance(typed) <= first->width(),
             qPrintable(typed));
    // What fits is taken whole.
    table.HighScoreNames[0] = typed;
    // A name that fits is shown whole, with no ellipsis.
    dialog.FillRows(table, QStringLiteral("Quintel"), 0);
    QCOMPARE(first->text(), typed);
  }
};

QTEST_MAIN(ScoresDialogTest)
#include "test_scores_dialog.moc"
