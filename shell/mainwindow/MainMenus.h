#pragma once
// The menu bar of the game window: every item under its object name, with
// its designed caption, access key, shortcut and check mark.
#include <QList>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "core/GameTypes.h"
#include "shell/lang/Languages.h"

class QAction;
class QMenu;
class QMenuBar;

namespace ostak {

struct MainMenus {
  QMenu* mnuFile = nullptr;
  QMenu* mnuOptions = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuGameType = nullptr;
  QMenu* mnuGameControl = nullptr;
  QMenu* mnuStartLevel = nullptr;
  QMenu* mnuSkins = nullptr;
  QMenu* mnuRotate = nullptr;
  QMenu* mnuLanguages = nullptr;
  QMenu* mnuWindowSize = nullptr;
  QMenu* mnuOtherOurGames = nullptr;

  QAction* mnuNewGame = nullptr;
  QAction* mnuHistory = nullptr;  // the player's history of finished games
  QAction* mnuExit = nullptr;
  QAction* mnuMusicBox = nullptr;
  QAction* mnuBackgroundColor = nullptr;
  QAction* mnuKeyboard = nullptr;
  QAction* mnuGamePad = nullptr;
  QAction* mnuControls = nullptr;  // the keys and pad buttons the player chooses
  QAction* mnuRotateRight = nullptr;
  QAction* mnuRotateLeft = nullptr;
  QAction* mnuMusic = nullptr;
  QAction* mnuSound = nullptr;
  QAction* mnuHint = nullptr;
  QAction* mnuShowDisLines = nullptr;
  QAction* mnuFullScreen = nullptr;
  QAction* mnuFillLines = nullptr;
  QAction* mnuHighScore = nullptr;
  QAction* mnuContents = nullptr;
  QAction* mnuAbout = nullptr;
  QAction* mnuMail = nullptr;

  std::array<QAction*, 10> mnuLevel{};               // Level 0..9
  std::array<QAction*, 6> mnuSkin{};                 // skins 1..5 (0 unused)
  std::array<QAction*, kGameTypes + 1> gameType{};   // by game type (0 unused)
  std::array<QAction*, kLanguageCount> languages{};  // in the language table's order
  std::vector<QAction*> ourGames;                    // the links of OurGamesEntries(), in order
  std::array<QAction*, 3> windowSize{};              // 100 %, 150 %, 200 %
  std::vector<QAction*> optionItems;                 // by the rows of OptionItems()
};

// Builds the whole bar. Actions are children of their menus and carry the
// object names by which the language lines and the icon menu find them
// ("mnuLevel3", "mnuSkin2", "mnuClassicQuadrel"); the options' items are
// made from their rows (MenuOptions.h), every caption from its text id.
void BuildMainMenus(QMenuBar* bar, MainMenus& m);

// The window sizes of the Window Size menu, per cent, in menu order.
inline constexpr std::array<int, 3> kWindowSizes = {100, 150, 200};

// Tells when the first menu of the bar (a submenu included) opens and when
// the last one closes. It follows the menus' own showing and hiding rather
// than pairs of signals, so one menu opening as another closes, a click, the
// keyboard or the window manager cannot leave a menu on screen uncounted.
class MenuWatch : public QObject {
 public:
  MenuWatch(QMenuBar* bar, std::function<void(bool anyOpen)> changed, QObject* parent = nullptr);
  bool AnyOpen() const { return open_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Check();
  bool AnyVisible() const;

  QList<QPointer<QMenu>> menus_;
  std::function<void(bool)> changed_;
  bool open_ = false;
  bool checkQueued_ = false;
};

}  // namespace ostak
