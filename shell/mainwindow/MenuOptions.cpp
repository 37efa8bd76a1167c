/*
 * Keeps the Options menu as one constant table: each row ties a command and a stored setting to a
 * submenu name, an item name, the value the item stands for and a language line or own text for
 * its caption. A compile-time check keeps the table whole. Lookups give all rows, an item's row
 * index by name, its designed caption, and the present value of a row's setting as an int to
 * compare with row values.
 */
#include "shell/mainwindow/MenuOptions.h"

#include <type_traits>
#include <variant>

#include "core/Settings.h"
#include "shell/lang/LangTable.h"
#include "shell/lang/LangTargets.h"

namespace ostak {
namespace {

// Rows whose menu is this name stand directly in Options; any other menu name makes a submenu.
constexpr std::string_view kOptionsMenu = "mnuOptions";
using C = OptionCommand;
using S = Setting;
// The turning choices as ints, to fit the table's int value column.
constexpr int kRight = static_cast<int>(Turning::Right);
constexpr int kLeft = static_cast<int>(Turning::Left);

// clang-format off
constexpr OptionItem kItems[] = {
    {C::Control, S::GameControl, "mnuGameControl", "mnuKeyboard", 0, 65},
    {C::Control, S::GameControl, "mnuGameControl", "mnuGamePad", 1, 66},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel0", 0, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel1", 1, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel2", 2, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel3", 3, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel4", 4, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel5", 5, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel6", 6, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel7", 7, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel8", 8, 7},
    {C::StartLevel, S::StartingLevel, "mnuStartLevel", "mnuLevel9", 9, 7},
    {C::Skin, S::Skin, "mnuSkins", "mnuSkin1", 1, 9},
    {C::Skin, S::Skin, "mnuSkins", "mnuSkin2", 2, 10},
    {C::Skin, S::Skin, "mnuSkins", "mnuSkin3", 3, 11},
    {C::Skin, S::Skin, "mnuSkins", "mnuSkin4", 4, 12},
    {C::Skin, S::Skin, "mnuSkins", "mnuSkin5", 5, 13},
    {C::Rotate, S::RotateFigure, "mnuRotate", "mnuRotateRight", kRight, 47},
    {C::Rotate, S::RotateFigure, "mnuRotate", "mnuRotateLeft", kLeft, 48},
    {C::Music, S::PlayMusic, "mnuOptions", "mnuMusic", 1, 14},
    {C::Sound, S::PlaySounds, "mnuOptions", "mnuSound", 1, 15},
    {C::Hint, S::Hint, "mnuOptions", "mnuHint", 1, 57},
    {C::DisLines, S::DisLines, "mnuOptions", "mnuShowDisLines", 1, 61},
    {C::FullScreen, S::ScreenMode, "mnuOptions", "mnuFullScreen", 1, 56},
    {C::WindowSize, S::WindowSize, "mnuWindowSize", "mnuWindowSize100", 100},
    {C::WindowSize, S::WindowSize, "mnuWindowSize", "mnuWindowSize150", 150},
    {C::WindowSize, S::WindowSize, "mnuWindowSize", "mnuWindowSize200", 200},
    {C::FillLines, S::FillLines, "mnuOptions", "mnuFillLines", 1, 16},
};
// clang-format on

// Each item has one caption source and a name of its own, and the items of a
// submenu stand together (the submenu is made where its first item stands).
constexpr bool ItemsWhole() {
  const std::size_t count = std::size(kItems);
  for (std::size_t i = 0; i < count; ++i) {
    const OptionItem& row = kItems[i];
    // A row may have a language line or its own text, never both, and its line must lie within the
    // language table's range.
    if (row.line != 0 && row.ownText) return false;
    if (row.line < 0 || row.line > kLangLineCount) return false;
    // Items of Options itself may be spread over the table; only submenu items must stand
    // together.
    const bool submenu = std::string_view(row.menu) != kOptionsMenu;
    for (std::size_t j = 0; j < i; ++j) {
      // An item name seen in an earlier row fails the check.
      if (std::string_view(kItems[j].item) == row.item) return false;
      // A submenu row whose menu appeared before must directly follow a row of that same menu: a
      // sixth mnuSkins row placed after the mnuRotate rows would fail.
      if (submenu && std::string_view(kItems[j].menu) == row.menu &&
          std::string_view(kItems[i - 1].menu) != row.menu)
        return false;
    }
  }
  return true;
}
// Any broken rule stops the build instead of showing up as a wrong menu.
static_assert(ItemsWhole(),
              "option items: one caption each, names once, a submenu's items together");

}  // namespace

std::span<const OptionItem> OptionItems() { return kItems; }

// Linear search, first match; an unknown name gives nullopt.
std::optional<std::size_t> OptionItemIndex(std::string_view item) {
  for (std::size_t i = 0; i < std::size(kItems); ++i)
    if (item == kItems[i].item) return i;
  return std::nullopt;
}

QString DesignedOptionCaption(const OptionItem& row) {
  // Own text wins over a language line.
  if (row.ownText) return OwnTextOf(*row.ownText, std::nullopt);
  if (row.line == 0) {
    // A window size by its per cent, each by a digit of its own.
    const QString percent = QString::number(row.value);
    // Worked cases: 100 gives "&100 %", 200 gives "&200 %", 150 gives "1&50 %", so the access keys
    // are 1, 2 and 5.
    const int key = row.value == 150 ? 1 : 0;
    return percent.left(key) + QLatin1Char('&') + percent.mid(key) + QStringLiteral(" %");
  }
  const QString designed = QString::fromUtf8(LangTargetOf(row.line).Designed);
  // The level rows share one caption text; the row's value, 0 to 9, picks its part from the split
  // list.
  if (LangTargetOf(row.line).Kind == LangTargetKind::LevelMenus)
    return StartLevelCaptions(designed).value(row.value);
  return designed;
}

int OptionValue(const OptionItem& row, const StoredSettings& settings) {
  StoredSettings copy = settings;  // the table's fields point into settings they may change
  // The rule's field points into the copy, and the lambda branches on that pointer's type at
  // compile time.
  return std::visit(
      [](auto field) -> int {
        using Field = decltype(field);
        // Bools read as 1 or 0, turning and integer fields as their int values.
        if constexpr (std::is_same_v<Field, bool*>)
          return *field ? 1 : 0;
        else if constexpr (std::is_same_v<Field, Turning*>)
          return static_cast<int>(*field);
        else if constexpr (std::is_same_v<Field, int16_t*> || std::is_same_v<Field, int*> ||
                           std::is_same_v<Field, uint32_t*>)
          return static_cast<int>(*field);
        else
          return 0;  // texts, keys and buttons are no menu option
      },
      RuleOf(row.setting).field(copy));
}

}  // namespace ostak
