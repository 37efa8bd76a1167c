#include "shell/settings/SettingsTable.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cassert>

#include "core/GameTypes.h"
#include "shell/controls/KeyNames.h"
#include "shell/lang/Languages.h"
#include "shell/settings/SettingText.h"

namespace ostak {
namespace {

using enum Setting;
using enum SettingKind;

// Where a value lives: a member of the game's settings or of the window's,
// a control by its action, or nowhere (the first-start marks).
template <auto Member>
SettingField InGame(StoredSettings& s) {
  return &(s.game.*Member);
}
template <auto Member>
SettingField InShell(StoredSettings& s) {
  return &(s.shell.*Member);
}
template <Action A>
SettingField KeysFor(StoredSettings& s) {
  return KeysField{&s.game.Bindings, A};
}
template <PadAction A>
SettingField ButtonFor(StoredSettings& s) {
  return ButtonField{&s.game.Bindings, A};
}
SettingField FileOnly(StoredSettings&) { return std::monostate{}; }

using G = GameSettings;
using S = ShellSettings;
constexpr SettingWalks LoadSave = kInLoadAndSave;

// The table's order is the order of the load and the save; the player's
// controls come after the values of old, then the window size. "Play Music"
// is saved here but read by the Music Box; the marks are only ever reset.
constexpr SettingRule kRules[] = {
    {StartingLevel, "Starting Level", Number, " 0", InGame<&G::StartLevel>, LoadSave, 1, 0, 9},
    {FillLines, "Fill Lines", Flag, "false", InGame<&G::FillLines>, LoadSave, 2},
    {PlaySounds, "Play Sounds", Flag, "true", InGame<&G::Sounds>, LoadSave, 4},
    {PlayMusic, "Play Music", Flag, "true", InShell<&S::MusicOn>, kInSave, 5},
    {Language, "Language", Choice, "English", InShell<&S::LanguageName>, LoadSave, 6},
    {Skin, "Skin", Number, " 5", InShell<&S::SkinNumber>, LoadSave, 7, 1, 5},
    {RotateFigure, "Rotate Figure", Choice, "left", InGame<&G::Turn>, LoadSave, 3},
    // A colour is blue * 65536 + green * 256 + red; older files may hold the
    // sign-extended form, so the whole 32-bit range is read.
    {BackgroundColor, "BackgroundColor", Number, " 16744576", InShell<&S::BoardBackColor>, LoadSave,
     10, INT32_MIN, INT32_MAX},
    {QuadrelType, "Quadrel Type", Number, " 1", InGame<&G::GameType>, LoadSave, 11, 1, kGameTypes},
    {ScreenMode, "Screen Mode", Number, " 1", InShell<&S::FullScreenMode>, LoadSave, 12, 0, 1},
    {Hint, "Hint", Flag, "true", InGame<&G::Hint>, LoadSave, 13},
    {DisLines, "DisLines", Flag, "true", InGame<&G::DisLines>, LoadSave, 14},
    {GameControl, "Game Control", Number, " 0", InGame<&G::GamePadMode>, LoadSave, 15, 0, 1},
    {KeyLeft, "Key Left", Keys, "Left", KeysFor<Action::MoveLeft>, LoadSave, 16},
    {KeyRight, "Key Right", Keys, "Right", KeysFor<Action::MoveRight>, LoadSave, 17},
    {KeyTurn, "Key Turn", Keys, "Up, Clear", KeysFor<Action::Turn>, LoadSave, 18},
    {KeyDown, "Key Down", Keys, "Down", KeysFor<Action::MoveDown>, LoadSave, 19},
    {KeyDrop, "Key Drop", Keys, "Space", KeysFor<Action::Drop>, LoadSave, 20},
    {KeyPause, "Key Pause", Keys, "P", KeysFor<Action::Pause>, LoadSave, 21},
    {PadDrop, "Pad Drop", Button, " 1", ButtonFor<PadAction::Drop>, LoadSave, 22, 1,
     kPadButtonCount},
    {PadTurn, "Pad Turn", Button, " 2", ButtonFor<PadAction::Turn>, LoadSave, 23, 1,
     kPadButtonCount},
    // Per cent: 100, 150 or 200. Files written before it lack it: 100 then.
    {WindowSize, "Window Size", Choice, " 100", InShell<&S::WindowSize>, LoadSave, 24, 100, 200},
    {RunRegistry, "Run Registry", Mark, "no", FileOnly, kInReset, 8},
    {VersionOfGame, "Version of Game", Text, kGameVersion, FileOnly, kInReset, 9},
};

// Every setting has its row, at its own place: RuleOf reads the row by number.
constexpr bool RowsInSettingOrder() {
  if (std::size(kRules) != kSettingCount) return false;
  for (std::size_t i = 0; i < kSettingCount; ++i)
    if (static_cast<std::size_t>(kRules[i].id) != i) return false;
  return true;
}
static_assert(RowsInSettingOrder(), "every Setting needs its row in kRules, in the enum's order");

// Each place in the reset is taken once.
constexpr bool ResetPlacesWhole() {
  std::array<bool, kSettingCount> taken{};
  for (const SettingRule& rule : kRules) {
    if (rule.resetPlace < 1 || rule.resetPlace > int(kSettingCount)) return false;
    if (taken[rule.resetPlace - 1]) return false;
    taken[rule.resetPlace - 1] = true;
  }
  return true;
}
static_assert(ResetPlacesWhole(), "the reset places must be 1..kSettingCount, each once");

constexpr auto kAll = [] {
  std::array<Setting, kSettingCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = kRules[i].id;
  return all;
}();

template <SettingWalks Walks>
constexpr std::size_t CountIn() {
  std::size_t n = 0;
  for (const SettingRule& rule : kRules) n += (rule.walks & Walks) == Walks;
  return n;
}
template <SettingWalks Walks>
constexpr auto WalkOf() {
  std::array<Setting, CountIn<Walks>()> walk{};
  std::size_t n = 0;
  for (const SettingRule& rule : kRules)
    if ((rule.walks & Walks) == Walks) walk[n++] = rule.id;
  return walk;
}
constexpr auto kLoadOrder = WalkOf<kInLoadAndSave>();
constexpr auto kSaveOrder = WalkOf<kInSave>();
constexpr auto kResetOrder = [] {
  std::array<Setting, kSettingCount> order{};
  for (const SettingRule& rule : kRules) order[rule.resetPlace - 1] = rule.id;
  return order;
}();

bool IsChoice(Setting id, const QString& text) {
  if (id == Language) return LanguageFromName(text).has_value();
  if (id == RotateFigure) return TurningFromText(text.toStdString()).has_value();
  if (id == WindowSize) {
    const auto percent = ParseNumber(text, 100, 200);
    return percent && (*percent == 100 || *percent == 150 || *percent == 200);
  }
  return false;
}

SettingField FieldOf(Setting id, StoredSettings& s) { return RuleOf(id).field(s); }

}  // namespace

QStringList ResetClashingControls(StoredSettings& s) {
  const Controls::Reset reset = s.game.Bindings.ResetClashes();
  QStringList names;
  for (const SettingRule& rule : kRules) {
    const bool wasReset = std::visit(
        [&reset](auto field) {
          using F = decltype(field);
          if constexpr (std::is_same_v<F, KeysField>)
            return std::ranges::find(reset.actions, field.action) != reset.actions.end();
          else if constexpr (std::is_same_v<F, ButtonField>)
            return std::ranges::find(reset.pad, field.action) != reset.pad.end();
          else
            return false;
        },
        rule.field(s));
    if (wasReset) names << QString::fromLatin1(rule.name);
  }
  return names;
}

const SettingRule& RuleOf(Setting id) {
  // Setting::Count names no setting; the rows cover every other one.
  assert(id != Setting::Count);
  return kRules[static_cast<std::size_t>(id)];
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
  const SettingField field = FieldOf(id, const_cast<StoredSettings&>(s));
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
