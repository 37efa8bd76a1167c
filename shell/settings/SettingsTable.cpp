#include "shell/settings/SettingsTable.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <variant>

#include "core/GameTypes.h"
#include "shell/controls/KeyNames.h"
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
    {KeyLeft, "Key Left", Keys, "Left"},
    {KeyRight, "Key Right", Keys, "Right"},
    {KeyTurn, "Key Turn", Keys, "Up, Clear"},
    {KeyDown, "Key Down", Keys, "Down"},
    {KeyDrop, "Key Drop", Keys, "Space"},
    {KeyPause, "Key Pause", Keys, "P"},
    {PadDrop, "Pad Drop", Button, " 1", 1, kPadButtonCount},
    {PadTurn, "Pad Turn", Button, " 2", 1, kPadButtonCount},
    // Per cent: 100, 150 or 200. Files written before it lack it: 100 then.
    {WindowSize, "Window Size", Choice, " 100", 100, 200},
    {RunRegistry, "Run Registry", Mark, "no"},
    {VersionOfGame, "Version of Game", Text, kGameVersion},
};

constexpr auto kAll = [] {
  std::array<Setting, std::size(kRules)> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kRules[i].id;
  return all;
}();

// The player's controls come after the values of old, in each order, then
// the window size.
constexpr Setting kLoadOrder[] = {
    StartingLevel, FillLines,  PlaySounds, Language, Skin,        RotateFigure, BackgroundColor,
    QuadrelType,   ScreenMode, Hint,       DisLines, GameControl, KeyLeft,      KeyRight,
    KeyTurn,       KeyDown,    KeyDrop,    KeyPause, PadDrop,     PadTurn,      WindowSize};
constexpr Setting kSaveOrder[] = {
    StartingLevel, FillLines,       PlaySounds,  PlayMusic,  Language, Skin,
    RotateFigure,  BackgroundColor, QuadrelType, ScreenMode, Hint,     DisLines,
    GameControl,   KeyLeft,         KeyRight,    KeyTurn,    KeyDown,  KeyDrop,
    KeyPause,      PadDrop,         PadTurn,     WindowSize};
constexpr Setting kResetOrder[] = {
    StartingLevel, FillLines,   RotateFigure,  PlaySounds,      PlayMusic,   Language,
    Skin,          RunRegistry, VersionOfGame, BackgroundColor, QuadrelType, ScreenMode,
    Hint,          DisLines,    GameControl,   KeyLeft,         KeyRight,    KeyTurn,
    KeyDown,       KeyDrop,     KeyPause,      PadDrop,         PadTurn,     WindowSize};

struct ControlOf {
  Setting id;
  std::variant<Action, PadAction> action;
};
constexpr ControlOf kControls[] = {{KeyLeft, Action::MoveLeft}, {KeyRight, Action::MoveRight},
                                   {KeyTurn, Action::Turn},     {KeyDown, Action::MoveDown},
                                   {KeyDrop, Action::Drop},     {KeyPause, Action::Pause},
                                   {PadDrop, PadAction::Drop},  {PadTurn, PadAction::Turn}};

// The value of a control, by its action.
struct KeysField {
  Controls* controls;
  Action action;
};
struct ButtonField {
  Controls* controls;
  PadAction action;
};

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
using Field = std::variant<std::monostate, std::string*, bool*, Turning*, int16_t*, int*, uint32_t*,
                           KeysField, ButtonField>;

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
    case KeyLeft:
    case KeyRight:
    case KeyTurn:
    case KeyDown:
    case KeyDrop:
    case KeyPause:
    case PadDrop:
    case PadTurn:
      for (const ControlOf& c : kControls) {
        if (c.id != id) continue;
        if (const auto* a = std::get_if<Action>(&c.action)) return KeysField{&game.Bindings, *a};
        return ButtonField{&game.Bindings, std::get<PadAction>(c.action)};
      }
      break;
    case WindowSize: return &shell.WindowSize;
    case RunRegistry:
    case VersionOfGame: break;
  }
  return std::monostate{};
}

}  // namespace

QStringList ResetClashingControls(StoredSettings& s) {
  const Controls::Reset reset = s.game.Bindings.ResetClashes();
  QStringList names;
  for (const ControlOf& c : kControls) {
    const bool wasReset = std::visit(
        [&reset](auto action) {
          if constexpr (std::is_same_v<decltype(action), Action>)
            return std::ranges::find(reset.actions, action) != reset.actions.end();
          else
            return std::ranges::find(reset.pad, action) != reset.pad.end();
        },
        c.action);
    if (wasReset) names << QString::fromLatin1(RuleOf(c.id).name);
  }
  return names;
}

const SettingRule& RuleOf(Setting id) {
  const auto* rule = std::find_if(std::begin(kRules), std::end(kRules),
                                  [id](const SettingRule& s) { return s.id == id; });
  return *rule;
}

std::span<const Setting> AllSettings() { return kAll; }
std::span<const Setting> LoadOrder() { return kLoadOrder; }
std::span<const Setting> SaveOrder() { return kSaveOrder; }
std::span<const Setting> ResetOrder() { return kResetOrder; }

CheckedSetting CheckSetting(Setting id, const std::optional<QString>& raw) {
  const SettingRule& rule = RuleOf(id);
  const CheckedSetting fallback{rule.kind == Flag ? TextOfFlag(false) : rule.defaultText, true};
  const bool missing = !raw.has_value();
  if (!missing && !raw->isEmpty() && (raw->front() == QChar(0) || raw->trimmed().isEmpty()))
    return fallback;  // what a cut write or a slip in an editor leaves, never the game
  // The text before the first zero byte counts, as it always did.
  const QString stored = missing ? QString() : raw->left(raw->indexOf(QChar(0)));
  // An empty number, flag or mark that is there was never written by the game;
  // empty controls mean the default table, like missing ones.
  const bool emptyMeansNone =
      rule.kind == Choice || rule.kind == Text || rule.kind == Keys || rule.kind == Button;
  if (!missing && stored.isEmpty() && !emptyMeansNone) return fallback;
  switch (rule.kind) {
    case Number:
      // A missing value reads as 0, as it always did; 0 may still be out of range.
      if (ParseNumber(stored, rule.min, rule.max)) return {stored, false};
      return fallback;
    case Flag:
      // Only the exact "true" is on: "True" or "yes" reads as off, and a
      // missing value is off without being damaged.
      if (missing || IsFlagText(stored.toStdString())) return {stored, false};
      return fallback;
    case Choice:
      if (stored.isEmpty() || IsChoice(id, stored)) return {stored, false};
      return fallback;
    case Mark:
      if (missing || stored == QLatin1String(rule.defaultText)) return {stored, false};
      return fallback;
    // A file from before the player could choose has none of these: the defaults.
    case Keys:
      if (stored.isEmpty()) return {rule.defaultText, false};
      if (KeysFromText(stored)) return {stored, false};
      return {rule.defaultText, true};
    case Button:
      if (stored.trimmed().isEmpty()) return {rule.defaultText, false};
      if (ParseNumber(stored, rule.min, rule.max)) return {stored, false};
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
        else if constexpr (std::is_same_v<P, KeysField>)
          return KeysText(value.controls->KeysOf(value.action));
        else if constexpr (std::is_same_v<P, ButtonField>)
          return NumberText(value.controls->PadButton(value.action));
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
        } else if constexpr (std::is_same_v<P, KeysField>) {
          if (const auto keys = KeysFromText(text)) value.controls->AssignKeys(value.action, *keys);
        } else if constexpr (std::is_same_v<P, ButtonField>) {
          const SettingRule& rule = RuleOf(id);
          if (const auto button = ParseNumber(text, rule.min, rule.max))
            value.controls->AssignPadButton(value.action, static_cast<int>(*button));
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
