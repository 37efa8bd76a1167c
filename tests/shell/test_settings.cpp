// The settings store: text formats, defaults, the order of reading and
// writing, first start and damaged values.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPoint>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <memory>

#include "shell/settings/SettingText.h"
#include "shell/settings/SettingsStore.h"
#include "shell/settings/SettingsTable.h"

using namespace ostak;

class SettingsTest : public QObject {
  Q_OBJECT

 private:
  // A player's own choices, every one away from its default.
  static void PlayersChoices(StoredSettings& s) {
    s.game.FillLines = true;
    s.game.Sounds = false;
    s.shell.LanguageName = "Swedish";
    s.game.Turn = Turning::Right;
    s.game.Hint = false;
    s.game.DisLines = false;
    s.shell.FullScreenMode = 0;
    s.game.StartLevel = 9;
    s.shell.SkinNumber = 4;
    s.shell.BoardBackColor = 0x00FF00;
    s.game.GameType = 7;
    s.game.GamePadMode = 1;
    s.shell.WindowSize = 150;
    s.game.Bindings.AssignKeys(Action::MoveLeft, {'A', vk::Left});
    s.game.Bindings.AssignKeys(Action::Turn, {'W', kNoKey});
    s.game.Bindings.AssignPadButton(PadAction::Drop, 3);
  }

  QTemporaryDir dir_;
  QString File() const { return dir_.filePath("store.ini"); }
  // Raw values as another program (or an older version) left them.
  void Plant(const QString& name, const QVariant& value) {
    QSettings raw(File(), QSettings::IniFormat);
    raw.setValue(name, value);
  }

 private slots:
  void init() {
    // Pipes and links to devices too: a test that left one would hold the next.
    const auto all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString& f : QDir(dir_.path()).entryList(all))
      if (!QFile::remove(dir_.filePath(f))) QDir(dir_.filePath(f)).removeRecursively();
  }

  void numberText_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << " 0";
    QTest::newRow("level") << qint64(3) << " 3";
    QTest::newRow("colour") << qint64(16744576) << " 16744576";
    QTest::newRow("negative") << qint64(-7) << "-7";
  }
  void numberText() {
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText(value), text);
    QCOMPARE(ParseNumber(text, INT32_MIN, INT32_MAX), std::optional<int64_t>(value));
  }

  void parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // -999: no number
    QTest::newRow("digit alone") << "3" << 3;
    QTest::newRow("blanks around") << "  4 " << 4;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("half to even") << "2.5" << 2;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("text") << "abc" << -999;
    QTest::newRow("trailing text") << "3x" << -999;
    QTest::newRow("sign alone") << "-" << -999;
    QTest::newRow("too big for 16 bits") << "40000" << -999;
  }
  void parseNumber() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto v = ParseNumber(text, INT16_MIN, INT16_MAX);
    if (expected == -999)
      QVERIFY(!v.has_value());
    else
      QCOMPARE(v, std::optional<int64_t>(expected));
  }

  // The settings as made hold the table's defaults: the game and the window
  // before their first load agree with a first start's file.
  void settingsAsMadeHoldTheTablesDefaults() {
    const StoredSettings made;
    for (const Setting id : AllSettings())
      QVERIFY2(SettingText(id, made) == QLatin1String(RuleOf(id).defaultText), RuleOf(id).name);
  }

  void saveSettingsWritesTextsInOrder() {
    SettingsStore store(File());
    QStringList order;
    store.SetWriteObserver([&](SettingKey, const QString& name, const QString&) { order << name; });
    StoredSettings s;
    s.game.StartLevel = 3;
    s.shell.SkinNumber = 2;
    s.shell.BoardBackColor = 16744576;
    s.game.GameType = 10;
    s.shell.FullScreenMode = 0;
    store.SaveSettings(s);
    QCOMPARE(order,
             QStringList({"Starting Level", "Fill Lines",  "Play Sounds",   "Play Music",
                          "Language",       "Skin",        "Rotate Figure", "BackgroundColor",
                          "Quadrel Type",   "Screen Mode", "Hint",          "DisLines",
                          "Game Control",   "Key Left",    "Key Right",     "Key Turn",
                          "Key Down",       "Key Drop",    "Key Pause",     "Pad Drop",
                          "Pad Turn",       "Window Size"}));
    SettingsStore again(File());
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Starting Level"), " 3");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "BackgroundColor"), " 16744576");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Quadrel Type"), " 10");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Screen Mode"), " 0");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Play Music"), "true");
    // SaveSettings alone leaves the first-start marks out; a file of the
    // player's values is still no first start.
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Run Registry"), "");
    QVERIFY(!again.NeedsDefaults());
  }

  void roundTrip() {
    SettingsStore store(File());
    StoredSettings s;
    PlayersChoices(s);
    store.SaveSettings(s);

    StoredSettings s2;
    QVERIFY(SettingsStore(File()).LoadSettings(s2).Ok());
    QCOMPARE(s2.game.FillLines, true);
    QCOMPARE(s2.game.Sounds, false);
    QCOMPARE(s2.shell.LanguageName, "Swedish");
    QCOMPARE(s2.game.Turn, Turning::Right);
    QCOMPARE(s2.game.Hint, false);
    QCOMPARE(s2.game.DisLines, false);
    QCOMPARE(s2.shell.FullScreenMode, 0);
    QCOMPARE(s2.game.StartLevel, 9);
    QCOMPARE(s2.shell.SkinNumber, 4);
    QCOMPARE(s2.shell.WindowSize, 150);
    QCOMPARE(s2.shell.BoardBackColor, 0x00FF00u);
    QCOMPARE(s2.game.GameType, 7);
    QCOMPARE(s2.game.GamePadMode, 1);
    QCOMPARE(s2.game.Bindings, s.game.Bindings);
    // In the toolkit's portable key text, ", " between two keys.
    QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Key Left"), "A, Left");
    QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Pad Drop"), " 3");
  }

  // The keys as a player writes them by hand, without the quotes the settings
  // writer puts around a text with a comma, and with keys another value has.
  void controlsWrittenByHand_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("left");  // Key Left as read
    QTest::addColumn<QString>("drop");  // Key Drop as read
    QTest::addColumn<QStringList>("damaged");
    QTest::newRow("one letter") << QByteArray("Key Left=A\n") << "A"
                                << "Space" << QStringList{};
    QTest::newRow("two keys, no quotes") << QByteArray("Key Left=Left, A\n") << "Left, A"
                                         << "Space" << QStringList{};
    QTest::newRow("the comma key") << QByteArray("Key Drop=\",\"\n") << "Left"
                                   << "," << QStringList{};
    QTest::newRow("keypad 5") << QByteArray("Key Drop=Num+5\n") << "Left"
                              << "Num+5" << QStringList{};
    QTest::newRow("empty is the default") << QByteArray("Key Left=\n") << "Left"
                                          << "Space" << QStringList{};
    QTest::newRow("a swap is no clash") << QByteArray("Key Left=Space\nKey Drop=Left\n") << "Space"
                                        << "Left" << QStringList{};
    QTest::newRow("another's default key") << QByteArray("Key Left=Space\n") << "Left"
                                           << "Space" << QStringList{"Key Left"};
    QTest::newRow("one key for two") << QByteArray("Key Left=A\nKey Drop=A\n") << "Left"
                                     << "A" << QStringList{"Key Left"};
    QTest::newRow("unknown name") << QByteArray("Key Left=Lefty\n") << "Left"
                                  << "Space" << QStringList{"Key Left"};
    QTest::newRow("three keys") << QByteArray("Key Left=A, B, C\n") << "Left"
                                << "Space" << QStringList{"Key Left"};
    QTest::newRow("one key twice") << QByteArray("Key Left=A, A\n") << "Left"
                                   << "Space" << QStringList{"Key Left"};
    QTest::newRow("the menus' F1") << QByteArray("Key Left=F1\n") << "Left"
                                   << "Space" << QStringList{"Key Left"};
    QTest::newRow("a shortcut") << QByteArray("Key Drop=Ctrl+N\n") << "Left"
                                << "Space" << QStringList{"Key Drop"};
  }
  void controlsWrittenByHand() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, left);
    QFETCH(QString, drop);
    QFETCH(QStringList, damaged);
    QFile file(File());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With the two numbers that a missing value would damage.
    file.write("[General]\nSkin=5\nQuadrel Type=1\n" + lines);
    file.close();
    StoredSettings s;
    SettingsStore store(File());
    QCOMPARE(store.LoadSettings(s).damaged, damaged);
    QCOMPARE(SettingText(Setting::KeyLeft, s), left);
    QCOMPARE(SettingText(Setting::KeyDrop, s), drop);
    // What a repair writes reads back as what the game now plays with.
    store.WriteRepairs(damaged, s);
    StoredSettings again;
    QVERIFY(SettingsStore(File()).LoadSettings(again).Ok());
    QCOMPARE(again.game.Bindings, s.game.Bindings);
  }

  // A file loaded and saved again is the same file, byte for byte: every
  // flag either way, both turnings and none, numbers with and without the blank.
  void loadAndSaveKeepTheFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    for (const char* flag : {"Fill Lines", "Play Sounds", "Hint", "DisLines"})
      for (const char* text : {"true", "false"}) QTest::addRow("%s %s", flag, text) << flag << text;
    for (const char* text : {"", "left", "right"})
      QTest::addRow("turning '%s'", text) << "Rotate Figure" << text;
    QTest::newRow("no language") << "Language"
                                 << "";
    QTest::newRow("language") << "Language"
                              << "German";
    QTest::newRow("level") << "Starting Level"
                           << " 4";
    QTest::newRow("pad") << "Game Control"
                         << " 1";
    QTest::newRow("old colour form") << "BackgroundColor"
                                     << "-16777216";
    QTest::newRow("two keys") << "Key Right"
                              << "Right, D";
    QTest::newRow("keypad key") << "Key Down"
                                << "Num+2";
    QTest::newRow("pad button") << "Pad Turn"
                                << " 12";
  }
  void loadAndSaveKeepTheFile() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    StoredSettings mine;
    PlayersChoices(mine);
    {
      SettingsStore store(File());
      store.SaveSettings(mine);
      store.WriteSettingString(SettingKey::Main, name, stored);
    }
    QFile file(File());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    SettingsStore store(File());
    StoredSettings s;
    QVERIFY(store.LoadSettings(s).Ok());
    QVERIFY(QFile::remove(File()));  // so that the save writes every value
    store.SaveSettings(s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
  }

  void defaultsWrittenWholeAndInOrder() {
    SettingsStore store(File());
    QVERIFY(store.NeedsDefaults());
    QList<QPair<SettingKey, QString>> writes;
    store.SetWriteObserver([&](SettingKey key, const QString& name, const QString&) {
      writes << qMakePair(key, name);
    });
    StoredSettings s;
    s.game.Hint = false;
    s.shell.SkinNumber = 2;
    store.SaveInRegistry(s, "/opt/game");
    QStringList main;
    for (const auto& w : writes)
      if (w.first == SettingKey::Main) main << w.second;
    QCOMPARE(
        main,
        QStringList(
            {"Starting Level", "Fill Lines",  "Rotate Figure", "Play Sounds",     "Play Music",
             "Language",       "Skin",        "Run Registry",  "Version of Game", "BackgroundColor",
             "Quadrel Type",   "Screen Mode", "Hint",          "DisLines",        "Game Control",
             "Key Left",       "Key Right",   "Key Turn",      "Key Down",        "Key Drop",
             "Key Pause",      "Pad Drop",    "Pad Turn",      "Window Size"}));
    QCOMPARE(writes.size(), 24 + 10 + 10 + 1);
    QCOMPARE(writes.last().second, "InitialDirMusic");
    // The globals follow the defaults too.
    QCOMPARE(s.game.Hint, true);
    QCOMPARE(s.game.Turn, Turning::Left);
    QCOMPARE(s.shell.SkinNumber, 5);
    QCOMPARE(s.shell.BoardBackColor, kDefaultBackColor);
    QCOMPARE(s.shell.FullScreenMode, 1);
    QCOMPARE(s.game.Bindings, Controls::Defaults());

    SettingsStore again(File());
    QVERIFY(!again.NeedsDefaults());
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "BackgroundColor"), " 16744576");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Skin"), " 5");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Version of Game"), "1.004");
    QCOMPARE(again.ReadSettingString(SettingKey::Music, "Music0"), "1");  // no blank
    QCOMPARE(again.ReadSettingString(SettingKey::Music, "MusicCustomFileName3"),
             "/opt/game/music/corsair.mid");
    QCOMPARE(again.ReadSettingString(SettingKey::Music, "InitialDirMusic"), "/opt/game/music/");
  }

  // Only a file with none of the player's values is a first start; a
  // damaged mark or another version costs the player nothing.
  void firstStartMarks_data() {
    QTest::addColumn<QString>("runRegistry");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("playersValue");
    QTest::addColumn<bool>("needs");
    QTest::newRow("current") << "no"
                             << "1.004" << false << false;
    QTest::newRow("older version") << "no"
                                   << "1.003" << false << false;
    QTest::newRow("never ran") << ""
                               << "1.004" << false << true;
    QTest::newRow("case matters") << "No"
                                  << "1.004" << false << true;
    QTest::newRow("damaged mark, player's values") << "abc"
                                                   << "1.004" << true << false;
    QTest::newRow("blank mark, older version") << "  "
                                               << "0.9" << true << false;
  }
  void firstStartMarks() {
    QFETCH(QString, runRegistry);
    QFETCH(QString, version);
    QFETCH(bool, playersValue);
    QFETCH(bool, needs);
    Plant("Run Registry", runRegistry);
    Plant("Version of Game", version);
    if (playersValue) Plant("Language", "German");
    QCOMPARE(SettingsStore(File()).NeedsDefaults(), needs);
  }

  // A file of another version, or with a damaged mark, keeps every good value
  // and the music list; the bad ones are repaired and the marks written anew.
  void versionChangeKeepsThePlayersValues() {
    StoredSettings mine;
    PlayersChoices(mine);
    {
      SettingsStore store(File());
      store.SaveSettings(mine);
      store.WriteSettingString(SettingKey::Main, "Run Registry", "abc");
      store.WriteSettingString(SettingKey::Main, "Version of Game", "1.003");
      store.WriteSettingString(SettingKey::Main, "Hint", "maybe");
      store.WriteSettingString(SettingKey::Music, "MusicCustomFileName2", "/home/p/own.mid");
    }
    QSettings(File(), QSettings::IniFormat).remove("Skin");  // a value 1.003 never wrote

    SettingsStore store(File());
    QVERIFY(!store.NeedsDefaults());
    QCOMPARE(store.FillGaps("/opt/game"), std::optional<QString>("1.003"));
    StoredSettings s;
    const auto result = store.LoadSettings(s);
    QCOMPARE(result.damaged, QStringList({"Hint", "Run Registry"}));
    const QString copy = store.WriteRepairs(result.damaged, s);

    SettingsStore again(File());
    for (const Setting id : LoadOrder()) {
      const QString name = QString::fromLatin1(RuleOf(id).name);
      const QString expected = name == "Hint"   ? "false"
                               : name == "Skin" ? QString(RuleOf(id).defaultText)
                                                : SettingText(id, mine);
      QCOMPARE(again.ReadSettingString(SettingKey::Main, name), expected);
    }
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Run Registry"), "no");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Version of Game"), kGameVersion);
    QCOMPARE(again.ReadSettingString(SettingKey::Music, "MusicCustomFileName2"), "/home/p/own.mid");
    QVERIFY(again.FillGaps("/opt/game") == std::nullopt);
    QCOMPARE(QSettings(copy, QSettings::IniFormat).value("Run Registry").toString(), "abc");
  }

  // A file without a music list (one that SaveSettings alone wrote) gets the
  // default list and the marks, quietly, at the next start.
  void missingMarksAndMusicAreFilledIn() {
    StoredSettings mine;
    PlayersChoices(mine);
    SettingsStore(File()).SaveSettings(mine);
    SettingsStore store(File());
    QVERIFY(store.FillGaps("/opt/game") == std::nullopt);
    StoredSettings s;
    const auto result = store.LoadSettings(s);
    QVERIFY(result.Ok());
    QCOMPARE(store.WriteRepairs(result.damaged, s), QString());
    QVERIFY(!QFileInfo::exists(File() + ".damaged"));
    SettingsStore again(File());
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Run Registry"), "no");
    QCOMPARE(again.ReadSettingString(SettingKey::Music, "MusicCustomFileName0"),
             "/opt/game/music/aquarell.mid");
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Language"), "Swedish");
  }

  // Each damaged value takes its own default (off for a flag) and costs no
  // other value: a customised file with one bad line keeps all the rest.
  void damagedValueCostsNoOther_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reads");  // the value's text after the load
    QTest::addColumn<bool>("damaged");
    QTest::newRow("skin not a number") << "Skin"
                                       << "abc"
                                       << " 5" << true;
    QTest::newRow("level in words") << "Starting Level"
                                    << "five"
                                    << " 0" << true;
    QTest::newRow("level out of range") << "Starting Level"
                                        << " 12"
                                        << " 0" << true;
    QTest::newRow("level without the blank") << "Starting Level"
                                             << "7"
                                             << " 7" << false;
    QTest::newRow("colour garbage") << "BackgroundColor"
                                    << "blue"
                                    << " 16744576" << true;
    QTest::newRow("colour too big") << "BackgroundColor"
                                    << "99999999999"
                                    << " 16744576" << true;
    QTest::newRow("game type out of range") << "Quadrel Type"
                                            << " 11"
                                            << " 1" << true;
    QTest::newRow("screen mode 2") << "Screen Mode"
                                   << " 2"
                                   << " 1" << true;
    QTest::newRow("control 7") << "Game Control"
                               << " 7"
                               << " 0" << true;
    QTest::newRow("hint with a capital T is off") << "Hint"
                                                  << "True"
                                                  << "false" << true;
    QTest::newRow("fill lines maybe is off") << "Fill Lines"
                                             << "maybe"
                                             << "false" << true;
    QTest::newRow("unknown language") << "Language"
                                      << "Klingon"
                                      << "English" << true;
    QTest::newRow("sideways turning") << "Rotate Figure"
                                      << "up"
                                      << "left" << true;
    QTest::newRow("music in words") << "Play Music"
                                    << "abc"
                                    << "false" << true;
    QTest::newRow("music as a number") << "Play Music"
                                       << "-7"
                                       << "false" << true;
    QTest::newRow("mark not no") << "Run Registry"
                                 << "yes"
                                 << "no" << true;
    QTest::newRow("level of blanks") << "Starting Level"
                                     << "   "
                                     << " 0" << true;
    QTest::newRow("colour empty") << "BackgroundColor"
                                  << ""
                                  << " 16744576" << true;
    QTest::newRow("flag empty") << "DisLines"
                                << ""
                                << "false" << true;
    QTest::newRow("screen mode after a zero byte") << "Screen Mode" << QString(QChar(0)) + " 0"
                                                   << " 1" << true;
    QTest::newRow("zero byte after the value") << "Skin"
                                               << " 3" + QString(QChar(0)) + "x"
                                               << " 3" << false;
    QTest::newRow("window size between the sizes") << "Window Size"
                                                   << " 120"
                                                   << " 100" << true;
    QTest::newRow("window size in words") << "Window Size"
                                          << "big"
                                          << " 100" << true;
    QTest::newRow("window size without the blank") << "Window Size"
                                                   << "200"
                                                   << " 200" << false;
    QTest::newRow("pad button 0") << "Pad Turn"
                                  << " 0"
                                  << " 2" << true;
    QTest::newRow("pad button 33") << "Pad Drop"
                                   << "33"
                                   << " 1" << true;
    QTest::newRow("pad button without the blank") << "Pad Turn"
                                                  << "4"
                                                  << " 4" << false;
    QTest::newRow("key names in any case") << "Key Drop"
                                           << "space, x"
                                           << "Space, X" << false;
    QTest::newRow("a key with Shift") << "Key Pause"
                                      << "Shift+P"
                                      << "P" << true;
  }
  void damagedValueCostsNoOther() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, reads);
    QFETCH(bool, damaged);
    StoredSettings mine;
    PlayersChoices(mine);
    {
      SettingsStore store(File());
      store.SaveSettings(mine);
      store.WriteSettingString(SettingKey::Main, name, stored);
    }

    StoredSettings s;
    SettingsStore store(File());
    const SettingsStore::LoadResult result = store.LoadSettings(s);
    QCOMPARE(result.damaged, damaged ? QStringList{name} : QStringList{});
    for (const Setting id : LoadOrder()) {
      const QString key = QString::fromLatin1(RuleOf(id).name);
      const QString expected = key == name ? reads : SettingText(id, mine);
      QCOMPARE(SettingText(id, s), expected);
    }
    s.shell.MusicOn = FlagFromText(store.ReadSetting(Setting::PlayMusic));

    // Writing the repairs back touches the damaged value only, after a copy.
    QStringList written;
    store.SetWriteObserver([&](SettingKey, const QString& n, const QString&) { written << n; });
    const QString copy = store.WriteRepairs(result.damaged, s);
    QCOMPARE(written, result.damaged);
    if (damaged) {
      QCOMPARE(copy, File() + ".damaged");
      QSettings old(copy, QSettings::IniFormat);
      QCOMPARE(old.value(name).toString(), stored);
      QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, name), reads);
    }
  }

  void missingValuesAreNotDamage() {
    StoredSettings s;
    const auto result = SettingsStore(File()).LoadSettings(s);
    // Numbers read as 0 and flags as off; a 0 that is out of range takes the default.
    QCOMPARE(result.damaged, QStringList({"Skin", "Quadrel Type"}));
    QCOMPARE(s.game.StartLevel, 0);
    QCOMPARE(s.shell.SkinNumber, 5);
    QCOMPARE(s.game.GameType, 1);
    QCOMPARE(s.game.Hint, false);
    QCOMPARE(s.shell.LanguageName, "");
    // Older files have no window size: the designed one.
    QCOMPARE(s.shell.WindowSize, 100);
    // A file from before the player could choose the controls: the defaults.
    QCOMPARE(s.game.Bindings, Controls::Defaults());
  }

  // A write cut off by a full disk leaves the old file whole.
  void cutOffWriteKeepsTheOldFile() {
    StoredSettings s;
    SettingsStore store(File());
    store.SaveInRegistry(s, "/x");
    QFile before(File());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    s.shell.LanguageName = std::string(4000, 'x');  // more than the disk will take
    rlimit was{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit tight = was;
    tight.rlim_cur = old.size() + 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store.SaveSettings(s);
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    QFile after(File());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), old);
    // Nothing half-written is left beside it, and the value waits in memory.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{"store.ini"});
    QCOMPARE(store.ReadSettingString(SettingKey::Main, "Language"), QString(4000, 'x'));
    QVERIFY(!store.LastWriteOk());

    // Once the disk has room again, the next save of another option writes
    // the choice that waited with it: nothing the player chose is lost.
    StoredSettings later = s;
    later.game.Hint = !s.game.Hint;
    store.SaveSettings(later);
    QVERIFY(store.LastWriteOk());
    SettingsStore reread(File());
    QCOMPARE(reread.ReadSettingString(SettingKey::Main, "Language"), QString(4000, 'x'));
    QCOMPARE(reread.ReadSetting(Setting::Hint), later.game.Hint ? "true" : "false");
  }

  // Two copies of the game write the same file at once: each write merges
  // with what is on disk under the file's lock, so neither loses a value.
  void twoWritersAtOnceLoseNothing() {
    { SettingsStore(File()).SaveInRegistry(*std::make_unique<StoredSettings>(), "/x"); }
    constexpr int kWrites = 40;
    const auto writer = [this](const QString& prefix) {
      SettingsStore store(File());
      for (int i = 0; i < kWrites; ++i)
        store.WriteSettingString(SettingKey::Music, prefix + QString::number(i), "1");
      return store.LastWriteOk();
    };
    auto a = std::async(std::launch::async, writer, QStringLiteral("A"));
    auto b = std::async(std::launch::async, writer, QStringLiteral("B"));
    QVERIFY(a.get());
    QVERIFY(b.get());
    SettingsStore after(File());
    for (int i = 0; i < kWrites; ++i)
      for (const char* prefix : {"A", "B"})
        QVERIFY2(after.StoredText(SettingKey::Music, prefix + QString::number(i)),
                 qPrintable(prefix + QString::number(i)));
    // The lock is gone with its holder.
    QVERIFY(!QFileInfo::exists(File() + ".lock"));
  }

  // A lock left by a copy of the game that crashed does not stop the next.
  void lockOfACrashedCopyIsTakenOver() {
    // A process takes the lock and ends without giving it back.
    const pid_t child = ::fork();
    if (child == 0) {
      QLockFile lock(File() + ".lock");
      ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(QFileInfo::exists(File() + ".lock"));
    SettingsStore store(File());
    store.WriteSettingString(SettingKey::Main, "Language", "German");
    QVERIFY(store.LastWriteOk());
    QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Language"), "German");
  }

  // Two copies start together on a file with a damaged value: the one that
  // comes second names the copy that holds what the player had, not a copy
  // of the file the first one repaired.
  void secondCopyNamesTheCopyOfWhatThePlayerHad() {
    const QByteArray damaged = "[General]\r\nLanguage=German\r\nHint=maybe\r\n";
    {
      QFile f(File());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(damaged);
    }
    SettingsStore first(File()), second(File());
    StoredSettings a, b;
    const auto loadedA = first.LoadSettings(a);
    const auto loadedB = second.LoadSettings(b);
    QVERIFY(loadedA.damaged.contains("Hint"));
    QCOMPARE(first.WriteRepairs(loadedA.damaged, a), File() + ".damaged");
    QCOMPARE(second.WriteRepairs(loadedB.damaged, b), File() + ".damaged");
    QVERIFY(!QFileInfo::exists(File() + ".damaged-2"));
    QFile copy(File() + ".damaged");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), damaged);
  }

  // No copy, no replacement: a damaged file whose copy cannot be made (every
  // copy name taken by a named pipe) is left as it is, and says so.
  void noCopyMeansNoReplacement() {
    const QByteArray damaged = "[General]\r\nLanguage=German\r\nHint=maybe\r\n";
    {
      QFile f(File());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(damaged);
    }
    for (int n = 1; n < 100; ++n) {
      const QString name =
          File() + ".damaged" + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
      QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    }
    SettingsStore store(File());
    StoredSettings s;
    const auto loaded = store.LoadSettings(s);
    QVERIFY(loaded.damaged.contains("Hint"));
    QCOMPARE(store.WriteRepairs(loaded.damaged, s), QString());
    QFile now(File());
    QVERIFY(now.open(QIODevice::ReadOnly));
    QVERIFY2(now.readAll().contains("Hint=maybe"), "the damaged value was written over");
    // The whole file damaged, and no copy: the store never writes over it.
    {
      QFile f(File());
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray(4096, '\0'));
    }
    SettingsStore zeros(File());
    QVERIFY(zeros.NoCopyOfDamage());
    zeros.WriteSettingString(SettingKey::Main, "Language", "French");
    QVERIFY(!zeros.LastWriteOk());
    QCOMPARE(QFileInfo(File()).size(), 4096);
  }

  void leftoverWritesAreCleared() {
    const QString leftover = File() + ".aB3xYz";
    const QString lock = File() + ".Qr7pW2.lock";
    const QString other = File() + ".damaged";
    for (const QString& f : {leftover, lock, other}) {
      QFile file(f);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SettingsStore store(File());
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(!QFileInfo::exists(lock));
    QVERIFY(QFileInfo::exists(other));
    QFile::remove(other);
  }

  // The file as a whole is not what it seems. What cannot be read is kept as
  // it is and never written over (the defaults serve in memory); what holds
  // no setting at all is copied aside before the defaults replace it; a
  // "Unicode" file is read as such; a link out of the folder is not read.
  void wholeFileProblems_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("language");  // what the load reads
    using P = SettingsStore::FileProblem;
    QTest::newRow("zero bytes") << "zeros" << int(P::Damaged) << "English";
    QTest::newRow("random bytes") << "random" << int(P::Damaged) << "English";
    // Too large by a long tail: the values in its first part are read.
    QTest::newRow("far too large") << "huge" << int(P::Damaged) << "German";
    QTest::newRow("UTF-16 with its mark") << "utf16le" << int(P::None) << "German";
    QTest::newRow("UTF-16 big-endian, no mark") << "utf16be" << int(P::None) << "German";
    QTest::newRow("empty") << "empty" << int(P::None) << "English";
    QTest::newRow("group header only") << "header" << int(P::None) << "English";
    QTest::newRow("named pipe") << "fifo" << int(P::Unreadable) << "English";
    QTest::newRow("folder") << "folder" << int(P::Unreadable) << "English";
    QTest::newRow("link to a device") << "device" << int(P::LinkReplaced) << "English";
    QTest::newRow("link out of the folder") << "outside" << int(P::LinkReplaced) << "English";
    QTest::newRow("link within the folder") << "inside" << int(P::None) << "German";
  }
  void wholeFileProblems() {
    QFETCH(QString, kind);
    QFETCH(int, problem);
    QFETCH(QString, language);
    const QByteArray good = "[General]\r\nLanguage=German\r\nRun%20Registry=no\r\n";
    QByteArray bytes;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("theirs.ini");
    const auto write = [](const QString& path, const QByteArray& data) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(data);
    };
    if (kind == "zeros") bytes = QByteArray(4096, '\0');
    if (kind == "random") {
      bytes.resize(10240);
      quint32 x = 2463534242u;
      for (char& c : bytes) c = char((x ^= x << 13, x ^= x >> 17, x ^= x << 5) & 0xFF);
    }
    if (kind == "huge") bytes = good + QByteArray(2 * 1024 * 1024, '\n');
    if (kind == "utf16le") {
      bytes = "\xFF\xFE";
      for (char c : good) bytes += QByteArray(1, c) + QByteArray(1, '\0');
    }
    if (kind == "utf16be")
      for (char c : good) bytes += QByteArray(1, '\0') + QByteArray(1, c);
    if (kind == "header") bytes = "[General]\n\n";
    if (!bytes.isEmpty() || kind == "empty") write(File(), bytes);
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(File()).constData(), 0600), 0);
    if (kind == "folder") QVERIFY(QDir().mkdir(File()));
    if (kind == "device") QVERIFY(QFile::link("/dev/zero", File()));
    if (kind == "outside") {
      write(outside, good);
      QVERIFY(QFile::link(outside, File()));
    }
    if (kind == "inside") {
      write(dir_.filePath("real.ini"), good);
      QVERIFY(QFile::link(dir_.filePath("real.ini"), File()));
    }

    SettingsStore store(File());
    QCOMPARE(int(store.Problem().kind), problem);
    StoredSettings s;
    if (store.NeedsDefaults()) store.SaveInRegistry(s, "/opt/game");
    store.LoadSettings(s);
    QCOMPARE(QString::fromStdString(s.shell.LanguageName), language);
    StoredSettings changed = s;
    changed.game.Hint = false;
    store.SaveSettings(changed);

    const QFileInfo now(File());
    switch (SettingsStore::FileProblem::Kind(problem)) {
      case SettingsStore::FileProblem::Unreadable:
        // Left as it was, and the change lives on in memory.
        QVERIFY(!now.isFile() || now.isSymLink());
        QCOMPARE(store.ReadSettingString(SettingKey::Main, "Hint"), "false");
        QVERIFY(!QFileInfo::exists(File() + ".damaged"));
        break;
      case SettingsStore::FileProblem::Damaged: {
        QCOMPARE(store.Problem().copy, File() + ".damaged");
        QFile copy(store.Problem().copy);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
        QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Skin"), " 5");
        break;
      }
      case SettingsStore::FileProblem::LinkReplaced: {
        QVERIFY(now.isFile() && !now.isSymLink());
        QFile theirs(outside);
        if (kind == "outside") QVERIFY(theirs.open(QIODevice::ReadOnly));
        if (kind == "outside") QCOMPARE(theirs.readAll(), good);
        break;
      }
      case SettingsStore::FileProblem::None:
        if (kind.startsWith("utf16")) {
          // Written back as UTF-8, the old bytes kept beside it.
          QVERIFY(QFileInfo::exists(File() + "." + kind.insert(3, '-')));
          QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Language"), "German");
        }
        if (kind == "inside") QVERIFY(now.isFile());
        QCOMPARE(SettingsStore(File()).ReadSettingString(SettingKey::Main, "Hint"), "false");
        break;
    }
  }

  void flagsAreComparedExactly() {
    Plant("Hint", "True");
    StoredSettings s;
    SettingsStore(File()).LoadSettings(s);
    QVERIFY(!s.game.Hint);
  }

  void valueOfAnotherTypeReadsEmpty() {
    Plant("Skin", QPoint(1, 2));
    Plant("Language", QStringList({"English", "German"}));
    SettingsStore store(File());
    QCOMPARE(store.ReadSettingString(SettingKey::Main, "Skin"), "");
    QCOMPARE(store.ReadSettingString(SettingKey::Main, "Language"), "");
    StoredSettings s;
    s.shell.SkinNumber = 3;
    store.LoadSettings(s);
    QCOMPARE(s.shell.SkinNumber, 5);  // as if missing: out of range, so the default
  }

  void deletedStoreIsRecreatedBySaveSettings() {
    SettingsStore store(File());
    StoredSettings s;
    store.SaveInRegistry(s, "/x");
    QVERIFY(QFile::remove(File()));
    store.SaveSettings(s);
    SettingsStore again(File());
    QCOMPARE(again.ReadSettingString(SettingKey::Main, "Skin"), " 5");
    // No marks, but the player's values: the next start keeps them.
    QVERIFY(!again.NeedsDefaults());
  }

  void unwritableFolderIsNoCrash() {
    SettingsStore store("/proc/ostak-no-such/store.ini");
    StoredSettings s;
    store.SaveInRegistry(s, "/x");
    store.WriteSettingString(SettingKey::Main, "Hint", "true");
    // The values live on in memory until the program ends.
    QCOMPARE(store.ReadSettingString(SettingKey::Main, "Hint"), "true");
  }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
