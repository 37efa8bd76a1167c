/*
 * Builds the game window's menu bar and keeps a pointer to every menu and item in a MainMenus
 * record, each item named so it can be found by object name and owned by the menu it sits in.
 * MenuWatch then tracks every menu found under the bar when it is constructed, so it must be made
 * after BuildMainMenus. It listens to each menu's show and hide events and calls its callback only
 * when "some menu is open" turns true or false. It reports an opening at once and checks a closing
 * in a queued call.
 */
#include "shell/mainwindow/MainMenus.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "shell/dialogs/WebLinks.h"
#include "shell/lang/Languages.h"
#include "shell/lang/OwnTexts.h"

namespace ostak {
namespace {

// The name goes on both the menu and the action that shows it in its parent, so a search by name
// among actions also reaches submenus.
QMenu* Menu(QWidget* parent, const char* name, const char* caption) {
  auto* menu = new QMenu(QString::fromUtf8(caption), parent);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// The action's parent is the menu, so the menu deletes it; the returned pointer is valid only as
// long as the menu exists.
QAction* Item(QMenu* menu, const char* name, const QString& caption, bool checkable = false) {
  auto* a = new QAction(caption, menu);
  a->setObjectName(name);
  a->setCheckable(checkable);
  menu->addAction(a);
  return a;
}

// The game types family by family, each family's by id, with a line between
// families.
void AddGameTypeItems(MainMenus& m) {
  // stable_sort groups by menuFamily and keeps the table's order within a family: families 2,1,2
  // come out as 1,2,2, with the two 2s in table order.
  std::array<const GameType*, kGameTypes> order{};
  for (int i = 0; i < kGameTypes; ++i) order[size_t(i)] = &kGameTypeTable[i];
  std::stable_sort(order.begin(), order.end(), [](const GameType* a, const GameType* b) {
    return a->menuFamily < b->menuFamily;
  });
  for (size_t i = 0; i < order.size(); ++i) {
    const GameType& type = *order[i];
    // A separator goes only where the family differs from the previous item's, never before the
    // first item.
    if (i > 0 && type.menuFamily != order[i - 1]->menuFamily) m.mnuGameType->addSeparator();
    // Stored by the type's id, not by its position in the menu.
    m.gameType[size_t(type.id)] =
        Item(m.mnuGameType, type.menuItem, QString::fromUtf8(type.menuCaption), true);
  }
}

}  // namespace

void BuildMainMenus(QMenuBar* bar, MainMenus& m) {
  m.mnuFile = Menu(bar, "mnuFile", "&Game");
  bar->addMenu(m.mnuFile);
  m.mnuNewGame = Item(m.mnuFile, "mnuNewGame", "&New Game");
  m.mnuNewGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  m.mnuFile->addSeparator()->setObjectName("mnuSep1");
  m.mnuExit = Item(m.mnuFile, "mnuExit", "E&xit");
  m.mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

  m.mnuOptions = Menu(bar, "mnuOptions", "&Options");
  bar->addMenu(m.mnuOptions);
  m.mnuGameType = Menu(m.mnuOptions, "mnuGameType", "&Game Type");
  m.mnuOptions->addMenu(m.mnuGameType);
  AddGameTypeItems(m);
  m.mnuOptions->addSeparator();
  m.mnuMusicBox = Item(m.mnuOptions, "mnuMusicBox", "Music &Box...");
  m.mnuBackgroundColor = Item(m.mnuOptions, "mnuBackgroundColor", "Background &Color...");
  m.mnuGameControl = Menu(m.mnuOptions, "mnuGameControl", "Game Co&ntrol");
  m.mnuOptions->addMenu(m.mnuGameControl);
  m.mnuKeyboard = Item(m.mnuGameControl, "mnuKeyboard", "&Keyboard", true);
  m.mnuGamePad = Item(m.mnuGameControl, "mnuGamePad", "Game &Pad", true);
  m.mnuControls = Item(m.mnuOptions, "mnuControls", OwnTextOf(OwnText::ControlsMenu, std::nullopt));
  m.mnuOptions->addSeparator();

  m.mnuStartLevel = Menu(m.mnuOptions, "mnuStartLevel", "&Start Level");
  m.mnuOptions->addMenu(m.mnuStartLevel);
  // Names run mnuLevel0 to mnuLevel9, and the digit after & is each item's access key.
  for (int i = 0; i < 10; ++i)
    m.mnuLevel[i] = Item(m.mnuStartLevel, QStringLiteral("mnuLevel%1").arg(i).toUtf8().constData(),
                         QStringLiteral("Level &%1").arg(i), true);
  m.mnuSkins = Menu(m.mnuOptions, "mnuSkins", "&Figures of Blocks");
  m.mnuOptions->addMenu(m.mnuSkins);
  // Slot 0 is a placeholder so captions line up with skin numbers 1..5; mnuSkin[0] stays null.
  const char* skinCaptions[] = {"", "&Default", "Skin2", "Skin3", "Skin4", "Skin5"};
  for (int i = 1; i <= 5; ++i)
    m.mnuSkin[i] = Item(m.mnuSkins, QStringLiteral("mnuSkin%1").arg(i).toUtf8().constData(),
                        skinCaptions[i], true);
  m.mnuRotate = Menu(m.mnuOptions, "mnuRotate", "&Rotate");
  m.mnuOptions->addMenu(m.mnuRotate);
  m.mnuRotateRight = Item(m.mnuRotate, "mnuRotateRight", "Ri&ght", true);
  m.mnuRotateLeft = Item(m.mnuRotate, "mnuRotateLeft", "&Left", true);
  m.mnuMusic = Item(m.mnuOptions, "mnuMusic", "&Music", true);
  m.mnuSound = Item(m.mnuOptions, "mnuSound", "&Sound", true);
  m.mnuHint = Item(m.mnuOptions, "mnuHint", "&Hint", true);
  m.mnuShowDisLines = Item(m.mnuOptions, "mnuShowDisLines", "Show lines &disappearance", true);
  m.mnuFullScreen = Item(m.mnuOptions, "mnuFullScreen", "F&ull Screen", true);
  m.mnuWindowSize = Menu(m.mnuOptions, "mnuWindowSize", "&Window Size");
  m.mnuOptions->addMenu(m.mnuWindowSize);
  // Each size by a digit of its own.
  const char* sizeCaptions[] = {"&100 %", "1&50 %", "&200 %"};
  // Keeps the caption list and kWindowSizes the same length, so each caption matches its size.
  static_assert(std::size(sizeCaptions) == kWindowSizes.size());
  // Names carry the percent (mnuWindowSize100, mnuWindowSize150, mnuWindowSize200), not the index.
  for (size_t i = 0; i < kWindowSizes.size(); ++i)
    m.windowSize[i] =
        Item(m.mnuWindowSize,
             QStringLiteral("mnuWindowSize%1").arg(kWindowSizes[i]).toUtf8().constData(),
             QString::fromLatin1(sizeCaptions[i]), true);
  m.mnuFillLines = Item(m.mnuOptions, "mnuFillLines", "&Fill Lines at Start", true);
  m.mnuOptions->addSeparator();
  m.mnuLanguages = Menu(m.mnuOptions, "mnuLanguages", "&Languages");
  m.mnuOptions->addMenu(m.mnuLanguages);
  for (int i = 0; i < kLanguageCount; ++i)
    m.languages[size_t(i)] = Item(m.mnuLanguages, kLanguageTable[i].menuItem,
                                  QString::fromUtf8(kLanguageTable[i].menuCaption), true);
  m.mnuOptions->addSeparator();
  m.mnuHighScore = Item(m.mnuOptions, "mnuHighScore", "Best S&cores...");

  m.mnuHelp = Menu(bar, "mnuHelp", "&Help");
  bar->addMenu(m.mnuHelp);
  m.mnuContents = Item(m.mnuHelp, "mnuContents", "&Contents");
  m.mnuContents->setShortcut(QKeySequence(Qt::Key_F1));
  m.mnuAbout = Item(m.mnuHelp, "mnuAbout", "&About...");
  m.mnuHelp->addSeparator();
  m.mnuOtherOurGames = Menu(m.mnuHelp, "mnuOtherOurGames", "&Our Games");
  m.mnuHelp->addMenu(m.mnuOtherOurGames);
  const auto& ourGames = OurGamesEntries();
  // Appended rather than assigned, so items land after whatever m.ourGames already holds.
  for (int i = 0; i < int(ourGames.size()); ++i)
    m.ourGames.push_back(Item(m.mnuOtherOurGames,
                              QStringLiteral("mnuOurGame%1").arg(i).toUtf8().constData(),
                              ourGames[size_t(i)].caption));
  m.mnuMail = Item(m.mnuHelp, "mnuMail", "&Send Mail");

  // Shortcuts work while the well has the focus, wherever it is.
  for (QAction* a : bar->findChildren<QAction*>()) a->setShortcutContext(Qt::WindowShortcut);
}

MenuWatch::MenuWatch(QMenuBar* bar, std::function<void(bool)> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
  // Only menus existing now are watched; QPointer turns a menu deleted later into null instead of
  // a dangling pointer.
  for (QMenu* menu : bar->findChildren<QMenu*>()) {
    menus_.append(menu);
    menu->installEventFilter(this);
  }
}

bool MenuWatch::eventFilter(QObject* watched, QEvent* event) {
  // A menu is visible by the time its Show event comes, and no longer when its Hide event does.
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) Check();
  return QObject::eventFilter(watched, event);
}

// A deleted menu (null pointer) counts as not visible.
bool MenuWatch::AnyVisible() const {
  for (const QPointer<QMenu>& menu : std::as_const(menus_))
    if (menu && menu->isVisible()) return true;
  return false;
}

void MenuWatch::Check() {
  if (AnyVisible()) {
    if (!open_) {
      open_ = true;
      changed_(true);
    }
    return;
  }
  // Closed: told once the events of the moment are done, since the menu bar
  // closes one menu before it opens the next.
  if (!open_ || checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        // Rechecked because a menu may have opened since the call was queued.
        if (open_ && !AnyVisible()) {
          open_ = false;
          changed_(false);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace ostak
