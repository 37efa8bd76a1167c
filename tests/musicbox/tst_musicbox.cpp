// The Music Box window: layout, what its controls show, what OK and Cancel
// write and restart, Restore Default, the file dialog and previews.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "shell/lang/LangTable.h"
#include "shell/media/FluidSequencer.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MusicBox.h"
#include "shell/musicbox/frmMusic.h"
#include "tests/media/FakeMidi.h"

using namespace ostak;
using namespace ostak::testing;

namespace {

QString Line(int line) {
  switch (line) {
    case 42: return QStringLiteral("Put the ten default tunes back?");
    case 43: return QStringLiteral("MIDI music");
    case 44: return QStringLiteral("Choose a music file");
    default: return QString();
  }
}

// Opening for writing makes an empty file, cutting one already there short; a failed open fails
// the test, but the caller carries on.
void Touch(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// A store in a temporary folder holding ten tunes (slots in `checked` marked),
// the playlist loaded as the main window loads it, and the box built on it.
// `musicOn` is the "Play Music" setting the box switches; a failed write is
// told into `notSaved`.
struct Rig {
  // Members are built in declaration order: `store` needs `dir`, `saver` needs `store`, and `midi`
  // needs `device` and `box`, so this order must be kept.
  QTemporaryDir dir;
  SettingsStore store{dir.filePath("settings.ini")};
  FakeMidiDevice device;
  MusicBox box;
  // The dialog switches this flag when Music On or Off is clicked (the tests read it afterwards),
  // and the saver reads it whenever it saves.
  bool musicOn = true;
  QStringList notSaved;
  SettingsSaver saver{store,
                      [this] {
                        StoredSettings s;
                        s.shell.MusicOn = musicOn;
                        return s;
                      },
                      [this](const QString& file) { notSaved << file; }};
  MidiAPI midi;
  std::unique_ptr<frmMusic> dialog;
  // Each setting written once the dialog exists, as "Music/<name>" for the Music section and the
  // bare name otherwise; the observer is set last, so the setup's own writes are not recorded.
  QStringList writes;

  // `sequencer`: a real device to play through instead of the recording one.
  explicit Rig(const QList<int>& checked, const QString& musicOnText = "true", int dpi = 96,
               MidiDevice* sequencer = nullptr)
      : midi(sequencer ? *sequencer : device, box) {
    device.needFiles = true;
    QDir(dir.path()).mkpath("tunes");
    // Each of the ten slots gets an empty file under "tunes", its path stored, and "1" or "0" as
    // its mark.
    for (int n = 0; n < kMusicSlots; ++n) {
      Touch(Tune(n));
      store.WriteSettingString(SettingKey::Music, QStringLiteral("MusicCustomFileName%1").arg(n),
                               Tune(n));
      store.WriteSettingString(SettingKey::Music, QStringLiteral("Music%1").arg(n),
                               checked.contains(n) ? "1" : "0");
    }
    store.WriteSettingString(SettingKey::Music, "InitialDirMusic", dir.filePath("tunes") + "/");
    store.WriteSettingString(SettingKey::Main, "Play Music", musicOnText);
    // The box is loaded from the store before the dialog is built; `musicOn` takes the stored
    // "Play Music", where only "true" reads as on.
    box.LoadFromStore(store);
    musicOn = store.PlayMusic();
    dialog = std::make_unique<frmMusic>(midi, box, musicOn, saver, Line, dpi, nullptr, dir.path());
    store.SetWriteObserver([this](SettingKey key, const QString& name, const QString&) {
      writes << (key == SettingKey::Music ? "Music/" : "") + name;
    });
  }
  // The slot number is the last word of the file name, which OpenedSlot reads back.
  QString Tune(int n) const { return dir.filePath(QStringLiteral("tunes/slot %1.mid").arg(n)); }
  QString Stored(const QString& name) const {
    return store.ReadSettingString(SettingKey::Music, name);
  }
  // The last opened path's last space-separated word, e.g. "7.mid" for "slot 7.mid", cut at the
  // first dot gives 7; -1 when nothing was opened yet.
  int OpenedSlot() const {
    return device.opened.isEmpty()
               ? -1
               : device.opened.last().section(' ', -1).section('.', 0, 0).toInt();
  }
};

// What a slot's row shows: check mark, check box usable, which preview button.
struct RowLook {
  bool checked, enabled, preview;
  // Defaulted equality lets QCOMPARE compare single looks and whole lists of them.
  bool operator==(const RowLook&) const = default;
};
// When both preview buttons or neither are visible, the row reads as unchecked, disabled and
// without preview.
RowLook Look(const frmMusic& d, int n) {
  const bool preview = !d.cmdPreviewMusic(n)->isHidden();
  // Exactly one of the two stands in the preview place.
  if (preview == !d.cmdPreviewMusic2(n)->isHidden()) return {false, false, false};
  return {d.chkMusic(n)->isChecked(), d.chkMusic(n)->isEnabled(), preview};
}
// One look per slot, in slot order.
QList<RowLook> Looks(const frmMusic& d) {
  QList<RowLook> looks;
  for (int n = 0; n < kMusicSlots; ++n) looks << Look(d, n);
  return looks;
}

// Runs `act` on the modal dialog of type T once it is up, again on every turn
// until it returns true; fails the test if that does not happen within five seconds.
template <typename T>
void OnModal(std::function<bool(T*)> act) {
  // The timer has no parent; it stops and deletes itself once `act` succeeds or time runs out.
  auto* poll = new QTimer;
  // The count is shared so every copy of the lambda sees it; 500 ticks of 10 ms make the five
  // seconds.
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, act, waited] {
    T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    // `act` returning false means "not yet": it is called again on the next tick.
    const bool done = modal && modal->isVisible() && act(modal);
    if (!done && ++*waited < 500) return;
    if (!done) {
      QTest::qFail("the dialog did not come up or could not be answered", __FILE__, __LINE__);
      // Rejecting the dialog lets the blocked call that opened it return, so the test fails
      // instead of hanging.
      if (modal) modal->reject();
    }
    poll->stop();
    poll->deleteLater();
  });
  // The poll starts before the caller clicks the button that opens the modal, since that click
  // returns only once the modal has closed.
  poll->start(10);
}

}  // namespace

Q_DECLARE_METATYPE(QList<int>)

class MusicBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode sends the standard folders to test locations, so the player's own folders are never
  // touched.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The 120 dpi numbers are the 96 dpi ones times 1.25, rounded: 455 wide gives 569, a 23-pixel
  // button 29, row 0 at 24 gives 30.
  void layout_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("row0");  // check, path, open, preview
    QTest::addColumn<int>("row9y");
    QTest::addColumn<QList<QRect>>("bottom");  // on, off, restore, ok, cancel
    // Rows step 24 pixels at 96 dpi: row 0 at 24, row 9 at 24 + 9 × 24 = 240; at 120 dpi the step
    // is 30, giving 300.
    QTest::newRow("96") << 96 << QSize(455, 317) << QRect(8, 0, 441, 313)
                        << QList<QRect>{{8, 24, 17, 17},
                                        {32, 24, 345, 19},
                                        {384, 24, 23, 22},
                                        {408, 24, 23, 22}}
                        << 240
                        << QList<QRect>{{16, 272, 100, 16},
                                        {16, 288, 100, 16},
                                        {120, 280, 121, 25},
                                        {264, 280, 81, 25},
                                        {352, 280, 81, 25}};
    QTest::newRow("120") << 120 << QSize(569, 396) << QRect(10, 0, 551, 391)
                         << QList<QRect>{{10, 30, 21, 21},
                                         {40, 30, 431, 24},
                                         {480, 30, 29, 28},
                                         {510, 30, 29, 28}}
                         << 300
                         << QList<QRect>{{20, 340, 125, 20},
                                         {20, 360, 125, 20},
                                         {150, 350, 151, 31},
                                         {330, 350, 101, 31},
                                         {440, 350, 101, 31}};
  }
  void layout() {
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, row0);
    QFETCH(int, row9y);
    QFETCH(QList<QRect>, bottom);
    Rig rig({0}, "true", dpi);
    const frmMusic& d = *rig.dialog;
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(d.size(), size);
    QCOMPARE(d.minimumSize(), size);
    QCOMPARE(d.maximumSize(), size);
    QCOMPARE(d.fraMusicMusic()->geometry(), frame);
    QCOMPARE(d.chkMusic(0)->geometry(), row0[0]);
    QCOMPARE(d.txtOpenMusic(0)->geometry(), row0[1]);
    QCOMPARE(d.cmdOpenMusic(0)->geometry(), row0[2]);
    QCOMPARE(d.cmdPreviewMusic(0)->geometry(), row0[3]);
    // The two preview buttons share one place; only one of them is shown at a time.
    QCOMPARE(d.cmdPreviewMusic2(0)->geometry(), row0[3]);
    for (QWidget* w :
         {(QWidget*)d.chkMusic(9), (QWidget*)d.txtOpenMusic(9), (QWidget*)d.cmdOpenMusic(9),
          (QWidget*)d.cmdPreviewMusic(9), (QWidget*)d.cmdPreviewMusic2(9)})
      QCOMPARE(w->y(), row9y);
    QCOMPARE(d.optMusicOn()->geometry(), bottom[0]);
    QCOMPARE(d.optMusicOff()->geometry(), bottom[1]);
    QCOMPARE(d.cmdRestoreDefaultMusic()->geometry(), bottom[2]);
    QCOMPARE(d.cmdOptionsOk()->geometry(), bottom[3]);
    QCOMPARE(d.cmdOptionsCancel()->geometry(), bottom[4]);
    // Everything sits inside the frame, and the frame inside the window.
    QVERIFY(d.rect().contains(d.fraMusicMusic()->geometry()));
    // Only the frame's direct children are checked, each against the frame's own rectangle.
    for (const QWidget* w : d.fraMusicMusic()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(d.fraMusicMusic()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    // No close, minimise or maximise box.
    QVERIFY(!(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    // The object name must stay "frmMusic".
    QCOMPARE(d.objectName(), QString("frmMusic"));
  }

  void captionsDesignedThenFromTheLanguage() {
    Rig rig({0});
    frmMusic& d = *rig.dialog;
    // Before ApplyLanguageTexts the designed captions stand.
    QCOMPARE(d.windowTitle(), QString("Orvane Stakkal Pro - Music Box"));
    QCOMPARE(d.optMusicOn()->text(), QString("Music On"));
    QCOMPARE(d.optMusicOff()->text(), QString("Music Off"));
    QCOMPARE(d.cmdRestoreDefaultMusic()->text(), QString("Restore Default"));
    QCOMPARE(d.cmdOptionsOk()->text(), QString("OK"));
    QCOMPARE(d.cmdOptionsCancel()->text(), QString("Cancel"));

    cLangTable russian;
    QVERIFY(russian.LoadLanguage(OSTAK_LANGUAGES_DIR, Language::Russian).Ok());
    // A second dialog on the rig's box, device and saver, reading its texts from the Russian
    // table.
    frmMusic box(
        rig.midi, rig.box, rig.musicOn, rig.saver, [&](int line) { return russian.LangText(line); },
        96);
    box.ApplyLanguageTexts();
    QCOMPARE(box.windowTitle(), russian.LangText(31));
    QCOMPARE(box.optMusicOn()->text(), russian.LangText(32));
    QCOMPARE(box.optMusicOff()->text(), russian.LangText(33));
    QCOMPARE(box.cmdRestoreDefaultMusic()->text(), russian.LangText(34));
    QCOMPARE(box.cmdOptionsCancel()->text(), russian.LangText(35));
    // OK keeps its caption; no language line is applied to it.
    QCOMPARE(box.cmdOptionsOk()->text(), QString("OK"));
    // Long captions are set smaller until they fit their designed widths.
    for (QAbstractButton* b :
         {(QAbstractButton*)box.optMusicOn(), (QAbstractButton*)box.optMusicOff(),
          (QAbstractButton*)box.cmdRestoreDefaultMusic(),
          (QAbstractButton*)box.cmdOptionsCancel()}) {
      // The caption's drawn width must be under the button's width.
      QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(),
               qPrintable(b->objectName()));
    }
  }

  // The stored text is matched exactly: "True" is off.
  void loadShowsTheStoredList_data() {
    QTest::addColumn<QString>("musicOn");
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << "true" << true;
    QTest::newRow("off") << "false" << false;
    QTest::newRow("True is off") << "True" << false;
  }
  void loadShowsTheStoredList() {
    QFETCH(QString, musicOn);
    QFETCH(bool, on);
    Rig rig({0, 3, 7}, musicOn);
    // Slot 5 loses its file name and gains its mark only in the store, after the box has been
    // loaded from it.
    rig.store.WriteSettingString(SettingKey::Music, "MusicCustomFileName5", "");
    rig.store.WriteSettingString(SettingKey::Music, "Music5", "1");
    rig.dialog->show();
    const frmMusic& d = *rig.dialog;
    QCOMPARE(d.txtOpenMusic(3)->text(), rig.Tune(3));
    QVERIFY(d.txtOpenMusic(3)->isReadOnly());
    QCOMPARE(d.optMusicOn()->isChecked(), on);
    QCOMPARE(d.optMusicOff()->isChecked(), !on);
    for (int n = 0; n < kMusicSlots; ++n) {
      const bool checked = n == 0 || n == 3 || n == 5 || n == 7;
      // Check boxes are usable only with the music on; the preview button stands only for a
      // checked slot with the music on.
      RowLook expected{checked, on, on && checked};
      // A slot without a file keeps its controls as they were: here as the
      // load at start-up left them, when it still had a file and no mark.
      if (n == 5 && on) expected = {true, true, false};
      QVERIFY2(Look(d, n) == expected, qPrintable(QString::number(n)));
    }
  }

  void checkBoxesAndMusicOnOff() {
    Rig rig({0, 3, 7});
    // Slot 8 has no file in the store; the setup writes are cleared so only the dialog's own
    // writes count.
    rig.store.WriteSettingString(SettingKey::Music, "MusicCustomFileName8", "");
    rig.writes.clear();
    rig.dialog->show();
    frmMusic& d = *rig.dialog;
    d.chkMusic(3)->click();
    QCOMPARE(Look(d, 3), (RowLook{false, true, false}));
    QVERIFY(!rig.box.SlotChecked(3));
    d.chkMusic(4)->click();
    QCOMPARE(Look(d, 4), (RowLook{true, true, true}));
    QVERIFY(rig.box.SlotChecked(4));

    // A preview opens the device; Music Off closes it and disables every row and its preview.
    d.cmdPreviewMusic(4)->click();
    QVERIFY(rig.device.IsOpen());
    d.optMusicOff()->click();
    QVERIFY(!rig.device.IsOpen());
    QVERIFY(!rig.musicOn);
    for (int n = 0; n < kMusicSlots; ++n) QVERIFY(!Look(d, n).enabled && !Look(d, n).preview);
    // A disabled check box ignores the click, so slot 0 keeps its mark.
    d.chkMusic(0)->click();  // disabled: no change
    QVERIFY(d.chkMusic(0)->isChecked());

    d.optMusicOn()->click();
    QVERIFY(rig.musicOn);
    for (int n = 0; n < kMusicSlots; ++n) {
      const bool checked = n == 0 || n == 4 || n == 7;
      // With the music back on, slot 8, which has no file, stays unchecked and disabled; the other
      // rows show their marks and previews again.
      const RowLook expected =
          n == 8 ? RowLook{false, false, false} : RowLook{checked, true, checked};
      QVERIFY2(Look(d, n) == expected, qPrintable(QString::number(n)));
    }
    // Nothing is written before OK.
    QVERIFY(rig.writes.isEmpty());
  }

  void okWritesTheListAndGoesOnFromTheCurrentSlot() {
    Rig rig({0, 3, 7});
    // The playlist starts at slot 0; the track's end moves it to slot 3, the next checked slot.
    rig.midi.MusicSub(true);
    rig.device.EndTrack();
    QCOMPARE(rig.OpenedSlot(), 3);
    QSignalSpy menu(rig.dialog.get(), &frmMusic::MusicMenuChecked);

    rig.dialog->show();
    // Showing the box stops the music and unhooks the playlist from the device.
    QVERIFY(!rig.device.IsOpen());
    QVERIFY(!rig.midi.Hooked());
    rig.device.EndTrack();  // a late end while the box is open changes nothing
    // Still two opens: slot 0 and slot 3.
    QCOMPARE(rig.device.opened.size(), 2);

    rig.dialog->chkMusic(3)->click();
    rig.dialog->chkMusic(9)->click();
    rig.dialog->cmdOptionsOk()->click();
    QVERIFY(rig.dialog->isHidden());
    QCOMPARE(rig.dialog->result(), int(QDialog::Accepted));

    // OK writes all ten file names, then all ten marks, then "Play Music", then the music folder,
    // in that order.
    QStringList order;
    for (int n = 0; n < kMusicSlots; ++n)
      order << QStringLiteral("Music/MusicCustomFileName%1").arg(n);
    for (int n = 0; n < kMusicSlots; ++n) order << QStringLiteral("Music/Music%1").arg(n);
    order << "Play Music"
          << "Music/InitialDirMusic";
    QCOMPARE(rig.writes, order);
    // A fresh store on the same file proves the values reached the disk.
    SettingsStore reread(rig.store.FileName());
    QCOMPARE(reread.ReadSettingString(SettingKey::Music, "Music3"), QString("0"));
    QCOMPARE(reread.ReadSettingString(SettingKey::Music, "Music9"), QString("1"));
    QCOMPARE(reread.ReadSettingString(SettingKey::Main, "Play Music"), QString("true"));

    // Slot 3 left the list: the music goes on with the next checked slot.
    QCOMPARE(rig.OpenedSlot(), 7);
    QVERIFY(rig.device.IsOpen() && rig.midi.Hooked());
    rig.device.EndTrack();
    // Slot 9, checked in the box, follows slot 7.
    QCOMPARE(rig.OpenedSlot(), 9);
    // The menu's music check is told once, with the music on.
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toBool(), true);
  }

  void okWithMusicOffSavesItAndStaysSilent() {
    Rig rig({0, 3});
    rig.midi.MusicSub(true);
    QSignalSpy menu(rig.dialog.get(), &frmMusic::MusicMenuChecked);
    rig.dialog->show();
    rig.dialog->optMusicOff()->click();
    rig.dialog->cmdOptionsOk()->click();
    QCOMPARE(rig.store.ReadSettingString(SettingKey::Main, "Play Music"), QString("false"));
    // The only open is slot 0's from the start; OK with the music off starts nothing.
    QCOMPARE(rig.device.opened.size(), 1);
    QVERIFY(!rig.device.IsOpen());
    QCOMPARE(menu.at(0).at(0).toBool(), false);
  }

  void cancelWritesNothingAndReplaysTheInterruptedTrack_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
  }
  void cancelWritesNothingAndReplaysTheInterruptedTrack() {
    QFETCH(bool, escape);
    Rig rig({0, 3, 7});
    rig.midi.MusicSub(true);
    rig.device.EndTrack();
    QSignalSpy menu(rig.dialog.get(), &frmMusic::MusicMenuChecked);
    frmMusic& d = *rig.dialog;
    d.show();
    // Every change here (slot 3 unchecked, slot 5 checked, the music turned off and on, the folder
    // moved) must be undone by Cancel or Escape.
    d.chkMusic(3)->click();
    d.chkMusic(5)->click();
    d.optMusicOff()->click();
    d.optMusicOn()->click();
    // The folder is changed on the box directly, to show Cancel puts the loaded one back.
    rig.box.musicFolder = "/elsewhere/";
    if (escape)
      QTest::keyClick(&d, Qt::Key_Escape);
    else
      d.cmdOptionsCancel()->click();
    QVERIFY(d.isHidden());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(rig.writes.isEmpty());
    // The stored list is back, and the interrupted track starts again.
    QVERIFY(rig.box.SlotChecked(3) && !rig.box.SlotChecked(5));
    QCOMPARE(rig.box.musicFolder, rig.dir.filePath("tunes") + "/");
    QCOMPARE(Look(d, 3), (RowLook{true, true, true}));
    QCOMPARE(rig.OpenedSlot(), 3);
    // Three opens: slot 0, slot 3, and slot 3 again after Cancel.
    QCOMPARE(rig.device.opened.size(), 3);
    QVERIFY(rig.midi.Hooked());
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toBool(), true);
  }

  void cancelWithMusicStoredOffStaysSilent() {
    Rig rig({0, 3}, "false");
    QSignalSpy menu(rig.dialog.get(), &frmMusic::MusicMenuChecked);
    rig.dialog->show();
    rig.dialog->optMusicOn()->click();
    // The preview works while the box shows the music on, but Cancel brings back the stored "off",
    // stops it and restores the flag.
    rig.dialog->cmdPreviewMusic(3)->click();
    QVERIFY(rig.device.IsOpen());
    rig.dialog->cmdOptionsCancel()->click();
    QVERIFY(!rig.device.IsOpen());
    // Only the preview opened the device; nothing starts after Cancel.
    QCOMPARE(rig.device.opened.size(), 1);
    QVERIFY(!rig.musicOn);
    QCOMPARE(menu.at(0).at(0).toBool(), false);
    QVERIFY(rig.writes.isEmpty());
  }

  void restoreDefault_data() {
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void restoreDefault() {
    QFETCH(bool, answerOk);
    Rig rig({1}, "false");
    frmMusic& d = *rig.dialog;
    d.show();
    const QList<RowLook> before = Looks(d);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The answer is set up before the click, because the click returns only once the question is
    // answered.
    OnModal<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      box->button(answerOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
      return true;
    });
    d.cmdRestoreDefaultMusic()->click();
    QCOMPARE(title, QString("Orvane Stakkal Pro"));
    QCOMPARE(text, Line(42));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);

    if (answerOk) {
      // The default list is built from the folder given to the dialog.
      const QStringList defaults = SettingsStore::DefaultMusicFiles(rig.dir.path());
      for (int n = 0; n < kMusicSlots; ++n) {
        QCOMPARE(d.txtOpenMusic(n)->text(), defaults[n]);
        QCOMPARE(Look(d, n), (RowLook{true, true, true}));
      }
      // With OK every slot gets its default file, all ten are checked, and the music is switched
      // on in the box and the flag.
      QVERIFY(defaults[0].endsWith("/music/aquarell.mid"));
      QVERIFY(d.optMusicOn()->isChecked());
      QVERIFY(rig.musicOn);
    } else {
      QCOMPARE(Looks(d), before);
      QCOMPARE(d.txtOpenMusic(0)->text(), rig.Tune(0));
      QVERIFY(d.optMusicOff()->isChecked());
    }
    // Restore Default does not move the music folder, and writes nothing until OK.
    QCOMPARE(rig.box.musicFolder, rig.dir.filePath("tunes") + "/");
    QVERIFY(rig.writes.isEmpty());
    // Cancel afterwards leaves the stored list as it was.
    d.cmdOptionsCancel()->click();
    QVERIFY(rig.writes.isEmpty());
    // The store and the box still hold slot 0's own file, unchecked, as the rig loaded it.
    QCOMPARE(rig.Stored("MusicCustomFileName0"), rig.Tune(0));
    QCOMPARE(rig.box.SlotPath(0), rig.Tune(0));
    QVERIFY(!rig.box.SlotChecked(0));
  }

  void chooseFile_data() {
    QTest::addColumn<QString>("musicOn");
    QTest::addColumn<bool>("accept");
    QTest::newRow("music on") << "true" << true;
    QTest::newRow("music off") << "false" << true;
    QTest::newRow("dialog cancelled") << "true" << false;
  }
  void chooseFile() {
    QFETCH(QString, musicOn);
    QFETCH(bool, accept);
    Rig rig({0}, musicOn);
    // The chosen file is in another folder and ends in ".midi", which the filter also accepts.
    QDir(rig.dir.path()).mkpath("my tunes");
    const QString song = rig.dir.filePath("my tunes/new song.midi");
    Touch(song);
    frmMusic& d = *rig.dialog;
    d.show();
    QString title, folder;
    QStringList filters;
    OnModal<QFileDialog>([&](QFileDialog* files) {
      title = files->windowTitle();
      folder = files->directory().absolutePath();
      filters = files->nameFilters();
      if (!accept) {
        files->reject();
        return true;
      }
      // A selection made while the file name box has the focus is not copied
      // into it; the name is typed there then, as a player would.
      files->selectFile(song);
      if (auto* name = qobject_cast<QLineEdit*>(files->focusWidget());
          name && name->text().isEmpty())
        name->setText(song);
      // Returning false retries on the next tick until the dialog has taken the selection.
      if (files->selectedFiles() != QStringList{song}) return false;
      QMetaObject::invokeMethod(files, "accept");
      return true;
    });
    d.cmdOpenMusic(4)->click();
    QCOMPARE(title, Line(44));
    // The file dialog opens in the stored music folder; its absolute path has no trailing slash.
    QCOMPARE(folder, rig.dir.filePath("tunes"));
    QCOMPARE(filters, QStringList{"MIDI music (*.mid *.midi)"});

    const bool on = musicOn == "true";
    if (accept) {
      QCOMPARE(d.txtOpenMusic(4)->text(), song);
      // A chosen file is checked at once; its check box and preview are usable only with the music
      // on.
      QCOMPARE(Look(d, 4), (RowLook{true, on, on}));
      QCOMPARE(rig.box.SlotPath(4), song);
      QVERIFY(rig.box.SlotChecked(4));
      // The music folder follows the chosen file's folder, with a trailing slash.
      QCOMPARE(rig.box.musicFolder, rig.dir.filePath("my tunes") + "/");
    } else {
      QCOMPARE(d.txtOpenMusic(4)->text(), rig.Tune(4));
      // After a cancelled choice slot 4 stays as loaded: its old file, unchecked.
      QCOMPARE(Look(d, 4), (RowLook{false, true, false}));
      QCOMPARE(rig.box.musicFolder, rig.dir.filePath("tunes") + "/");
    }
    QVERIFY(rig.writes.isEmpty());
    d.cmdOptionsOk()->click();
    QCOMPARE(rig.Stored("MusicCustomFileName4"), accept ? song : rig.Tune(4));
    // Only OK stores the file and the folder.
    QCOMPARE(rig.Stored("InitialDirMusic"), rig.dir.filePath(accept ? "my tunes/" : "tunes/"));
  }

  void previewPlaysOnce() {
    Rig rig({0, 3, 5});
    rig.midi.MusicSub(true);
    // Two opens so far: slot 0, then slot 3.
    rig.device.EndTrack();
    frmMusic& d = *rig.dialog;
    d.show();
    d.cmdPreviewMusic(5)->click();
    QCOMPARE(rig.OpenedSlot(), 5);
    // The preview's end closes the device instead of going on, and a second end opens nothing, so
    // the count stays at 3.
    rig.device.EndTrack();
    QVERIFY(!rig.device.IsOpen());
    rig.device.EndTrack();
    QCOMPARE(rig.device.opened.size(), 3);
    // The look-alike does nothing; with the music off neither does the real one.
    d.cmdPreviewMusic2(1)->click();
    d.optMusicOff()->click();
    d.cmdPreviewMusic(0)->click();
    QCOMPARE(rig.device.opened.size(), 3);
    // OK picks the playlist up where it was.
    d.optMusicOn()->click();
    d.cmdOptionsOk()->click();
    // OK picks the playlist up at slot 3, where it was interrupted.
    QCOMPARE(rig.OpenedSlot(), 3);
  }

  // Real FluidSynth without a soundfont: previews of a good and a missing file,
  // and OK still saves the list.
  void missingFilesAndSoundfontLeaveTheBoxWorking() {
    FluidSequencer::Options options;
    // FluidSynth's "file" driver renders into a file, so no sound card is needed; the soundfont
    // path does not exist.
    options.drivers = {"file"};
    options.soundFonts = {"/nonexistent/none.sf2"};
    FluidSequencer synth(options);
    QSignalSpy ready(&synth, &FluidSequencer::EngineReady);
    // The ready spy is made before the rig, so a ready signal sent meanwhile is counted and not
    // waited for.
    Rig rig({0, 1}, "true", 96, &synth);
    MidiAPI& music = rig.midi;
    WriteShortMidi(rig.Tune(0));
    // Slot 1's file is removed so its preview fails.
    QFile::remove(rig.Tune(1));
    QVERIFY(ready.count() == 1 || ready.wait(30000));
    QSignalSpy started(&music, &MidiAPI::TrackStarted);
    QSignalSpy ended(&synth, &MidiDevice::TrackEnded);

    frmMusic& d = *rig.dialog;
    d.show();
    d.cmdPreviewMusic(1)->click();
    // After the failed open the device reads 0 and an error is kept; while slot 0 plays it reads
    // -1.
    QCOMPARE(music.MusicDeviceOpen(), 0);
    QVERIFY(!music.LastError().isEmpty());
    d.cmdPreviewMusic(0)->click();
    QCOMPARE(music.MusicDeviceOpen(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
    // The pause gives a second start time to show; there must be none.
    QTest::qWait(300);
    QCOMPARE(started.count(), 1);  // played once
    QCOMPARE(music.MusicDeviceOpen(), 0);

    // Unchecking slot 0 and OK store "0"; slot 1's missing file is still saved by name.
    d.chkMusic(0)->click();
    d.cmdOptionsOk()->click();
    QVERIFY(d.isHidden());
    QCOMPARE(rig.Stored("Music0"), QString("0"));
    QCOMPARE(rig.Stored("MusicCustomFileName1"), rig.Tune(1));
    music.StopMusic();
  }
};

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(MusicBoxTest)
#include "tst_musicbox.moc"
