#include "shell/lang/LangTargets.h"

#include <string_view>

#include "shell/lang/Languages.h"

namespace ostak {

namespace {

using K = LangTargetKind;
// Window names stored in the entries. DesignedCaptionOf matches entries to the game window by
// comparing Window's text with kMain, not by pointer.
constexpr const char* kMain = "frmMain";
constexpr const char* kMusic = "frmMusic";
constexpr const char* kScores = "frmHighScore";

// Every menu item belongs to the game window. Index stays -1 unless the item is an element of a
// control array, such as mnuSkin(1..5). The braces follow LangTarget's field order: Line, Kind,
// Window, Object, Index, Menu, Icon, Designed, Purpose.
constexpr LangTarget Menu(int line, const char* object, const char* menu, const char* designed,
                          bool icon = false, int index = -1) {
  return {line, K::Menu, kMain, object, index, menu, icon, designed, nullptr};
}
// A label, option button, button or dialog title: it has no menu, no icon and no array index, so
// its ObjectName is just the object's name.
constexpr LangTarget Control(int line, K kind, const char* window, const char* object,
                             const char* designed) {
  return {line, kind, window, object, -1, nullptr, false, designed, nullptr};
}
// A message has no window or object, so its ObjectName is empty and SetsCaption is false. Its text
// is only read when the message is shown.
constexpr LangTarget Message(int line, const char* purpose) {
  return {line, K::Message, nullptr, nullptr, -1, nullptr, false, nullptr, purpose};
}
// A line of the Languages menu: the item of the language whose row names
// this line. A line that no language names is reserved, so a new language
// may take one of those by its row alone.
constexpr LangTarget LanguageItem(int line) {
  // Runs at compile time. LanguageRowsComplete makes every row's menuLine unique, so at most one
  // row can match a line.
  for (const LanguageRow& row : kLanguageTable)
    if (row.menuLine == line) return Menu(line, row.menuItem, "mnuLanguages", row.menuCaption);
  // No row names this line, so it becomes a reserved entry: no object, no caption and no designed
  // text, and Captions skips it.
  return {line, K::Reserved, nullptr, nullptr, -1, nullptr, false, nullptr, nullptr};
}
constexpr LangTarget Reserved(int line) { return LanguageItem(line); }

// The line map, one entry per line in line order.
constexpr std::array<LangTarget, kLangLineCount> kTargets = {{
    Menu(1, "mnuFile", "menuBar", "&Game"),
    Menu(2, "mnuNewGame", "mnuFile", "&New Game", true),
    Menu(3, "mnuExit", "mnuFile", "E&xit"),
    Menu(4, "mnuOptions", "menuBar", "&Options"),
    Menu(5, "mnuMusicBox", "mnuOptions", "Music &Box...", true),
    Menu(6, "mnuStartLevel", "mnuOptions", "&Start Level"),
    {7, K::LevelMenus, kMain, "mnuLevel", -1, "mnuStartLevel", false, "Level", nullptr},
    Menu(8, "mnuSkins", "mnuOptions", "&Figures of Blocks"),
    Menu(9, "mnuSkin", "mnuSkins", "&Default", false, 1),
    Menu(10, "mnuSkin", "mnuSkins", "Skin2", false, 2),
    Menu(11, "mnuSkin", "mnuSkins", "Skin3", false, 3),
    Menu(12, "mnuSkin", "mnuSkins", "Skin4", false, 4),
    Menu(13, "mnuSkin", "mnuSkins", "Skin5", false, 5),
    Menu(14, "mnuMusic", "mnuOptions", "&Music"),
    Menu(15, "mnuSound", "mnuOptions", "&Sound"),
    Menu(16, "mnuFillLines", "mnuOptions", "&Fill Lines at Start"),
    Menu(17, "mnuLanguages", "mnuOptions", "&Languages"),
    LanguageItem(18),
    LanguageItem(19),
    Menu(20, "mnuHighScore", "mnuOptions", "Best S&cores...", true),
    Menu(21, "mnuHelp", "menuBar", "&Help"),
    Menu(22, "mnuContents", "mnuHelp", "&Contents", true),
    Menu(23, "mnuAbout", "mnuHelp", "&About..."),
    Menu(24, "mnuOtherOurGames", "mnuHelp", "&Our Games", true),
    Menu(25, "mnuMail", "mnuHelp", "&Send Mail", true),
    Control(26, K::Label, kMain, "Label8", "Best Scores:"),
    Control(27, K::Label, kMain, "Label7", "Scores:"),
    Control(28, K::Label, kMain, "Label1", "Next Blocks:"),
    Control(29, K::Label, kMain, "Label6", "Lines:"),
    Control(30, K::Label, kMain, "Label4", "Level:"),
    Control(31, K::WindowCaption, kMusic, "frmMusic", "Orvane Stakkal Pro - Music Box"),
    Control(32, K::OptionButton, kMusic, "optMusicOn", "Music On"),
    Control(33, K::OptionButton, kMusic, "optMusicOff", "Music Off"),
    Control(34, K::Button, kMusic, "cmdRestoreDefaultMusic", "Restore Default"),
    Control(35, K::Button, kMusic, "cmdOptionsCancel", "Cancel"),
    Control(36, K::WindowCaption, kScores, "frmHighScore", "High Scores"),
    Message(37, "question before a running game is abandoned by New Game or a game-type change"),
    Message(38, "window title while the game is paused"),
    Message(39, "first line of the name prompt after a high score"),
    Message(40, "second line of the name prompt"),
    Message(41, "name of an anonymous player"),
    Message(42, "question before Restore Default in the Music Box"),
    Message(43, "description of the *.mid;*.midi filter of the Music Box file dialog"),
    Message(44, "title of the Music Box file dialog"),
    Message(45, "the screen resolution is not supported; the program ends afterwards"),
    Menu(46, "mnuRotate", "mnuOptions", "&Rotate"),
    Menu(47, "mnuRotateRight", "mnuRotate", "Ri&ght"),
    Menu(48, "mnuRotateLeft", "mnuRotate", "&Left"),
    Menu(49, "mnuBackgroundColor", "mnuOptions", "Background &Color...", true),
    LanguageItem(50),
    LanguageItem(51),
    {52, K::Charset, nullptr, nullptr, -1, nullptr, false, nullptr,
     "font character set number of the language, decimal"},
    LanguageItem(53),
    Menu(54, "mnuGameType", "mnuOptions", "&Game Type"),
    LanguageItem(55),
    Menu(56, "mnuFullScreen", "mnuOptions", "F&ull Screen"),
    Menu(57, "mnuHint", "mnuOptions", "&Hint"),
    Reserved(58),
    Reserved(59),
    Reserved(60),
    Menu(61, "mnuShowDisLines", "mnuOptions", "Show lines &disappearance"),
    LanguageItem(62),
    LanguageItem(63),
    Menu(64, "mnuGameControl", "mnuOptions", "Game Co&ntrol", true),
    Menu(65, "mnuKeyboard", "mnuGameControl", "&Keyboard"),
    Menu(66, "mnuGamePad", "mnuGameControl", "Game &Pad"),
    Message(67, "the game pad is unplugged (pad error 167)"),
    Message(68, "the game pad has no driver (pad error 6)"),
    Message(69, "any other game-pad error"),
    LanguageItem(70),
}};

// Entry i must hold line i + 1, because LangTargetOf and EveryLanguageHasItsLine index the map by
// line - 1.
constexpr bool LinesInOrder() {
  for (int i = 0; i < kLangLineCount; ++i) {
    if (kTargets[i].Line != i + 1) return false;
  }
  return true;
}
static_assert(LinesInOrder(), "the line map must list every line once, in order");

// Each language's row names a line that the map gives to its menu item.
constexpr bool EveryLanguageHasItsLine() {
  for (const LanguageRow& row : kLanguageTable) {
    if (row.menuLine < 1 || row.menuLine > kLangLineCount) return false;
    const LangTarget& target = kTargets[row.menuLine - 1];
    // The Kind test comes first, so a reserved or message entry with a null Object is never turned
    // into a string_view.
    if (target.Kind != K::Menu || std::string_view(target.Object) != row.menuItem) return false;
  }
  return true;
}
static_assert(EveryLanguageHasItsLine(),
              "a language's menu line must be a LanguageItem or Reserved line of the map");

// textOf gives the text for a caption line. It is either the loaded table's line or the designed
// caption, so both lists keep the same shape and order.
template <typename TextOf>
QList<LangCaption> Captions(TextOf textOf) {
  QList<LangCaption> captions;
  for (const LangTarget& target : kTargets) {
    if (!target.SetsCaption()) continue;
    const QString text = textOf(target);
    if (target.Kind == K::LevelMenus) {
      const QStringList levels = StartLevelCaptions(text);
      for (int level = 0; level < levels.size(); ++level) {
        captions.append(
            {&target, QString::fromLatin1(target.Object) + QString::number(level), levels[level]});
      }
    } else {
      captions.append({&target, target.ObjectName(), text});
    }
  }
  return captions;
}

}  // namespace

// Lines without a control, such as messages and reserved lines, have a null Object and get an
// empty name.
QString LangTarget::ObjectName() const {
  if (!Object) return {};
  QString name = QString::fromLatin1(Object);
  // Array elements get their index appended: Object "mnuSkin" with Index 3 becomes "mnuSkin3".
  if (Index >= 0) name += QString::number(Index);
  return name;
}

// Menu, level menu, label, option button, button and window-caption lines set a caption. Messages,
// the character set line and reserved lines do not.
bool LangTarget::SetsCaption() const {
  return Kind != K::Message && Kind != K::Charset && Kind != K::Reserved;
}

const std::array<LangTarget, kLangLineCount>& LangTargets() { return kTargets; }

const LangTarget& LangTargetOf(int line) {
  if (line < 1 || line > kLangLineCount) return kTargets[57];
  return kTargets[line - 1];
}

// Each caption's text is table.LangText(target.Line). An unloaded table gives empty texts, so the
// captions come out empty, not designed.
QList<LangCaption> LangCaptions(const cLangTable& table) {
  return Captions([&table](const LangTarget& target) { return table.LangText(target.Line); });
}

// Every caption entry in the map carries a designed text, decoded as UTF-8.
QList<LangCaption> DesignedCaptions() {
  return Captions([](const LangTarget& target) { return QString::fromUtf8(target.Designed); });
}

QString DesignedCaptionOf(QStringView objectName) {
  // Built once on the first call. C++ makes the initialisation of a function-local static happen
  // only once, even across threads.
  static const QList<LangCaption> designed = DesignedCaptions();
  // Only entries of the game window count. "frmMusic" relabels the Music Box's title, so it gives
  // empty. "mnuLevel4" gives "Level &4".
  for (const LangCaption& c : designed)
    if (c.ObjectName == objectName && QLatin1String(c.Target->Window) == QLatin1String(kMain))
      return c.Text;
  return {};
}

}  // namespace ostak
