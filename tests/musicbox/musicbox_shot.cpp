// Draws the Music Box into a PNG, to look at it: default playlist (one slot
// taken out, one emptied), in a given language and layout.
//   musicbox_shot OUT.png [LANGUAGE-FILE] [--off] [--hover]
// The layout follows the screen: QT_FONT_DPI=120 gives the large one.
#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "shell/lang/LangTable.h"
#include "shell/media/MidiAPI.h"
#include "shell/media/MusicBox.h"
#include "shell/musicbox/frmMusic.h"

using namespace ostak;

namespace {

class SilentDevice : public MidiDevice {
 public:
  bool Open(const QString&, QString*) override { return true; }
  bool Play(QString*) override { return true; }
  void Close() override {}
};

}  // namespace

int main(int argc, char** argv) {
  // The rounding policy only takes effect if set before the application object exists; rounding
  // down draws a 1.25 scale factor at 1, so the layout grows only through the font DPI.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  // Exit code 2 means wrong use; 1 means a file could not be read or written.
  if (args.isEmpty()) {
    qWarning("usage: musicbox_shot OUT.png [LANGUAGE-FILE] [--off] [--hover]");
    return 2;
  }
  const QString out = args[0];
  const bool off = args.contains("--off");
  const bool hover = args.contains("--hover");
  QString langFile;
  // The language file is the last argument not starting with "--", wherever it stands among the
  // switches.
  for (const QString& a : args.mid(1))
    if (!a.startsWith("--")) langFile = a;

  cLangTable lang;
  if (!langFile.isEmpty() && !lang.LoadLanguageFile(langFile).Ok()) {
    qWarning("cannot read %s", qPrintable(langFile));
    return 1;
  }

  QTemporaryDir dir;
  // The settings live in a temporary folder, so the shot starts from defaults and writes nothing
  // lasting.
  SettingsStore store(dir.filePath("settings.ini"));
  StoredSettings settings;
  store.SaveInRegistry(settings, "/usr/games/ostakpro");
  // On top of the saved defaults, slot 4 is taken out of the playlist and slot 8 loses both its
  // file and its mark.
  store.WriteSettingString(SettingKey::Music, "Music4", "0");
  store.WriteSettingString(SettingKey::Music, "MusicCustomFileName8", "");
  store.WriteSettingString(SettingKey::Music, "Music8", "0");
  store.WriteSettingString(SettingKey::Main, "Play Music", off ? "false" : "true");

  SilentDevice device;
  MusicBox box;
  MidiAPI midi(device, box);
  bool musicOn = !off;
  // The saver builds its settings from `musicOn` each time it saves; it is given no failure
  // callback.
  SettingsSaver saver(store,
                      [&] {
                        StoredSettings s;
                        s.shell.MusicOn = musicOn;
                        return s;
                      },
                      {});
  frmMusic dialog(midi, box, musicOn, saver, [&](int line) { return lang.LangText(line); });
  if (lang.IsLoaded()) dialog.ApplyLanguageTexts();
  dialog.show();
  // The waits let the window lay out and paint, and the hover look appear, before it is grabbed.
  QTest::qWait(300);
  if (hover) {
    QToolButton* open = dialog.cmdOpenMusic(2);
    QTest::mouseMove(open, open->rect().center());
    QTest::qWait(300);
  }
  // The image format follows the extension of OUT.
  if (!dialog.grab().save(out)) {
    qWarning("cannot write %s", qPrintable(out));
    return 1;
  }
  return 0;
}
