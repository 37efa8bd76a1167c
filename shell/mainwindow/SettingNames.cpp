/*
 * Gives each stored setting the words the player knows it by, for messages about the settings
 * file. Settings that a menu item changes use that item's caption, taken from a language line or
 * from the designed English text, with the access key and trailing dots removed. Key and pad
 * settings are named as the Controls dialog title plus the action they perform. Any other setting
 * gets a single version-mark text. RepairedSettingsText walks every setting and joins the names of
 * the damaged ones, each named once.
 */
#include "shell/mainwindow/SettingNames.h"

#include <iterator>

#include "core/Controls.h"
#include "shell/lang/LangTable.h"
#include "shell/lang/LangTargets.h"
#include "shell/lang/OwnTexts.h"

namespace ostak {
namespace {

// The language line of each setting that a menu item changes.
struct MenuWords {
  Setting id;
  int line;
};
constexpr MenuWords kMenuWords[] = {
    {Setting::StartingLevel, 6}, {Setting::FillLines, 16},
    {Setting::PlaySounds, 15},   {Setting::PlayMusic, 14},
    {Setting::Language, 17},     {Setting::Skin, 8},
    {Setting::RotateFigure, 46}, {Setting::BackgroundColor, 49},
    {Setting::QuadrelType, 54},  {Setting::ScreenMode, 56},
    {Setting::Hint, 57},         {Setting::DisLines, 61},
    {Setting::GameControl, 64},  {Setting::WindowSize, kLangWindowSizeLine},
};

struct ControlWords {
  Setting id;
  OwnText action;
  bool pad;
};
constexpr ControlWords kControlWords[] = {
    {Setting::KeyLeft, OwnText::ControlsMoveLeft, false},
    {Setting::KeyRight, OwnText::ControlsMoveRight, false},
    {Setting::KeyTurn, OwnText::ControlsTurn, false},
    {Setting::KeyDown, OwnText::ControlsMoveDown, false},
    {Setting::KeyDrop, OwnText::ControlsDrop, false},
    {Setting::KeyPause, OwnText::ControlsPause, false},
    {Setting::PadDrop, OwnText::ControlsDrop, true},
    {Setting::PadTurn, OwnText::ControlsTurn, true},
};

// A menu caption without its access key and the dots of an item that opens a window.
QString Plain(QString caption) {
  // When an '&' is removed, the next character moves into position i and the loop's step skips it.
  // So "A&&B" becomes "A&B" and "&Sound" becomes "Sound".
  for (qsizetype i = 0; i < caption.size(); ++i)
    if (caption[i] == u'&') caption.remove(i, 1);  // "&&" keeps one
  caption = caption.trimmed();
  while (caption.endsWith(u'.') || caption.endsWith(QChar(0x2026))) caption.chop(1);
  return caption.trimmed();
}

QString LineWords(int line, const LangLineText& text) {
  // The text is empty when there is no line function or the language lacks the line. In that case
  // the designed English caption is used, and the window-size line has a fixed caption of its own.
  QString caption = text ? text(line) : QString();
  if (caption.isEmpty())
    caption = line == kLangWindowSizeLine ? QStringLiteral("&Window Size")
                                          : QString::fromUtf8(LangTargetOf(line).Designed);
  return Plain(caption);
}

}  // namespace

QString SettingWords(Setting id, const LangLineText& line, std::optional<Language> language) {
  // The menu words are searched first, so a setting found in both tables would take its menu
  // caption.
  for (const MenuWords& m : kMenuWords)
    if (m.id == id) return LineWords(m.line, line);
  for (const ControlWords& c : kControlWords) {
    if (c.id != id) continue;
    const QString dialog = OwnTextOf(OwnText::ControlsTitle, language);
    const QString action = OwnTextOf(c.action, language);
    if (!c.pad) return QStringLiteral("%1: %2").arg(dialog, action);
    // A pad setting is named with the pad between the title and the action, as in "Controls: Game
    // pad, Drop".
    return QStringLiteral("%1: %2, %3")
        .arg(dialog, OwnTextOf(OwnText::ControlsGamePad, language), action);
  }
  // The first-start mark and the version, which the player never sets.
  return OwnTextOf(OwnText::SettingsVersionMark, language);
}

QString RepairedSettingsText(const QStringList& damaged, const QStringList& missing,
                             const LangLineText& line, std::optional<Language> language) {
  QStringList names;
  // The list follows the order of AllSettings, not the order of the file's names.
  for (const Setting id : AllSettings()) {
    const QString key = QString::fromLatin1(RuleOf(id).name);
    if (!damaged.contains(key)) continue;
    QString words = SettingWords(id, line, language);
    if (missing.contains(key)) words = OwnTextOf(OwnText::SettingMissing, language).arg(words);
    // Settings that share words, such as the unnamed ones that fall to the version mark, appear
    // only once.
    if (!names.contains(words)) names << words;
  }
  return names.join(QStringLiteral(", "));
}

}  // namespace ostak
