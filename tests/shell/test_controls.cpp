// Options > Controls: choosing keys and pad buttons in the dialog, and the
// game window playing with what was chosen.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "shell/controls/KeyNames.h"
#include "shell/controls/frmControls.h"
#include "shell/lang/ToolkitTranslation.h"
#include "shell/mainwindow/MainMenus.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {

// The pad as the dialog reads it: the buttons held now, or no pad at all.
struct FakePad {
  std::optional<uint32_t> held = 0;
  frmControls::PadReader Reader() {
    return [this] { return held; };
  }
};

void Press(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
}

// The falling piece stays on `refused` and moves one column left on `moves`.
bool MovesLeftOnlyOn(MainWindow& w, Qt::Key moves, Qt::Key refused) {
  const GameRecord& s = w.game().State();
  const int x = s.PieceX;
  QTest::keyClick(w.focusWidget(), refused);
  if (s.PieceX != x) return false;
  QTest::keyClick(w.focusWidget(), moves);
  return s.PieceX == x - 1;
}

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void aKeyIsChosenByPressingIt() {
    frmControls d(Controls::Defaults(), std::nullopt, {});
    d.show();
    QTest::mouseClick(d.KeyEntry(Action::MoveLeft, 0), Qt::LeftButton);
    QVERIFY(d.Waiting());
    QVERIFY(d.StatusLine().contains("Move left"));
    Press(d.KeyEntry(Action::MoveLeft, 0), Qt::Key_A);
    QVERIFY(!d.Waiting());
    QCOMPARE(d.Chosen().KeysOf(Action::MoveLeft), (Controls::Keys{'A', kNoKey}));
    QCOMPARE(d.KeyEntry(Action::MoveLeft, 0)->text(), "A");

    // A second key for the same action, from the number pad.
    QTest::mouseClick(d.KeyEntry(Action::MoveLeft, 1), Qt::LeftButton);
    Press(d.KeyEntry(Action::MoveLeft, 1), Qt::Key_4, Qt::KeypadModifier);
    QCOMPARE(d.Chosen().KeysOf(Action::MoveLeft), (Controls::Keys{'A', 100}));
  }

  // Every refusal leaves the bindings as they were and the entry waiting,
  // with a line that says why.
  void refusedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("line");
    QTest::newRow("another action's key")
        << int(Qt::Key_Space) << 0 << "Space is already used for Drop.";
    QTest::newRow("the action's own other key")
        << int(Qt::Key_Up) << 0 << "Up is already used for Turn.";
    QTest::newRow("help") << int(Qt::Key_F1) << 0
                          << "F1 is needed by the menus and cannot be taken.";
    QTest::newRow("Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier)
                         << "Alt is needed by the menus and cannot be taken.";
    QTest::newRow("a menu letter with Alt") << int(Qt::Key_G) << int(Qt::AltModifier)
                                            << "Alt is needed by the menus and cannot be taken.";
    QTest::newRow("Ctrl of the shortcuts") << int(Qt::Key_Control) << int(Qt::ControlModifier)
                                           << "Ctrl is needed by the menus and cannot be taken.";
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier)
                           << "Shift cannot be used in the game.";
  }
  void refusedKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, line);
    frmControls d(Controls::Defaults(), std::nullopt, {});
    d.show();
    QTest::mouseClick(d.KeyEntry(Action::Turn, 1), Qt::LeftButton);
    Press(d.KeyEntry(Action::Turn, 1), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(d.StatusLine(), line);
    QVERIFY(d.StatusIsRefusal());
    QVERIFY(d.Waiting());
    QCOMPARE(d.Chosen(), Controls::Defaults());
  }

  // Return and Space may be taken: neither presses OK nor the entry again.
  void returnAndSpaceAreKeysLikeAnyOther() {
    frmControls d(Controls::Defaults(), std::nullopt, {});
    d.show();
    QPushButton* entry = d.KeyEntry(Action::MoveDown, 1);
    QTest::mouseClick(entry, Qt::LeftButton);
    // Held down a while, as the window system reports it: a press, repeats, a release.
    for (bool repeat : {false, true, true}) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
      QApplication::sendEvent(entry, &press);
      QVERIFY(d.isVisible());
      QVERIFY(!d.Waiting());
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
    QApplication::sendEvent(entry, &release);
    QCOMPARE(d.Chosen().KeysOf(Action::MoveDown), (Controls::Keys{vk::Down, 13}));
    QVERIFY(d.isVisible());
    QVERIFY(!d.Waiting());

    QTest::mouseClick(d.KeyEntry(Action::Pause, 1), Qt::LeftButton);
    QTest::keyClick(d.KeyEntry(Action::Pause, 1), Qt::Key_Space);
    QCOMPARE(d.StatusLine(), "Space is already used for Drop.");
    QVERIFY(d.Waiting());
  }

  void escapeAndRemoveAndRestore() {
    frmControls d(Controls::Defaults(), std::nullopt, {});
    d.show();
    // Esc leaves a waiting entry as it was, and the dialog open.
    QTest::mouseClick(d.KeyEntry(Action::Drop, 0), Qt::LeftButton);
    Press(d.KeyEntry(Action::Drop, 0), Qt::Key_Escape);
    QVERIFY(!d.Waiting());
    QVERIFY(d.isVisible());
    QCOMPARE(d.Chosen(), Controls::Defaults());

    QVERIFY(!d.RemoveKeyButton()->isEnabled());
    QTest::mouseClick(d.KeyEntry(Action::Turn, 0), Qt::LeftButton);
    QTest::mouseClick(d.RemoveKeyButton(), Qt::LeftButton);
    QCOMPARE(d.Chosen().KeysOf(Action::Turn), (Controls::Keys{vk::Clear, kNoKey}));
    QTest::mouseClick(d.KeyEntry(Action::Turn, 0), Qt::LeftButton);
    QTest::mouseClick(d.RemoveKeyButton(), Qt::LeftButton);
    QCOMPARE(d.StatusLine(), "Turn needs at least one key.");
    QCOMPARE(d.Chosen().KeysOf(Action::Turn), (Controls::Keys{vk::Clear, kNoKey}));

    QTest::mouseClick(d.RestoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(d.Chosen(), Controls::Defaults());
    QCOMPARE(d.KeyEntry(Action::Turn, 0)->text(), KeyDisplayName(vk::Up));
  }

  void padButtonsAreChosenByPressingThem() {
    FakePad pad;
    pad.held = 1U << 0;  // button 1 already held as the entry is clicked
    frmControls d(Controls::Defaults(), std::nullopt, pad.Reader());
    d.show();
    QTest::mouseClick(d.PadEntry(PadAction::Turn), Qt::LeftButton);
    QVERIFY(d.Waiting());
    QTest::qWait(3 * frmControls::kPadReadEveryMs);
    QVERIFY(d.Waiting());  // a button held from before is no answer
    // Button 1 let go and pressed again: it is Drop's.
    pad.held = 0;
    QTest::qWait(3 * frmControls::kPadReadEveryMs);
    pad.held = 1U << 0;
    QVERIFY(QTest::qWaitFor([&] { return d.StatusIsRefusal(); }, 2000));
    QCOMPARE(d.StatusLine(), "Button 1 is already used for Drop.");
    pad.held = (1U << 0) | (1U << 3);
    QVERIFY(QTest::qWaitFor([&] { return !d.Waiting(); }, 2000));
    QCOMPARE(d.Chosen().PadButton(PadAction::Turn), 4);
    QCOMPARE(d.PadEntry(PadAction::Turn)->text(), "Button 4");

    pad.held.reset();
    QTest::mouseClick(d.PadEntry(PadAction::Drop), Qt::LeftButton);
    QVERIFY(!d.Waiting());
    QCOMPARE(d.StatusLine(), "No game pad answers. Plug one in to choose its buttons.");
  }

  void textsInThePlayersLanguage() {
    frmControls d(Controls::Defaults(), Language::Russian, {});
    QCOMPARE(d.windowTitle(), "Клавиши и кнопки");
    QCOMPARE(d.ActionText(Action::Turn), "Поворот");
    QCOMPARE(d.RestoreDefaultsButton()->text(), "&По умолчанию");
  }

  // The menus' own shortcuts are keys the dialog refuses and the file cannot give.
  // The keypad's keys as players read them on the keys, in every language:
  // its 5 with Num Lock off is no "Clear" ("Очистить") to anyone.
  void keypadKeysByTheirCapsInEveryLanguage() {
    for (const LanguageRow& row : kLanguageTable) {
      UseToolkitTranslation(row.id);
      const QString five = KeyDisplayName(vk::Clear);
      QVERIFY2(five.contains(u'5'), qPrintable(QString::fromLatin1(row.name) + ": " + five));
    }
    UseToolkitTranslation(Language::English);
  }

  void menuShortcutsCannotBeTaken() {
    QMenuBar bar;
    MainMenus menus;
    BuildMainMenus(&bar, menus);
    int shortcuts = 0;
    for (QAction* a : bar.findChildren<QAction*>()) {
      const QKeySequence s = a->shortcut();
      if (s.isEmpty()) continue;
      ++shortcuts;
      const QKeyCombination c = s[0];
      const bool taken = (c.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))
                             ? IsMenuKey(Qt::Key_Control) || IsMenuKey(Qt::Key_Alt)
                             : IsMenuKey(c.key());
      QVERIFY2(taken, qPrintable(s.toString()));
      QVERIFY2(!KeysFromText(s.toString(QKeySequence::PortableText)), qPrintable(s.toString()));
    }
    QVERIFY(shortcuts >= 3);
  }

  // The whole way: Options > Controls, A for Move left, OK; the game moves
  // on A and not on Left, the file keeps it, Cancel changes nothing, and
  // Restore Defaults with OK brings the arrow back.
  void chosenKeysPlayTheGame() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}}));
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));

    const auto chooseA = [](frmControls& d) {
      QTest::mouseClick(d.KeyEntry(Action::MoveLeft, 0), Qt::LeftButton);
      Press(d.KeyEntry(Action::MoveLeft, 0), Qt::Key_A);
    };
    const auto restore = [](frmControls& d) {
      QTest::mouseClick(d.RestoreDefaultsButton(), Qt::LeftButton);
    };
    struct Visit {
      const char* what;
      std::function<void(frmControls&)> play;
      bool ok;
      const char* stored;  // "Key Left" in the file afterwards
      Qt::Key moves, refused;
    };
    const Visit visits[] = {
        {"A for Move left", chooseA, true, "A", Qt::Key_A, Qt::Key_Left},
        {"defaults, cancelled", restore, false, "A", Qt::Key_A, Qt::Key_Left},
        {"defaults", restore, true, "Left", Qt::Key_Left, Qt::Key_A},
    };
    for (const Visit& v : visits) {
      pf.dialogs.whileModal = [&v](QDialog& dialog) {
        auto* d = qobject_cast<frmControls*>(&dialog);
        QVERIFY(d);
        v.play(*d);
        QTest::mouseClick(v.ok ? d->OkButton() : d->CancelButton(), Qt::LeftButton);
      };
      const int shown = pf.dialogs.modalShown;
      w.menus().mnuControls->trigger();
      QVERIFY2(pf.dialogs.modalShown == shown + 1, v.what);
      QVERIFY2(pf.store->ReadSettingString(SettingKey::Main, "Key Left") == v.stored, v.what);
      QVERIFY2(MovesLeftOnlyOn(w, v.moves, v.refused), v.what);
    }
  }

  // A key the file gives (Key Left=A) plays from the start.
  void keysFromTheFile() {
    ProgramRun pf;
    QVERIFY(pf.Start({{"Screen Mode", " 0"}, {"Key Left", "A"}}));
    MainWindow& w = pf.Window();
    QVERIFY(StartGame(w, pf.clock));
    QVERIFY(MovesLeftOnlyOn(w, Qt::Key_A, Qt::Key_Left));
    QVERIFY(pf.dialogs.warnings.isEmpty());
  }
};

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
