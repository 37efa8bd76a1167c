#include "shell/settings/SettingsTable.h"

#include <QStringList>
#include <algorithm>
#include <variant>

#include "core/GameTypes.h"
#include "shell/lang/Languages.h"
#include "shell/settings/SettingText.h"

namespace ostak {
namespace {

using enum Setting;
using enum SettingKind;

constexpr SettingRule kRules[] = {
    {StartingLevel, "Starting Level", Number, " 0", 0, 9},
    {FillLines, "Fill Lines", Flag, "false"},
    {PlaySounds, "Play Sounds", Flag, "true"},
    {PlayMusic, "Play Music", Flag, "true"},
    {Language, "Language", Choice, "English"},
    {Skin, "Skin", Number, " 5", 1, 5},
    {RotateFigure, "Rotate Figure", Choice, "left"},
    // A colour is blue * 65536 + green * 256 + red; older files may hold the
    // sign-extended form, so the whole 32-bit range is read.
    {BackgroundColor, "BackgroundColor", Number, " 16744576", INT32_MIN, INT32_MAX},
    {QuadrelType, "Quadrel Type", Number, " 1", 1, kGameTypes},
    {ScreenMode, "Screen Mode", Number, " 1", 0, 1},
    {Hint, "Hint", Flag, "true"},
    {DisLines, "DisLines", Flag, "true"},
    {GameControl, "Game Control", Number, " 0", 0, 1},
    // Per cent: 100, 150 or 200. Files written before it lack it: 100 then.
    {WindowSize, "Window Size", Choice, " 100", 100, 200},
    {RunRegistry, "Run Registry", Text, "no"},
    {VersionOfGame, "Version of Game", Text, kGameVersion},
};

constexpr Setting kLoadOrder[] = {StartingLevel, FillLines,       PlaySounds,  Language,   Skin,
                                  RotateFigure,  BackgroundColor, QuadrelType, ScreenMode, Hint,
                                  DisLines,      GameControl,     WindowSize};
constexpr Setting kSaveOrder[] = {
    StartingLevel,   FillLines,   PlaySounds, PlayMusic, Language, Skin,        RotateFigure,
    BackgroundColor, QuadrelType, ScreenMode, Hint,      DisLines, GameControl, WindowSize};
constexpr Setting kResetOrder[] = {StartingLevel, FillLines,       RotateFigure, PlaySounds,
                                   PlayMusic,     Language,        Skin,         RunRegistry,
                                   VersionOfGame, BackgroundColor, QuadrelType,  ScreenMode,
                                   Hint,          DisLines,        GameControl,  WindowSize};

bool IsChoice(Setting id, const QString& text) {
  if (id == Language) return LanguageFromName(text).has_value();
  if (id == RotateFigure) return TurningFromText(text.toStdString()).has_value();
  if (id == WindowSize) {
    const auto percent = ParseNumber(text, 100, 200);
    return percent && (*percent == 100 || *percent == 150 || *percent == 200);
  }
  return false;
}

// Where each value lives among the settings.
using Field =
    std::variant<std::monostate, std::string*, bool*, Turning*, int16_t*, int*, uint32_t*>;

Field FieldOf(Setting id, StoredSettings& s) {
  GameSettings& game = s.game;
  ShellSettings& shell = s.shell;
  switch (id) {
    case StartingLevel: return &game.StartLevel;
    case FillLines: return &game.FillLines;
    case PlaySounds: return &game.Sounds;
    case PlayMusic: return &shell.MusicOn;
    case Language: return &shell.LanguageName;
    case Skin: return &shell.SkinNumber;
    case RotateFigure: return &game.Turn;
    case BackgroundColor: return &shell.BoardBackColor;
    case QuadrelType: return &game.GameType;
    case ScreenMode: return &shell.FullScreenMode;
    case Hint: return &game.Hint;
    case DisLines: return &game.DisLines;
    case GameControl: return &game.GamePadMode;
    case WindowSize: return &shell.WindowSize;
    case RunRegistry:
    case VersionOfGame: break;
  }
  return std::monostate{};
}

}  // namespace

const SettingRule& RuleOf(Setting id) {
  const auto* rule = std::find_if(std::begin(kRules), std::end(kRules),
                                  [id](const SettingRule& s) { return s.id == id; });
  return *rule;
}

std::span<const Setting> LoadOrder() { return kLoadOrder; }
std::span<const Setting> SaveOrder() { return kSaveOrder; }
std::span<const Setting> ResetOrder() { return kResetOrder; }

CheckedSetting CheckSetting(Setting id, const QString& stored) {
  const SettingRule& rule = RuleOf(id);
  switch (rule.kind) {
    case Number: {
      // An empty value reads as 0, as it always did; 0 may still be out of range.
      if (ParseNumber(stored, rule.min, rule.max)) return {stored, false};
      return {rule.defaultText, true};
    }
    case Flag:
      if (IsFlagText(stored.toStdString())) return {stored, false};
      // Only the exact "true" is on: "True" or "yes" reads as off, and an
      // empty (missing) value is off without being damaged.
      return {TextOfFlag(false), !stored.isEmpty()};
    case Choice:
      if (stored.isEmpty() || IsChoice(id, stored)) return {stored, false};
      return {rule.defaultText, true};
    case Text: break;
  }
  return {stored, false};
}

QString SettingText(Setting id, const StoredSettings& s) {
  // FieldOf hands out pointers for writing; here they are only read.
  const Field field = FieldOf(id, const_cast<StoredSettings&>(s));
  return std::visit(
      [id](auto value) -> QString {
        using P = decltype(value);
        if constexpr (std::is_same_v<P, std::monostate>)
          return QString::fromLatin1(RuleOf(id).defaultText);
        else if constexpr (std::is_same_v<P, std::string*>)
          return QString::fromStdString(*value);
        else if constexpr (std::is_same_v<P, bool*>)
          return TextOfFlag(*value);
        else if constexpr (std::is_same_v<P, Turning*>)
          return QString::fromLatin1(TurningText(*value));
        else if constexpr (std::is_same_v<P, uint32_t*>)
          return NumberText(static_cast<int32_t>(*value));
        else
          return NumberText(*value);
      },
      field);
}

void AssignSetting(Setting id, const QString& text, StoredSettings& s) {
  std::visit(
      [&text, id](auto value) {
        using P = decltype(value);
        if constexpr (std::is_same_v<P, std::monostate>) {
          return;
        } else if constexpr (std::is_same_v<P, std::string*>) {
          *value = text.toStdString();
        } else if constexpr (std::is_same_v<P, bool*>) {
          *value = FlagFromText(text);
        } else if constexpr (std::is_same_v<P, Turning*>) {
          // The load has checked the text; any other names no direction.
          *value = TurningFromText(text.toStdString()).value_or(Turning::Unchosen);
        } else {
          const SettingRule& rule = RuleOf(id);
          const auto number = ParseNumber(text, rule.min, rule.max);
          if (!number) return;
          using T = std::remove_pointer_t<P>;
          if constexpr (std::is_same_v<T, uint32_t>)
            *value = static_cast<uint32_t>(static_cast<int32_t>(*number));
          else
            *value = static_cast<T>(*number);
        }
      },
      FieldOf(id, s));
}

}  // namespace ostak
