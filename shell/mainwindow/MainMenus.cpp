#include "shell/mainwindow/MainMenus.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <span>
#include <string_view>

#include "shell/dialogs/WebLinks.h"
#include "shell/lang/LangTargets.h"
#include "shell/lang/Languages.h"
#include "shell/lang/OwnTexts.h"
#include "shell/mainwindow/MenuOptions.h"

namespace ostak {
namespace {

// The designed caption of a control of the game window, from its language line.
QString Caption(const char* name) { return DesignedCaptionOf(QString::fromLatin1(name)); }

QMenu* Menu(QWidget* parent, const char* name, const QString& caption) {
  auto* menu = new QMenu(caption, parent);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QMenu* Menu(QWidget* parent, const char* name) { return Menu(parent, name, Caption(name)); }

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
  std::array<const GameType*, kGameTypes> order{};
  for (int i = 0; i < kGameTypes; ++i) order[size_t(i)] = &kGameTypeTable[i];
  std::stable_sort(order.begin(), order.end(), [](const GameType* a, const GameType* b) {
    return a->menuFamily < b->menuFamily;
  });
  for (size_t i = 0; i < order.size(); ++i) {
    const GameType& type = *order[i];
    if (i > 0 && type.menuFamily != order[i - 1]->menuFamily) m.mnuGameType->addSeparator();
    m.gameType[size_t(type.id)] =
        Item(m.mnuGameType, type.menuItem, QString::fromUtf8(type.menuCaption), true);
  }
}

// The rows' items, each in its menu: a submenu of Options is made where its
// first item stands.
void AddOptionItems(MainMenus& m, std::span<const OptionItem> rows) {
  const std::span<const OptionItem> all = OptionItems();
  QMenu* submenu = nullptr;
  for (const OptionItem& row : rows) {
    QMenu* menu = m.mnuOptions;
    if (std::string_view(row.menu) != "mnuOptions") {
      if (!submenu || submenu->objectName() != QLatin1String(row.menu)) {
        const QString caption =
            std::string_view(row.menu) == "mnuWindowSize"
                ? QStringLiteral("&Window Size")  // a line the first files lacked
                : Caption(row.menu);
        submenu = Menu(m.mnuOptions, row.menu, caption);
        m.mnuOptions->addMenu(submenu);
      }
      menu = submenu;
    }
    m.optionItems[std::size_t(&row - all.data())] =
        Item(menu, row.item, DesignedOptionCaption(row), true);
  }
}

QAction* OptionAction(const MainMenus& m, std::string_view item) {
  return m.optionItems[OptionItemIndex(item).value()];
}

// The window's handles on the option items and submenus it names.
void NameOptionItems(MainMenus& m) {
  m.mnuGameControl = m.mnuOptions->findChild<QMenu*>("mnuGameControl");
  m.mnuStartLevel = m.mnuOptions->findChild<QMenu*>("mnuStartLevel");
  m.mnuSkins = m.mnuOptions->findChild<QMenu*>("mnuSkins");
  m.mnuRotate = m.mnuOptions->findChild<QMenu*>("mnuRotate");
  m.mnuWindowSize = m.mnuOptions->findChild<QMenu*>("mnuWindowSize");
  m.mnuKeyboard = OptionAction(m, "mnuKeyboard");
  m.mnuGamePad = OptionAction(m, "mnuGamePad");
  m.mnuRotateRight = OptionAction(m, "mnuRotateRight");
  m.mnuRotateLeft = OptionAction(m, "mnuRotateLeft");
  m.mnuMusic = OptionAction(m, "mnuMusic");
  m.mnuSound = OptionAction(m, "mnuSound");
  m.mnuHint = OptionAction(m, "mnuHint");
  m.mnuShowDisLines = OptionAction(m, "mnuShowDisLines");
  m.mnuFullScreen = OptionAction(m, "mnuFullScreen");
  m.mnuFillLines = OptionAction(m, "mnuFillLines");
  for (int i = 0; i < 10; ++i)
    m.mnuLevel[size_t(i)] = OptionAction(m, QStringLiteral("mnuLevel%1").arg(i).toStdString());
  for (int i = 1; i <= 5; ++i)
    m.mnuSkin[size_t(i)] = OptionAction(m, QStringLiteral("mnuSkin%1").arg(i).toStdString());
  for (size_t i = 0; i < kWindowSizes.size(); ++i)
    m.windowSize[i] =
        OptionAction(m, QStringLiteral("mnuWindowSize%1").arg(kWindowSizes[i]).toStdString());
}

}  // namespace

void BuildMainMenus(QMenuBar* bar, MainMenus& m) {
  m.mnuFile = Menu(bar, "mnuFile");
  bar->addMenu(m.mnuFile);
  m.mnuNewGame = Item(m.mnuFile, "mnuNewGame", Caption("mnuNewGame"));
  m.mnuNewGame->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  m.mnuHistory = Item(m.mnuFile, "mnuHistory", OwnTextOf(OwnText::HistoryMenu, std::nullopt));
  m.mnuFile->addSeparator()->setObjectName("mnuSep1");
  m.mnuExit = Item(m.mnuFile, "mnuExit", Caption("mnuExit"));
  m.mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

  m.mnuOptions = Menu(bar, "mnuOptions");
  bar->addMenu(m.mnuOptions);
  m.mnuGameType = Menu(m.mnuOptions, "mnuGameType");
  m.mnuOptions->addMenu(m.mnuGameType);
  AddGameTypeItems(m);
  m.mnuOptions->addSeparator();
  m.mnuMusicBox = Item(m.mnuOptions, "mnuMusicBox", Caption("mnuMusicBox"));
  m.mnuBackgroundColor = Item(m.mnuOptions, "mnuBackgroundColor", Caption("mnuBackgroundColor"));
  // The game control's items, then the Controls dialog; the other options below.
  const std::span<const OptionItem> options = OptionItems();
  m.optionItems.assign(options.size(), nullptr);
  std::size_t controlItems = 0;
  while (controlItems < options.size() && options[controlItems].command == OptionCommand::Control)
    ++controlItems;
  AddOptionItems(m, options.first(controlItems));
  m.mnuControls = Item(m.mnuOptions, "mnuControls", OwnTextOf(OwnText::ControlsMenu, std::nullopt));
  m.mnuOptions->addSeparator();
  AddOptionItems(m, options.subspan(controlItems));
  NameOptionItems(m);
  m.mnuOptions->addSeparator();
  m.mnuLanguages = Menu(m.mnuOptions, "mnuLanguages");
  m.mnuOptions->addMenu(m.mnuLanguages);
  for (int i = 0; i < kLanguageCount; ++i)
    m.languages[size_t(i)] = Item(m.mnuLanguages, kLanguageTable[i].menuItem,
                                  QString::fromUtf8(kLanguageTable[i].menuCaption), true);
  m.mnuOptions->addSeparator();
  m.mnuHighScore = Item(m.mnuOptions, "mnuHighScore", Caption("mnuHighScore"));

  m.mnuHelp = Menu(bar, "mnuHelp");
  bar->addMenu(m.mnuHelp);
  m.mnuContents = Item(m.mnuHelp, "mnuContents", Caption("mnuContents"));
  m.mnuContents->setShortcut(QKeySequence(Qt::Key_F1));
  m.mnuAbout = Item(m.mnuHelp, "mnuAbout", Caption("mnuAbout"));
  m.mnuHelp->addSeparator();
  m.mnuOtherOurGames = Menu(m.mnuHelp, "mnuOtherOurGames");
  m.mnuHelp->addMenu(m.mnuOtherOurGames);
  const auto& ourGames = OurGamesEntries();
  for (int i = 0; i < int(ourGames.size()); ++i)
    m.ourGames.push_back(Item(m.mnuOtherOurGames,
                              QStringLiteral("mnuOurGame%1").arg(i).toUtf8().constData(),
                              ourGames[size_t(i)].caption));
  m.mnuMail = Item(m.mnuHelp, "mnuMail", Caption("mnuMail"));

  // Shortcuts work while the well has the focus, wherever it is.
  for (QAction* a : bar->findChildren<QAction*>()) a->setShortcutContext(Qt::WindowShortcut);
}

MenuWatch::MenuWatch(QMenuBar* bar, std::function<void(bool)> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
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
        if (open_ && !AnyVisible()) {
          open_ = false;
          changed_(false);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace ostak
