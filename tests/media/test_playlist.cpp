// Playlist order, previews and Music Box edits, on a recording sequencer.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "shell/media/MidiAPI.h"
#include "shell/media/MusicBox.h"
#include "shell/settings/SettingsStore.h"
#include "tests/media/FakeMidi.h"

using namespace ostak;
using namespace ostak::testing;

namespace {

// The slot number sits after the last space, so SlotOf can read it back: "/tunes/slot 3.mid" gives
// 3.
QString SlotFile(int n) { return QStringLiteral("/tunes/slot %1.mid").arg(n); }

// Every one of the kMusicSlots slots gets a path, and only the listed slots are checked.
MusicBox BoxWith(const QList<int>& checked) {
  MusicBox box;
  for (int n = 0; n < kMusicSlots; ++n) box.trackSlots[n] = {SlotFile(n), checked.contains(n)};
  return box;
}

// Takes the text after the last space ("3.mid") and then the part before the first dot ("3"). A
// name that is not a number reads as 0.
int SlotOf(const QString& path) { return path.section(' ', -1).section('.', 0, 0).toInt(); }

}  // namespace

class PlaylistTest : public QObject {
  Q_OBJECT
 private slots:
  // The expected list holds the first tune started plus one more for each end of a track, so the
  // wrap-around back to the first checked slot is visible.
  void playsCheckedSlotsInOrderAndWraps_data() {
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("slots 0, 3, 7") << QList<int>{0, 3, 7} << QList<int>{0, 3, 7, 0, 3, 7, 0};
    QTest::newRow("all slots") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                               << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    QTest::newRow("only slot 9") << QList<int>{9} << QList<int>{9, 9, 9};
    QTest::newRow("slot 0 after the last") << QList<int>{0, 9} << QList<int>{0, 9, 0, 9};
  }
  void playsCheckedSlotsInOrderAndWraps() {
    QFETCH(QList<int>, checked);
    QFETCH(QList<int>, expected);
    FakeMidiDevice device;
    MusicBox box = BoxWith(checked);
    MidiAPI music(device, box);
    QSignalSpy started(&music, &MidiAPI::TrackStarted);
    music.MusicSub(true);
    // MusicSub starts the first track itself, so only size minus one ends are needed.
    for (int i = 1; i < expected.size(); ++i) device.EndTrack();
    QList<int> order;
    for (const auto& args : started) order << args.at(0).toInt();
    QCOMPARE(order, expected);
    QList<int> fromPaths;
    // Both the signal's slot numbers and the paths the device opened must follow the same order.
    for (const auto& p : device.opened) fromPaths << SlotOf(p);
    QCOMPARE(fromPaths, expected);
    // -1 while a tune is playing; the later tests show 0 once the music has stopped.
    QCOMPARE(music.MusicDeviceOpen(), -1);
  }

  void openingTheBoxThenCancelReplaysTheInterruptedTrack() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({0, 3, 7});
    MidiAPI music(device, box);
    music.MusicSub(true);
    device.EndTrack();  // now at slot 3
    // Music Box shown: music stops and track ends are no longer heard
    music.StopMusic();
    music.UnhookMusicWindow();
    QVERIFY(!device.IsOpen());
    QCOMPARE(music.MusicDeviceOpen(), 0);
    device.EndTrack();
    // The end at 760 opened nothing new: still just slots 0 and 3.
    QCOMPARE(device.opened.size(), 2);
    // Cancel
    music.MusicSub(true);
    // Cancel resumes the interrupted slot 3 instead of moving on to 7.
    QCOMPARE(SlotOf(device.opened.last()), 3);
    QCOMPARE(music.TrackSlot(), 3);
  }

  void okWithTheCurrentSlotUncheckedMovesToTheNextChecked() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({0, 3, 7});
    MidiAPI music(device, box);
    music.MusicSub(true);
    device.EndTrack();
    music.StopMusic();
    music.UnhookMusicWindow();
    // With the current slot 3 unchecked, the next checked slot after it, 7, plays.
    box.trackSlots[3].checked = false;
    music.MusicSub(true);
    QCOMPARE(SlotOf(device.opened.last()), 7);
  }

  void previewPlaysOnceAndLeavesThePlaylistPosition() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({0, 3, 7});
    MidiAPI music(device, box);
    music.MusicSub(true);
    device.EndTrack();  // slot 3
    music.PreviewMusic(7, true);
    QCOMPARE(SlotOf(device.opened.last()), 7);
    // Returns 0 while a preview is playing, so the end of the preview does not advance the
    // playlist.
    QCOMPARE(music.ContinuePlaylist(), 0);
    device.EndTrack();
    QVERIFY(!device.IsOpen());
    QCOMPARE(music.MusicDeviceOpen(), 0);
    // Slots 0, 3 and the preview of 7, and nothing opened after the preview ended.
    QCOMPARE(device.opened.size(), 3);
    QCOMPARE(music.TrackSlot(), 3);
    // OK or Cancel restarts the playlist where it was
    music.MusicSub(true);
    QCOMPARE(SlotOf(device.opened.last()), 3);
  }

  void previewOfAnUncheckedSlotStopsTheMusicAndPlaysNothing() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({0, 3});
    MidiAPI music(device, box);
    music.MusicSub(true);
    // Previewing unchecked slot 5 stops slot 0 and opens nothing. Slot 42 is out of range and is
    // ignored.
    music.PreviewMusic(5, true);
    QVERIFY(!device.IsOpen());
    QCOMPARE(device.opened.size(), 1);
    music.PreviewMusic(42, true);  // no such slot
    QCOMPARE(device.opened.size(), 1);
  }

  void musicOffDoesNothing() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({0, 1});
    MidiAPI music(device, box);
    // With false passed, neither call opens a tune.
    music.MusicSub(false);
    music.PreviewMusic(1, false);
    QVERIFY(device.opened.isEmpty());
  }

  void noSlotCheckedReplaysThePreviousTrackOrNothing() {
    FakeMidiDevice device;
    MusicBox box = BoxWith({});
    MidiAPI music(device, box);
    music.MusicSub(true);
    QVERIFY(device.opened.isEmpty());
    box.trackSlots[4].checked = true;
    // Checking slot 4 plays it. After it is unchecked again, the next MusicSub replays the last
    // track instead of playing nothing.
    music.MusicSub(true);
    box.trackSlots[4].checked = false;
    music.MusicSub(true);
    QCOMPARE(device.opened, QStringList({SlotFile(4), SlotFile(4)}));
    // and its end keeps replaying it
    device.EndTrack();
    QCOMPARE(device.opened.size(), 3);
  }

  // A tune that cannot be opened, or that the synthesiser refuses once it has
  // started, is skipped and the playlist goes on; when every checked tune has
  // failed in a row the music stops instead of going round.
  void aTuneThatCannotPlayIsSkipped_data() {
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QList<int>>("unreadable");  // its open fails
    QTest::addColumn<QList<int>>("refused");     // the synthesiser refuses it
    QTest::addColumn<QList<int>>("played");      // played to their ends, in order
    QTest::newRow("the first cannot open")
        << QList<int>{0, 2, 5} << QList<int>{0} << QList<int>{} << QList<int>{2, 5, 2, 5};
    QTest::newRow("one refused") << QList<int>{0, 2, 5} << QList<int>{} << QList<int>{2}
                                 << QList<int>{0, 5, 0, 5};
    QTest::newRow("all but one fail")
        << QList<int>{1, 4, 8} << QList<int>{8} << QList<int>{1} << QList<int>{4, 4, 4, 4};
    QTest::newRow("none can play")
        << QList<int>{0, 2, 5} << QList<int>{0} << QList<int>{2, 5} << QList<int>{};
    QTest::newRow("the only one refused")
        << QList<int>{3} << QList<int>{} << QList<int>{3} << QList<int>{};
  }
  void aTuneThatCannotPlayIsSkipped() {
    QFETCH(QList<int>, checked);
    QFETCH(QList<int>, unreadable);
    QFETCH(QList<int>, refused);
    QFETCH(QList<int>, played);
    FakeMidiDevice device;
    // Opens of these paths fail. As the silence check shows, failed opens are not added to
    // device.opened.
    for (int n : unreadable) device.failing << SlotFile(n);
    MusicBox box = BoxWith(checked);
    MidiAPI music(device, box);
    music.MusicSub(true);
    QList<int> ended;
    // The 20-step cap ends the loop if the playlist never falls silent. A refused tune is passed
    // over without being recorded, and the loop stops once the expected plays are all in, so a
    // further wrap is not counted.
    for (int step = 0; step < 20 && device.IsOpen(); ++step) {
      const int slot = SlotOf(device.openPath);
      if (refused.contains(slot)) {
        device.Refuse();
        continue;
      }
      if (ended.size() == played.size()) break;
      ended << slot;
      device.EndTrack();
    }
    QCOMPARE(ended, played);
    if (played.isEmpty()) {
      // each tried once, then silence
      QCOMPARE(device.opened.size() + unreadable.size(), checked.size());
      QVERIFY(!device.IsOpen());
      QCOMPARE(music.MusicDeviceOpen(), 0);
      // Going silent leaves an error message for the player.
      QVERIFY(!music.LastError().isEmpty());
      // the player turning the music on again tries them again
      music.MusicSub(true);
      // -1 shows a tune is open again, so the failures do not block a later start.
      QCOMPARE(music.MusicDeviceOpen(), -1);
    }
  }

  void aPreviewThatCannotPlayPlaysNothingElse() {
    FakeMidiDevice device;
    device.failing << SlotFile(2);
    MusicBox box = BoxWith({1, 2, 3});
    MidiAPI music(device, box);
    music.PreviewMusic(2, true);
    QVERIFY(device.opened.isEmpty());
    music.PreviewMusic(3, true);
    device.Refuse();
    // The refused preview of slot 3 starts no other tune.
    QCOMPARE(device.opened, QStringList({SlotFile(3)}));
    QVERIFY(!device.IsOpen());
  }

  void boxLoadsAndSavesTheStoreValues() {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("settings.ini"));
    StoredSettings settings;
    // Writes the defaults with "/opt/game" as the install folder, which gives the music folder and
    // the default slot files checked below.
    store.SaveInRegistry(settings, "/opt/game");
    // " 1", with its leading space, reads as checked. "0" and "yes" both read as unchecked.
    store.WriteSettingString(SettingKey::Music, "Music1", " 1");  // the store's number form
    store.WriteSettingString(SettingKey::Music, "Music2", "0");
    store.WriteSettingString(SettingKey::Music, "Music3", "yes");

    MusicBox box;
    box.LoadFromStore(store);
    QVERIFY(store.PlayMusic());
    QCOMPARE(box.musicFolder, QString("/opt/game/music/"));
    QCOMPARE(box.SlotPath(9), QString("/opt/game/music/serenade.mid"));
    QVERIFY(box.SlotChecked(0) && box.SlotChecked(1));
    QVERIFY(!box.SlotChecked(2) && !box.SlotChecked(3));
    // Indices outside 0 to 9 read as unchecked instead of failing.
    QVERIFY(!box.SlotChecked(-1) && !box.SlotChecked(10));

    // Restore Default followed by Cancel: the store keeps the edited list
    box.trackSlots[5] = {"/elsewhere/x.mid", false};
    // RestoreDefault changes only the box. Loading again brings back the store's values, slot 5's
    // default path included.
    box.RestoreDefault("/opt/game");
    QVERIFY(box.SlotChecked(3));
    box.LoadFromStore(store);
    QVERIFY(!box.SlotChecked(3));
    QCOMPARE(box.SlotPath(5), QString("/opt/game/music/dialogue.mid"));

    // a file chosen for an unchecked slot checks it
    box.ChooseFile(2, "/home/me/my tunes/song.mid");
    QVERIFY(box.SlotChecked(2));
    QCOMPARE(box.musicFolder, QString("/home/me/my tunes/"));

    QStringList writes;
    store.SetWriteObserver([&](SettingKey key, const QString& name, const QString&) {
      writes << (key == SettingKey::Music ? "Music/" : "") + name;
    });
    StoredSettings musicOff;
    musicOff.shell.MusicOn = false;
    store.SaveMusicBox(box.List(), musicOff);
    // 22 writes: ten file names, then ten checks, then Play Music, then the folder, as the indices
    // 0, 10, 20 and 21 confirm.
    QCOMPARE(writes.size(), 22);
    QCOMPARE(writes.first(), QString("Music/MusicCustomFileName0"));
    QCOMPARE(writes.at(10), QString("Music/Music0"));
    QCOMPARE(writes.at(20), QString("Play Music"));
    QCOMPARE(writes.at(21), QString("Music/InitialDirMusic"));
    SettingsStore reread(dir.filePath("settings.ini"));
    // Music2 is "1" because ChooseFile checked it. Music3 goes from "yes" to "0" because it read
    // as unchecked.
    QCOMPARE(reread.ReadSettingString(SettingKey::Music, "Music2"), QString("1"));
    QCOMPARE(reread.ReadSettingString(SettingKey::Music, "Music3"), QString("0"));
    QCOMPARE(reread.ReadSettingString(SettingKey::Music, "MusicCustomFileName2"),
             QString("/home/me/my tunes/song.mid"));
    QCOMPARE(reread.ReadSettingString(SettingKey::Main, "Play Music"), QString("false"));
  }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(PlaylistTest)
#include "test_playlist.moc"
