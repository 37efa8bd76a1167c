// The devices that come from modules loaded after the window is up: the game
// pad as the window uses it (the query, the Game Pad and Keyboard commands, and
// a virtual pad, attached through SDL before the window loads so that it is
// device 0, steering a real game through tmrGamePad), and the music device,
// whose tracks wait for the media module.
#include <SDL.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/GameTestAccess.h"
#include "shell/mainwindow/DeviceLoader.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/GamePadLink.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MediaLink.h"
#include "shell/mainwindow/WellView.h"
#include "shell/media/MidiAPI.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

int MessageLine(PadStatus status) {
  return status == PadStatus::Unplugged ? 67 : status == PadStatus::NoDriver ? 68 : 69;
}

// A pad plugged in as device 0 for as long as it lives.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  bool Ok() const { return stick_ != nullptr; }
  void Set(int16_t x, int16_t y, bool button1 = false, bool button2 = false) {
    SDL_JoystickSetVirtualAxis(stick_, 0, x);
    SDL_JoystickSetVirtualAxis(stick_, 1, y);
    SDL_JoystickSetVirtualButton(stick_, 0, button1);
    SDL_JoystickSetVirtualButton(stick_, 1, button2);
  }

 private:
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

// The module's synthesiser, as the late device sees it.
struct FakeMusicDevice : IMusicDevice {
  QStringList* calls;
  std::function<void()> ended;
  explicit FakeMusicDevice(QStringList* log) : calls(log) {}
  bool Open(const QString& path, QString*) override {
    *calls << "open " + path;
    return true;
  }
  bool Play(QString*) override {
    *calls << "play";
    return true;
  }
  void Close() override { *calls << "close"; }
  void OnTrackEnded(std::function<void()> f) override { ended = std::move(f); }
  void OnTrackRefused(std::function<void(const QString&)>) override {}
};

// Lets tmrGamePad read the pad a few times. It reads every few milliseconds
// of real time while the game's clock stands still: a busy machine reads later,
// never differently.
void ReadThePad(MainWindow& w, int reads = 3) {
  QSignalSpy ticks(&w.gamePad().ReadTimer(), &QTimer::timeout);
  QVERIFY(QTest::qWaitFor([&] { return ticks.size() >= reads; }, 30000));
}

// Game time passes in steps of 10 ms, the pad read at each, until `done` or
// `limitMs` of game time.
bool PlayWithThePad(MainWindow& w, VirtualClock& clock, const std::function<bool()>& done,
                    int limitMs = 2000) {
  for (int t = 0; t < limitMs && !done(); t += 10) {
    ReadThePad(w, 1);
    clock.Set(clock.NowUs() + 10000);
    w.driver().CatchUp();
  }
  return done();
}

}  // namespace

class DevicesTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutAPadTheKeyboardStays() {
    // Chosen from the menu, and found stored at start-up.
    for (const int stored : {0, 1}) {
      ProgramRun pf;
      PrepareStore(pf,
                   {{"Screen Mode", " 0"}, {"Game Control", QStringLiteral(" %1").arg(stored)}});
      QVERIFY(pf.Run());
      MainWindow& w = pf.Window();
      if (stored == 0) {
        QVERIFY(pf.dialogs.criticals.isEmpty());
        w.menus().mnuGamePad->trigger();
      }
      const PadStatus status = w.gamePad().Status();
      QVERIFY(status != PadStatus::Answered);
      QCOMPARE(pf.dialogs.criticals, QStringList{w.Text(MessageLine(status))});
      QVERIFY(w.menus().mnuKeyboard->isChecked() && !w.menus().mnuGamePad->isChecked());
      QCOMPARE(w.game().Settings().GamePadMode, 0);
      QVERIFY(!w.gamePad().Polling());
      // The fallback holds for this run only: the stored choice survives the
      // start and later saves, until the player chooses for themselves.
      auto storedControl = [&] {
        return pf.store->ReadSettingString(SettingKey::Main, "Game Control");
      };
      QCOMPARE(storedControl(), QStringLiteral(" %1").arg(stored));
      w.menus().mnuSound->trigger();
      QCOMPARE(storedControl(), QStringLiteral(" %1").arg(stored));
      QVERIFY(StartGame(w, pf.clock));
      const int x = w.game().State().PieceX;
      QTest::keyClick(w.well(), Qt::Key_Left);
      QCOMPARE(w.game().State().PieceX, x - 1);
      w.menus().mnuKeyboard->trigger();
      w.menus().mnuSound->trigger();
      QCOMPARE(storedControl(), " 0");
    }
  }

  // The pad steers a game on the test's clock, with pieces that are no
  // squares (a square looks the same however it turns). The pad is read by
  // tmrGamePad in real time; the game's time moves only when the test says.
  void aVirtualPadSteersTheGame() {
    VirtualPad pad;
    if (!pad.Ok()) QSKIP("SDL cannot attach a virtual joystick here");
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Game Control", " 1"}}));
    MainWindow& w = pf.Window();
    QCOMPARE(w.gamePad().Status(), PadStatus::Answered);
    QVERIFY(pf.dialogs.criticals.isEmpty());
    QVERIFY(w.menus().mnuGamePad->isChecked() && !w.menus().mnuKeyboard->isChecked());
    QVERIFY(w.gamePad().Polling());
    // The pad's range over the client area of 6015 x 7065 twips.
    QCOMPARE(w.gamePad().Scale().clientWidth, 401);
    QCOMPARE(w.gamePad().Scale().clientHeight, 471);
    QCOMPARE(w.gamePad().Scale().xScale, 163);
    QCOMPARE(w.gamePad().Scale().yScale, 139);

    // With no game running the pad is not read: no timer wakes the program.
    QVERIFY(!w.gamePad().Reading());
    QCoreApplication::processEvents();
    QVERIFY(!w.gamePad().ReadTimer().isActive());

    GameTestAccess::ForcedPieces(w.game()) = {2, 3, 4, 5, 6, 2, 3, 4, 5, 6};
    QVERIFY(StartGame(w, pf.clock));
    QVERIFY(w.gamePad().Reading());
    const GameRecord& s = w.game().State();
    const int x = s.PieceX;
    QTest::keyClick(w.well(), Qt::Key_Left);  // the keyboard is not the control now
    QCOMPARE(s.PieceX, x);

    // A press drops one piece, not piece after piece: the piece lands, the
    // bonus is credited and the next piece comes, and no other follows it.
    auto cells = [&s] {
      int n = 0;
      for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) n += s.Cell(c, r) != 0;
      return n;
    };
    const int before = cells();
    const int64_t score = s.Score;
    QCOMPARE(s.Piece, 2);
    pad.Set(0, 0, true, false);
    ReadThePad(w);
    pad.Set(0, 0);
    QVERIFY(PlayWithThePad(w, pf.clock, [&] { return s.Score > score && s.Piece != 0; }));
    QCOMPARE(s.Piece, 3);
    PlayWithThePad(
        w, pf.clock, [] { return false; }, 500);
    QVERIFY(s.IsRunning());
    QCOMPARE(cells(), before + 4);

    // The bottom edge: a fall step at once, then repeated while held, faster
    // than the pieces fall by themselves (every half second at level 0).
    const int y = s.PieceY;
    pad.Set(0, 32767);
    PlayWithThePad(
        w, pf.clock, [] { return false; }, 400);
    pad.Set(0, 0);
    ReadThePad(w);
    QVERIFY2(s.PieceY >= y + 3, qPrintable(QStringLiteral("%1 to %2").arg(y).arg(s.PieceY)));
    // Button 2 turns.
    const int turn = s.Turn;
    pad.Set(0, 0, false, true);
    QVERIFY(PlayWithThePad(w, pf.clock, [&] { return s.Turn != turn; }));
    pad.Set(0, 0);
    PlayWithThePad(
        w, pf.clock, [] { return false; }, 200);
    // The left edge moves left.
    const int left = s.PieceX;
    pad.Set(-32768, 0);
    QVERIFY(PlayWithThePad(w, pf.clock, [&] { return s.PieceX < left; }));
    pad.Set(0, 0);

    // Paused, the pad is not read; back to the keyboard, the timer stops.
    w.driver().Command([&w] { w.game().ClickPause(); });
    QVERIFY(RunGame(w, pf.clock, [&] { return w.game().Globals().Paused; }));
    QVERIFY(!w.gamePad().Reading());
    w.driver().Command([&w] { w.game().ClickStart(); });
    QVERIFY(!w.game().Globals().Paused);
    QVERIFY(w.gamePad().Reading());
    w.menus().mnuKeyboard->trigger();
    QVERIFY(!w.gamePad().Polling());
    QVERIFY(!w.gamePad().Reading());
    QVERIFY(w.menus().mnuKeyboard->isChecked() && !w.menus().mnuGamePad->isChecked());
    QCOMPARE(SettingsStore(pf.dir.filePath("settings.ini"))
                 .ReadSettingString(SettingKey::Main, "Game Control"),
             " 0");
  }

  void aPadPluggedInLaterIsFoundWhenChosen() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Game Control", " 0"}}));
    MainWindow& w = pf.Window();
    QVERIFY(QTest::qWaitFor([&] { return w.gamePad().Queried(); }, 5000));
    if (w.gamePad().Status() == PadStatus::NoDriver) QSKIP("no game-pad driver here");
    QCOMPARE(w.gamePad().Status(), PadStatus::Unplugged);
    VirtualPad pad;
    if (!pad.Ok()) QSKIP("SDL cannot attach a virtual joystick here");
    w.menus().mnuGamePad->trigger();
    QVERIFY(pf.dialogs.criticals.isEmpty());
    QCOMPARE(w.gamePad().Status(), PadStatus::Answered);
    QCOMPARE(w.game().Settings().GamePadMode, 1);
    QVERIFY(w.menus().mnuGamePad->isChecked());
    // Saved at once: the next start finds the pad chosen.
    QCOMPARE(SettingsStore(pf.dir.filePath("settings.ini"))
                 .ReadSettingString(SettingKey::Main, "Game Control"),
             " 1");
  }

  void aTrackWaitsForTheSynthesiser() {
    QStringList calls;
    FakeMusicDevice* made = nullptr;
    auto maker = [&]() -> std::unique_ptr<IMusicDevice> {
      auto d = std::make_unique<FakeMusicDevice>(&calls);
      made = d.get();
      return d;
    };
    {
      // Opened and played before the module is in: it starts when it comes.
      LateMusicDevice late;
      QSignalSpy ended(&late, &MidiDevice::TrackEnded);
      QString error;
      QVERIFY(late.Open("/m/a.mid", &error));
      QVERIFY(late.Play(&error));
      QVERIFY(!late.Made());
      late.Arrived(maker);
      QCOMPARE(calls, QStringList({"open /m/a.mid", "play"}));
      made->ended();
      QCOMPARE(ended.size(), 1);
    }
    calls.clear();
    {
      // Closed before it came: nothing is made; the first track makes it.
      LateMusicDevice late;
      QString error;
      QVERIFY(late.Open("/m/a.mid", &error));
      late.Close();
      late.Arrived(maker);
      QVERIFY(!late.Made());
      QVERIFY(calls.isEmpty());
      QVERIFY(late.Open("/m/b.mid", &error));
      QCOMPARE(calls, QStringList({"open /m/b.mid"}));
    }
    {
      // No module: the waiting track is refused, and so is any later one.
      LateMusicDevice late;
      QSignalSpy refused(&late, &MidiDevice::TrackRefused);
      QString error;
      QVERIFY(late.Open("/m/a.mid", &error));
      QVERIFY(late.Play(&error));
      late.Arrived([] { return std::unique_ptr<IMusicDevice>(); });
      QCOMPARE(refused.size(), 1);
      QVERIFY(!late.Open("/m/a.mid", &error));
      QVERIFY(!error.isEmpty());
    }
  }

  void theModulesComeInAfterTheWindow() {
    ProgramRun pf;
    PrepareStore(pf, {{"Screen Mode", " 0"}, {"Game Control", " 0"}});
    pf.store->WriteSettingString(SettingKey::Main, "Play Music", "true");
    QVERIFY(pf.Run());
    MainWindow& w = pf.Window();
    QVERIFY(w.isVisible());
    // The playlist started at load; its first track waits for the synthesiser.
    QCOMPARE(w.media().midi()->MusicDeviceOpen(), -1);
    QCOMPARE(w.media().midi()->TrackPath(), pf.Path() + "/music/aquarell.mid");
    QVERIFY(QTest::qWaitFor([&] { return w.media().DevicesIn(); }, 5000));
    QVERIFY(w.devices().MediaModule() != nullptr);
    QVERIFY(w.devices().PadModule() != nullptr);
    QVERIFY(w.gamePad().Queried());
    // No tune of the playlist is there: the synthesiser was made for the
    // first, each was tried once, and the music stopped.
    QVERIFY(w.media().device()->Made());
    QCOMPARE(w.media().midi()->FailedInARow(), kMusicSlots);
    QCOMPARE(w.media().midi()->MusicDeviceOpen(), 0);
  }
};

QTEST_MAIN(DevicesTest)
#include "test_devices.moc"
