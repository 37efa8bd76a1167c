// The program as the player meets it: start-up, the game window's menus and
// their check marks, the keyboard, rendering, and bad data that must not stop it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/dialogs/frmHelp.h"
#include "shell/lang/OwnTexts.h"
#include "shell/mainwindow/Colors.h"
#include "shell/mainwindow/FlatButton.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainCommands.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/WellView.h"
#include "shell/musicbox/frmMusic.h"
#include "shell/scores/frmHighScore.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

QStringList Checked(const QList<QAction*>& actions) {
  QStringList names;
  for (QAction* a : actions)
    if (a->isChecked()) names << a->objectName();
  return names;
}

// The back buffer's colour in the middle of a cell.
QRgb CellPixel(MainWindow& w, int col, int row) {
  const int cs = w.metrics().cellSize;
  return w.well()->BackBuffer().pixel(1 + cs * (col - 1) + cs / 2, 1 + cs * (row - 1) + cs / 2);
}

bool BackdropShown(const Startup& startup) {
  return startup.BackdropWindow() && startup.BackdropWindow()->isVisible();
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartRunsInOrderAndWritesDefaults() {
    ProgramRun pf;
    QVERIFY(pf.Run());
    QCOMPARE(pf.startup->Trace(),
             QStringList({"version ", "register", "dpi 96", "splash", "settings", "frmMusic",
                          "frmPics", "frmHighScore", "frmMain", "splash unloaded", "ready"}));
    MainWindow& w = pf.Window();
    QVERIFY(w.isVisible());
    QVERIFY(!pf.store->NeedsDefaults());
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Classic Quadrel");
    const MainMenus& m = w.menus();
    QVERIFY(m.mnuSound->isChecked());
    QVERIFY(m.mnuHint->isChecked());
    QVERIFY(m.mnuShowDisLines->isChecked());
    QVERIFY(!m.mnuFillLines->isChecked());
    QVERIFY(m.mnuFullScreen->isChecked());
    QVERIFY(m.mnuKeyboard->isChecked() && !m.mnuGamePad->isChecked());
    QVERIFY(m.mnuRotateLeft->isChecked() && !m.mnuRotateRight->isChecked());
    QCOMPARE(Checked(m.mnuStartLevel->actions()), QStringList({"mnuLevel0"}));
    QCOMPARE(Checked(m.mnuSkins->actions()), QStringList({"mnuSkin5"}));
    QCOMPARE(Checked(m.mnuGameType->actions()), QStringList({"mnuClassicQuadrel"}));
    QCOMPARE(Checked(m.mnuLanguages->actions()), QStringList({"mnuEnglish"}));
    QCOMPARE(w.label("lblHighScores")->text(), "1000");
    // Full screen is the default: the backdrop follows the window's first paint.
    QVERIFY(QTest::qWaitFor([&] { return BackdropShown(*pf.startup); }, 30000));
    QVERIFY(pf.dialogs.questions.isEmpty() && pf.dialogs.criticals.isEmpty());
  }

  void sameVersionDoesNotRegister() {
    ProgramRun pf;
    PrepareStore(pf);
    pf.store->WriteSettingString(SettingKey::Main, "Quadrel Type",
                                 " " + QString::number(kGameTypes + 1));  // out of range
    QVERIFY(pf.Run());
    QVERIFY(!pf.startup->Registered());
    QCOMPARE(pf.startup->StoredVersion(), "1.004");
    QCOMPARE(pf.Window().game().Settings().GameType, 1);
    QCOMPARE(pf.Window().windowTitle(), "Orvane Stakkal Pro - Classic Quadrel");
  }

  void largeFontsUseTheLargeLayout() {
    ProgramRun pf;
    QVERIFY(pf.Start({}, 120));
    MainWindow& w = pf.Window();
    QCOMPARE(w.well()->size(), QSize(316, 564));
    QCOMPARE(w.metrics().cellSize, 31);
    QVERIFY(!w.startButton(ButtonPair::Large)->isHidden());
    QVERIFY(w.startButton(ButtonPair::Small)->isHidden());
    QVERIFY(StartGame(w, pf.clock));
    QVERIFY(!w.pauseButton(ButtonPair::Large)->isHidden());
    QTest::keyClick(w.well(), Qt::Key_P);
    QVERIFY(w.game().Globals().Paused);
    QVERIFY(w.pausePicture()->isVisible());
    QVERIFY(!w.startButton(ButtonPair::Large)->isHidden());
    QVERIFY(w.pauseButton(ButtonPair::Large)->isHidden());
    QVERIFY(w.startButton(ButtonPair::Small)->isHidden());
  }

  // A language chosen during a pause renames the paused window.
  void pausedTitleInTheChosenLanguage() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));
    QTest::keyClick(w.well(), Qt::Key_P);
    QVERIFY(
        RunGame(w, pf.clock, [&w] { return w.windowTitle() == "Orvane Stakkal Pro - Paused"; }));
    w.menus().languages[5]->trigger();        // German
    QTest::keyClick(w.well(), Qt::Key_Left);  // refused, but it wakes the paused game
    QVERIFY(RunGame(w, pf.clock, [&w] { return w.windowTitle() == "Orvane Stakkal Pro - Pause"; }));
    // Resumed, the window has the game type's title again.
    w.startButton(ButtonPair::Small)->click();
    QVERIFY(RunGame(w, pf.clock, [&w] { return !w.game().Globals().Paused; }));
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Classic Quadrel");
    QVERIFY(w.pausePicture()->isHidden());
  }

  // What the window shows follows the game: during a game the Pause button
  // and no Rotate items; when the well is full the game-over picture, the
  // Start button and the Rotate items of a type whose pieces turn.
  void theWindowFollowsTheGameToItsEnd() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Starting Level", " 9"}}));
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    QVERIFY(StartGame(w, pf.clock));
    QVERIFY(!m.mnuRotateRight->isEnabled() && !m.mnuRotateLeft->isEnabled());
    QVERIFY(!w.pauseButton(ButtonPair::Small)->isHidden());
    QVERIFY(w.startButton(ButtonPair::Small)->isHidden());
    for (int drops = 0; drops < 200 && w.game().State().IsRunning(); ++drops) {
      QTest::keyClick(w.well(), Qt::Key_Space);
      RunGame(
          w, pf.clock, [] { return false; }, 300);  // the landing and the next piece
    }
    QVERIFY(RunGame(w, pf.clock, [&w] { return w.gameOverPicture()->isVisible(); }));
    QVERIFY(!w.game().State().IsRunning());
    QVERIFY(!w.startButton(ButtonPair::Small)->isHidden());
    QVERIFY(w.pauseButton(ButtonPair::Small)->isHidden());
    QVERIFY(!w.pausePicture()->isVisible());
    QVERIFY(m.mnuRotateRight->isEnabled() && m.mnuRotateLeft->isEnabled());
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Classic Quadrel");
  }

  void otherResolutionEndsAfterMessage45() {
    ProgramRun pf;
    QVERIFY(!pf.Start({}, 144));
    QCOMPARE(pf.dialogs.criticals.size(), 1);
    QVERIFY(pf.dialogs.criticals[0].contains("resolution"));
    QVERIFY(!pf.Window().isVisible());
  }

  void gameTypeCommands() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    QStringList items;  // family by family, each by id, a line between families
    for (const QAction* a : m.mnuGameType->actions())
      items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(items, QStringList({"mnuKidsQuadrel", "-", "mnuClassicQuadrel", "mnuAdvancedQuadrel",
                                 "mnuMagicQuadrel", "-", "mnuQuintel2", "mnuAdvancedQuintel2",
                                 "mnuMagicQuintel", "-", "mnuQuintel", "mnuAdvancedQuintel",
                                 "mnuMagicRealQuintel"}));
    QCOMPARE(m.gameType[4]->text(), "A&dvanced Real Quintel");

    w.commands().CommandGameType(2);  // no game: no question
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Advanced Quadrel");
    QCOMPARE(Checked(m.mnuGameType->actions()), QStringList({"mnuAdvancedQuadrel"}));
    QVERIFY(!m.mnuRotateRight->isEnabled() && !m.mnuRotateLeft->isEnabled());
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Quadrel Type"), " 2");
    w.commands().CommandGameType(7);
    QVERIFY(m.mnuRotateRight->isEnabled() && m.mnuRotateLeft->isEnabled());
    QVERIFY(pf.dialogs.questions.isEmpty());

    QVERIFY(StartGame(w, pf.clock));
    pf.dialogs.answers = {false};
    m.gameType[5]->trigger();  // through the menu, as the player does
    QCOMPARE(pf.dialogs.questions.size(), 1);
    QCOMPARE(w.game().Settings().GameType, 7);
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Kids Quadrel");
    QCOMPARE(Checked(m.mnuGameType->actions()), QStringList({"mnuKidsQuadrel"}));
    QVERIFY(w.game().State().IsRunning());

    pf.dialogs.answers = {true};
    m.gameType[5]->trigger();
    QCOMPARE(w.game().Settings().GameType, 5);
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Quintel");
    QCOMPARE(Checked(m.mnuGameType->actions()), QStringList({"mnuQuintel2"}));
    QVERIFY(RunGame(w, pf.clock, [&w] { return w.game().State().Piece != 0; }));
    QVERIFY(w.game().State().IsRunning());
  }

  void optionCommandsMarkAndSave() {
    ProgramRun pf;
    PrepareStore(pf);
    pf.store->WriteSettingString(SettingKey::Main, "Fill Lines", "maybe");
    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    auto stored = [&](const char* name) {
      return pf.store->ReadSettingString(SettingKey::Main, name);
    };

    m.mnuLevel[3]->trigger();
    QCOMPARE(Checked(m.mnuStartLevel->actions()), QStringList({"mnuLevel3"}));
    QCOMPARE(stored("Starting Level"), " 3");

    m.mnuSound->trigger();
    QVERIFY(!m.mnuSound->isChecked());
    QCOMPARE(stored("Play Sounds"), "false");

    // A damaged flag reads as off, for the menu as for the game.
    QVERIFY(!m.mnuFillLines->isChecked());
    QCOMPARE(stored("Fill Lines"), "false");
    m.mnuFillLines->trigger();
    QVERIFY(m.mnuFillLines->isChecked());
    QCOMPARE(stored("Fill Lines"), "true");

    m.mnuRotateRight->trigger();
    QVERIFY(m.mnuRotateRight->isChecked() && !m.mnuRotateLeft->isChecked());
    QCOMPARE(stored("Rotate Figure"), "right");

    m.mnuFullScreen->trigger();
    QVERIFY(!m.mnuFullScreen->isChecked());
    QVERIFY(!BackdropShown(*pf.startup));
    QCOMPARE(stored("Screen Mode"), " 0");

    m.mnuGamePad->trigger();  // no pad on this machine
    QCOMPARE(pf.dialogs.criticals.size(), 1);
    QVERIFY(m.mnuKeyboard->isChecked() && !m.mnuGamePad->isChecked());
    QCOMPARE(w.game().Settings().GamePadMode, 0);

    m.languages[5]->trigger();  // German
    QCOMPARE(Checked(m.mnuLanguages->actions()), QStringList({"mnuGerman"}));
    QCOMPARE(stored("Language"), "German");
    QVERIFY(m.mnuNewGame->text() != "&New Game");
  }

  // Every option command writes its value to the settings file at once: read
  // back through a store of its own, as the next start would read it. The
  // control stored is the game pad, which this machine does not have: the
  // keyboard steers this run, and choosing it is what is saved.
  void everyOptionCommandReachesTheFile() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Game Control", " 1"}}));
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();
    pf.dialogs.color = QColor(255, 0, 0);
    auto inFile = [&pf](const char* name, SettingKey key = SettingKey::Main) {
      return SettingsStore(pf.dir.filePath("settings.ini")).ReadSettingString(key, name);
    };
    struct Row {
      QAction* action;
      const char* name;
      QString text;
    };
    const Row rows[] = {
        {m.mnuLevel[3], "Starting Level", " 3"},
        {m.mnuSkin[2], "Skin", " 2"},
        {m.mnuRotateRight, "Rotate Figure", "right"},
        {m.mnuSound, "Play Sounds", "false"},
        {m.mnuMusic, "Play Music", "true"},
        {m.mnuHint, "Hint", "false"},
        {m.mnuShowDisLines, "DisLines", "false"},
        {m.mnuFillLines, "Fill Lines", "true"},
        {m.mnuFullScreen, "Screen Mode", " 1"},
        {m.mnuKeyboard, "Game Control", " 0"},
        {m.languages[5], "Language", "German"},
        {m.mnuBackgroundColor, "BackgroundColor", " 255"},
        {m.gameType[4], "Quadrel Type", " 4"},  // last: this type does not turn
    };
    for (const Row& row : rows) {
      QVERIFY2(inFile(row.name) != row.text, row.name);
      row.action->trigger();
      QVERIFY2(RunGame(
                   w, pf.clock, [&] { return inFile(row.name) == row.text; }, 1000),
               qPrintable(QStringLiteral("%1 is \"%2\"").arg(row.name, inFile(row.name))));
    }

    // The Music Box's OK: a slot out of the list, and the music off.
    pf.dialogs.whileModal = [](QDialog& d) {
      auto& box = static_cast<frmMusic&>(d);
      box.chkMusic(3)->click();
      box.optMusicOff()->click();
      box.cmdOptionsOk()->click();
    };
    QCOMPARE(inFile("Music3", SettingKey::Music), "1");
    m.mnuMusicBox->trigger();
    QCOMPARE(inFile("Music3", SettingKey::Music), "0");
    QCOMPARE(inFile("Play Music"), "false");
    QVERIFY(!w.shellSettings().MusicOn && !m.mnuMusic->isChecked());
  }

  // A write that does not reach the disk (here a folder stands where the
  // file was) is told to the player, in the same words whichever change it
  // was; the change itself holds for this run.
  void aFailedWriteIsTold_data() {
    QTest::addColumn<bool>("musicBox");
    QTest::newRow("option command") << false;
    QTest::newRow("Music Box") << true;
  }
  void aFailedWriteIsTold() {
    QFETCH(bool, musicBox);
    ProgramFolder pf;
    PrepareStore(pf);
    Startup startup(pf.Options());
    QVERIFY(startup.Run());
    MainWindow& w = *startup.Main();
    const QString file = pf.dir.filePath("settings.ini");
    QVERIFY(QFile::remove(file) && QDir().mkdir(file));
    if (musicBox) {
      pf.dialogs.whileModal = [](QDialog& d) {
        auto& box = static_cast<frmMusic&>(d);
        box.optMusicOn()->click();
        box.cmdOptionsOk()->click();
      };
      w.menus().mnuMusicBox->trigger();
      QVERIFY(w.shellSettings().MusicOn);
    } else {
      w.menus().mnuSound->trigger();
      QVERIFY(!w.game().Settings().Sounds);
    }
    QVERIFY(QTest::qWaitFor([&] { return !pf.dialogs.warnings.isEmpty(); }, 30000));
    QCOMPARE(pf.dialogs.warnings.size(), 1);
    QCOMPARE(pf.dialogs.warnings[0], OwnTextOf(OwnText::SettingsNotSaved, w.InterfaceLanguage())
                                         .arg(QDir::toNativeSeparators(file)));
  }

  void hintFollowsTheCommandDuringAGame() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    auto barsShown = [&w] {
      int n = 0;
      for (int c = 1; c <= 10; ++c) n += w.hintBar(c)->isVisible();
      return n;
    };
    QVERIFY(StartGame(w, pf.clock));
    QVERIFY(barsShown() > 0);
    w.menus().mnuHint->trigger();
    QCOMPARE(barsShown(), 0);
    QVERIFY(!w.menus().mnuHint->isChecked());
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Hint"), "false");
    w.menus().mnuHint->trigger();
    QVERIFY(barsShown() > 0);
    QVERIFY(w.menus().mnuHint->isChecked());
  }

  void colourChooser() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    const QRgb before = CellPixel(w, 1, 18);

    pf.dialogs.color.reset();  // Cancel
    w.menus().mnuBackgroundColor->trigger();
    QCOMPARE(pf.dialogs.colorOpenings, 1);
    // It opens at the well's colour.
    QCOMPARE(pf.dialogs.colorOpenedAt, FromStoredColor(kDefaultBackColor));
    QCOMPARE(w.shellSettings().BoardBackColor, kDefaultBackColor);
    QCOMPARE(CellPixel(w, 1, 18), before);

    pf.dialogs.color = QColor(255, 0, 0);
    w.menus().mnuBackgroundColor->trigger();
    QCOMPARE(w.shellSettings().BoardBackColor, 255u);
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "BackgroundColor"), " 255");
    QCOMPARE(QColor(CellPixel(w, 1, 18)), QColor(255, 0, 0));
    w.menus().mnuBackgroundColor->trigger();
    QCOMPARE(pf.dialogs.colorOpenedAt, QColor(255, 0, 0));
  }

  void keysAndSkinsRedrawAtOnce() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));
    const GameRecord& s = w.game().State();
    const int x = s.PieceX;
    const auto cells = s.Cells;
    QTest::keyClick(w.well(), Qt::Key_Left);  // delivered, drawn: no waiting
    QCOMPARE(s.PieceX, x - 1);
    QVERIFY(s.Cells != cells);

    int col = 0, row = 0;
    for (int r = 1; r <= kRows && !col; ++r)
      for (int c = 1; c <= kColumns && !col; ++c)
        if (s.Cell(c, r) >= 1 && s.Cell(c, r) <= 7) col = c, row = r;
    QVERIFY(col != 0);
    const QRgb skin5 = CellPixel(w, col, row);
    const auto kept = s.Cells;
    w.menus().mnuSkin[1]->trigger();
    QVERIFY(CellPixel(w, col, row) != skin5);
    QCOMPARE(s.Cells, kept);
    QCOMPARE(Checked(w.menus().mnuSkins->actions()), QStringList({"mnuSkin1"}));
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Skin"), " 1");
  }

  void missingDataAndDamagedSettingsDoNotStopIt() {
    ProgramRun pf(false);  // no pictures at all
    QDir(pf.Path() + "/languages").removeRecursively();
    QFile f(pf.dir.filePath("settings.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02[General\nSkin=abc\nRun Registry=no\nVersion of Game=1.004\n=\n\xff\xfe");
    f.close();
    pf.ReopenStore();
    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    QVERIFY(w.isVisible());
    QVERIFY(!w.pictures().HasPicture(1));
    QVERIFY(StartGame(w, pf.clock));
    QTest::keyClick(w.well(), Qt::Key_Space);
    QVERIFY(w.game().State().IsRunning());
  }

  // One damaged value in a player's customised file: every other value
  // survives the start untouched, only the damaged one is written back (after
  // a copy of the file), and the player is told once, in their language.
  void aDamagedSettingCostsNothingElse() {
    ProgramRun pf;
    PrepareStore(pf);
    const QList<QPair<const char*, QString>> mine = {
        {"Starting Level", "3"},     {"Fill Lines", "true"}, {"Play Sounds", "false"},
        {"Language", "German"},      {"Skin", "abc"},        {"Rotate Figure", "right"},
        {"BackgroundColor", " 255"}, {"Quadrel Type", " 3"}, {"Screen Mode", " 0"},
        {"Hint", "false"},           {"DisLines", "false"},  {"Game Control", " 0"}};
    for (const auto& [name, text] : mine)
      pf.store->WriteSettingString(SettingKey::Main, name, text);
    pf.ReopenStore();
    QStringList written;
    pf.store->SetWriteObserver(
        [&](SettingKey, const QString& name, const QString&) { written << name; });

    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    QCOMPARE(written, QStringList{"Skin"});
    for (const auto& [name, text] : mine)
      QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, name),
               QString(name) == "Skin" ? " 5" : text);
    QCOMPARE(w.game().Settings().GameType, 3);
    QCOMPARE(w.shellSettings().BoardBackColor, 255u);
    QCOMPARE(w.windowTitle(), "Orvane Stakkal Pro - Real Quintel");
    QVERIFY(w.menus().mnuRotateRight->isChecked());
    QSettings copy(pf.dir.filePath("settings.ini.damaged"), QSettings::IniFormat);
    QCOMPARE(copy.value("Skin").toString(), "abc");
    QVERIFY(QTest::qWaitFor([&] { return !pf.dialogs.warnings.isEmpty(); }, 30000));
    QCOMPARE(pf.dialogs.warnings.size(), 1);
    // The value as the menus name it, in the player's language.
    QVERIFY2(pf.dialogs.warnings[0].startsWith("Einige Einstellungen") &&
                 pf.dialogs.warnings[0].contains("Aussehen der Steine") &&
                 !pf.dialogs.warnings[0].contains("Skin"),
             qPrintable(pf.dialogs.warnings[0]));
  }

  // The notice names values as the player knows them and tells a missing one
  // from a damaged one.
  void theRepairNoticeNamesSettingsAsThePlayerKnowsThem() {
    ProgramRun pf;
    PrepareStore(pf, {{"Screen Mode", " 0"}, {"Key Left", "Ctrl+Q"}, {"Pad Drop", " 99"}});
    {
      QSettings file(pf.dir.filePath("settings.ini"), QSettings::IniFormat);
      file.remove("Skin");
    }
    pf.ReopenStore();
    QVERIFY(pf.Run());
    QVERIFY(QTest::qWaitFor([&] { return !pf.dialogs.warnings.isEmpty(); }, 30000));
    const QString notice = pf.dialogs.warnings[0];
    for (const char* words :
         {"Figures of Blocks (missing)", "Controls: Move left", "Controls: Game pad, Drop"})
      QVERIFY2(notice.contains(QLatin1String(words)), qPrintable(notice));
    for (const char* key : {"Skin", "Key Left", "Pad Drop", "Move left (missing)"})
      QVERIFY2(!notice.contains(QLatin1String(key)), qPrintable(notice));
  }

  // A best-ten table with a stray zero byte keeps its entries; the player is
  // told once and the old file stays beside the mended one.
  void aDamagedTableIsMendedAndTold() {
    ProgramRun pf;
    PrepareStore(pf);
    QByteArray table;
    for (int k = 0; k < 10; ++k)
      table += QStringLiteral("Player%1:%2\r\n").arg(k).arg(5000 - k * 100).toUtf8();
    QFile f(pf.Path() + "/scores/scores.lst");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(table + QByteArray(1, '\0'));
    f.close();
    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    QCOMPARE(w.label("lblHighScores")->text(), "5000");
    QVERIFY(QTest::qWaitFor([&] { return !pf.dialogs.warnings.isEmpty(); }, 30000));
    w.commands().CommandGameType(1);  // read again: no second message
    QTest::qWait(50);
    QCOMPARE(pf.dialogs.warnings.size(), 1);
    QVERIFY(pf.dialogs.warnings[0].contains("scores.lst.damaged"));
    QFile mended(pf.Path() + "/scores/scores.lst");
    QVERIFY(mended.open(QIODevice::ReadOnly));
    QCOMPARE(mended.readAll(), table);
  }

  void helpMenuAndTheSecondaryWindows() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    const MainMenus& m = w.menus();

    // F1 opens the program's help window at the file of the language.
    for (const auto& [language, file] :
         {std::pair{"Russian", "ostakkalr.hlp"}, std::pair{"Swedish", "ostakkale.hlp"}}) {
      w.shellSettings().LanguageName = language;
      m.mnuContents->trigger();
      QVERIFY(w.helpWindow() && w.helpWindow()->isVisible());
      QCOMPARE(w.helpWindow()->CurrentFile(), pf.Path() + "/help/" + file);
    }

    // About: the well is kept painted while the box is up, and redrawn after.
    bool timerWhileOpen = false;
    pf.dialogs.whileAbout = [&] { timerWhileOpen = w.repaintTimerOn(); };
    m.mnuAbout->trigger();
    QCOMPARE(pf.dialogs.aboutShown, 1);
    QVERIFY(timerWhileOpen);
    QVERIFY(!w.repaintTimerOn());

    // The maker's links go where the links module says.
    m.mnuMail->trigger();
    m.ourGames.at(1)->trigger();
    QCOMPARE(pf.dialogs.urls, QList<QUrl>({SupportMailUrl(), OurGamesEntries().at(1).url}));
    QCOMPARE(m.ourGames.size(), OurGamesEntries().size());

    // The Music Box, modal: Music On and OK set the Music mark and store it;
    // Cancel puts back what is stored.
    QVERIFY(m.mnuMusic->isChecked() == false);
    pf.dialogs.whileModal = [](QDialog& d) {
      auto& box = static_cast<frmMusic&>(d);
      box.optMusicOn()->click();
      box.cmdOptionsOk()->click();
    };
    m.mnuMusicBox->trigger();
    QCOMPARE(pf.dialogs.modalShown, 1);
    QVERIFY(m.mnuMusic->isChecked());
    QVERIFY(w.shellSettings().MusicOn);
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Play Music"), "true");
    pf.dialogs.whileModal = [](QDialog& d) {
      static_cast<frmMusic&>(d).optMusicOff()->click();  // then Escape: Cancel
    };
    m.mnuMusicBox->trigger();
    QVERIFY(m.mnuMusic->isChecked());
    QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Play Music"), "true");

    // The best-scores dialog asks for the repaint timer while it is up.
    auto* scores = w.findChild<frmHighScore*>();
    QVERIFY(scores);
    emit scores->RepaintTimerWanted(true);
    QVERIFY(w.repaintTimerOn());
    emit scores->RepaintTimerWanted(false);
    QVERIFY(!w.repaintTimerOn());
  }

  // Options > Window Size: the window, its pictures, its faces and the
  // dialogs at 150 or 200 per cent at once, stored, and back at 100; the
  // keys play as before. The next start comes up at the stored size.
  void windowSizeEnlargesEverythingAtOnce() {
    ProgramFolder pf;
    PrepareStore(pf, {{"Screen Mode", " 0"}});
    // The sharp twin of a block of the stored skin: two colours side by side.
    const QColor left(200, 30, 30), right(30, 30, 200);
    QImage sharp(50, 50, QImage::Format_RGB32);
    sharp.fill(left);
    QPainter(&sharp).fillRect(25, 0, 25, 50, right);
    QVERIFY(sharp.save(pf.Path() + "/pics/skins/skin5/1@2x.jpg", "JPG", 100));
    const int ratio = int(qApp->devicePixelRatio());
    const double face = QApplication::font().pointSizeF();
    QSize client;
    {
      // Its own start-up, ended before the next start below.
      Startup startup(pf.Options());
      QVERIFY(startup.Run());
      MainWindow& w = *startup.Main();
      const MainMenus& m = w.menus();
      QCOMPARE(Checked(m.mnuWindowSize->actions()), QStringList{"mnuWindowSize100"});
      client = w.clientSize();
      const QSize about = w.AboutBox().size();
      QVERIFY(StartGame(w, pf.clock));
      const GameRecord& s = w.game().State();
      struct Case {
        int percent, cellSize;
      } cases[] = {{150, 37}, {200, 50}, {100, 25}};
      for (const Case& c : cases) {
        const QString name = QStringLiteral("mnuWindowSize%1").arg(c.percent);
        m.mnuWindowSize->findChild<QAction*>(name)->trigger();
        const double scale = c.percent / 100.0;
        auto near = [scale](QSize now, QSize designed) {
          return std::abs(now.width() - designed.width() * scale) <= 1 &&
                 std::abs(now.height() - designed.height() * scale) <= 1;
        };
        QCOMPARE(Checked(m.mnuWindowSize->actions()), QStringList{name});
        QCOMPARE(pf.store->ReadSettingString(SettingKey::Main, "Window Size"),
                 QStringLiteral(" %1").arg(c.percent));
        QVERIFY2(near(w.clientSize(), client), qPrintable(name));
        QCOMPARE(w.metrics().cellSize, c.cellSize);
        QCOMPARE(w.well()->BackBuffer().size(),
                 QSize(1 + 10 * c.cellSize, 1 + 18 * c.cellSize) * ratio);
        // Blocks from the sharp pictures once enlarged: both halves keep their colour.
        const QImage& block = w.pictures().Cell(1);
        const int cs = c.cellSize;
        const QColor a = block.pixelColor(cs / 5 * ratio, cs / 2 * ratio);
        const QColor b = block.pixelColor(cs * 4 / 5 * ratio, cs / 2 * ratio);
        if (c.percent > 100 || ratio > 1) {
          QVERIFY2(std::abs(a.red() - left.red()) < 30 && std::abs(b.blue() - right.blue()) < 30,
                   qPrintable(name));
        }
        // The falling piece is drawn in the new well at once.
        QVERIFY(CellPixel(w, s.PieceX, s.PieceY) != CellPixel(w, 1, 18));
        // The dialogs and the toolkit's boxes follow.
        QVERIFY2(near(w.AboutBox().size(), about), qPrintable(name));
        QCOMPARE(QApplication::font().pointSizeF(), face * scale);
        // The keys play as before.
        const int x = s.PieceX;
        QTest::keyClick(w.well(), Qt::Key_Left);
        QCOMPARE(s.PieceX, x - 1);
      }
      m.mnuWindowSize->findChild<QAction*>("mnuWindowSize200")->trigger();
    }
    QCOMPARE(QApplication::font().pointSizeF(), face);

    Startup again(pf.Options());
    QVERIFY(again.Run());
    MainWindow& w = *again.Main();
    QCOMPARE(w.metrics().zoom, 200);
    QCOMPARE(Checked(w.menus().mnuWindowSize->actions()), QStringList{"mnuWindowSize200"});
    QVERIFY(std::abs(w.clientSize().width() - 2 * client.width()) <= 1);
    auto* scores = w.findChild<frmHighScore*>();
    QVERIFY(scores);
    QVERIFY(scores->width() > 2 * 3735 / 15 - 2);
  }

  // Every item of every menu has an access letter of its own, in each of the
  // nine languages: the language files and the program's own texts as the
  // menus show them.
  void accessLettersAreUniqueInEveryMenuAndLanguage() {
    ProgramRun pf;
    for (const LanguageRow& row : kLanguageTable)
      QFile::copy(QStringLiteral(OSTAK_SOURCE_DIR "/data/languages/") + row.file,
                  pf.Path() + "/languages/" + row.file);
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    QStringList faults;
    for (int i = 0; i < kLanguageCount; ++i) {
      w.commands().CommandLanguage(i);
      QList<QWidget*> menus{w.menuBar()};
      for (QMenu* menu : w.menuBar()->findChildren<QMenu*>()) menus << menu;
      for (QWidget* menu : menus) {
        QMap<QChar, QStringList> byLetter;
        for (QAction* a : menu->actions()) {
          if (a->isSeparator() || !a->isVisible()) continue;
          const QString text = a->text();
          QChar letter;
          for (qsizetype k = 0; k + 1 < text.size(); ++k) {
            if (text[k] != u'&') continue;
            if (text[k + 1] == u'&') {
              ++k;
              continue;
            }
            letter = text[k + 1].toLower();
            break;
          }
          if (letter.isNull())
            faults << QStringLiteral("%1, %2: \"%3\" has none")
                          .arg(QString::fromLatin1(kLanguageTable[i].name), menu->objectName(),
                               text);
          else
            byLetter[letter] << text;
        }
        for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
          if (it.value().size() > 1)
            faults << QStringLiteral("%1, %2: %3 for %4")
                          .arg(QString::fromLatin1(kLanguageTable[i].name), menu->objectName(),
                               QString(it.key()), it.value().join(QStringLiteral(", ")));
      }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }

  void fullScreenFollowsTheWindow() {
    ProgramRun pf;
    PrepareStore(pf);
    pf.store->WriteSettingString(SettingKey::Main, "Screen Mode", " 1");
    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitFor([&] { return BackdropShown(*pf.startup); }, 30000));
    frmBackGround& backdrop = *pf.startup->BackdropWindow();
    QVERIFY(backdrop.isVisible() && backdrop.LaidOut());
    w.showMinimized();
    QVERIFY(QTest::qWaitFor([&] { return backdrop.isMinimized(); }, 30000));
    w.showNormal();
    QVERIFY(QTest::qWaitFor([&] { return !backdrop.isMinimized(); }, 30000));
    w.menus().mnuFullScreen->trigger();
    QVERIFY(!backdrop.isVisible());
    w.menus().mnuFullScreen->trigger();
    QVERIFY(backdrop.isVisible());
  }

  void closingDuringAGameAsksNothing() {
    ProgramRun pf;
    QVERIFY(pf.Start());
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));
    QSignalSpy closed(&w, &MainWindow::Closed);
    w.menus().mnuExit->trigger();
    QCOMPARE(closed.size(), 1);
    QVERIFY(pf.dialogs.questions.isEmpty());
    QCOMPARE(w.game().Globals().AbortGame, 1);
    QVERIFY(!w.driver().Armed());
    QVERIFY(!BackdropShown(*pf.startup));
  }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
