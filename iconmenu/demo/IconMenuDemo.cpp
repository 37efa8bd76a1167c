// A window with menus like the game's, drawn by the icon menu library loaded from the
// program's folder, for looking at by eye.
//   iconmenu-demo                       shows the window
//   iconmenu-demo --shot FOLDER         saves pictures of the open menus and quits
// Options: --highlight 0|1|2 (highlight style, default 1), --picture FILE (background picture,
// default pics/background.jpg beside the program), --plain (no picture).
#include "iconmenu/IconMenuInterface.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

// Holds the window plus the menus and actions that BindIcons and Shots reach later. The menus
// belong to the menu bar or to their parent menu, so these are plain pointers that are never
// deleted here.
struct Demo {
  QMainWindow window;
  QMenu* game = nullptr;
  QMenu* options = nullptr;
  QMenu* help = nullptr;
  QMenu* gameType = nullptr;
  QMenu* ourGames = nullptr;
  QAction* newGame = nullptr;
  QAction* musicBox = nullptr;
  QAction* gameTypeItem = nullptr;
  QAction* ourGamesItem = nullptr;
  QAction* magicQuintel = nullptr;
  QAction* sound = nullptr;
};

// Builds a submenu of mutually exclusive checkable items. A "-" entry becomes a separator but
// still uses up an index, so checked and disabled count separators too. In Game Type, index 7 is
// "Ma&gic Quintel": 0 to 3 are the Quadrels, 4 is "-", and 5 to 7 are the Quintels.
QMenu* Group(QMenu* parent, const QString& title, const QStringList& items, int checked,
             QList<int> disabled = {}) {
  QMenu* menu = parent->addMenu(title);
  auto* group = new QActionGroup(menu);
  for (int i = 0; i < items.size(); ++i) {
    if (items[i] == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(items[i]);
    action->setCheckable(true);
    action->setChecked(i == checked);
    action->setEnabled(!disabled.contains(i));
    group->addAction(action);
  }
  return menu;
}

void BuildMenus(Demo& d) {
  QMenuBar* bar = d.window.menuBar();
  d.game = bar->addMenu("&Game");
  d.newGame = d.game->addAction("&New Game");
  d.newGame->setShortcut(QKeySequence("Ctrl+N"));
  d.game->addSeparator();
  d.game->addAction("E&xit", QKeySequence("Ctrl+X"), &d.window, &QWidget::close);

  d.options = bar->addMenu("&Options");
  d.gameType = Group(d.options, "&Game Type",
                     {"&Kids Quadrel", "&Classic Quadrel", "Advanced &Quadrel", "&Magic Quadrel",
                      "-", "&Quintel", "&Advanced Quintel", "Ma&gic Quintel", "-", "&Real Quintel",
                      "A&dvanced Real Quintel", "Mag&ic Real Quintel"},
                     7);
  d.gameTypeItem = d.gameType->menuAction();
  // Separators are actions in actions(), so the list's index 7 is the same item Group checked:
  // Magic Quintel.
  d.magicQuintel = d.gameType->actions().at(7);
  d.options->addSeparator();
  d.musicBox = d.options->addAction("Music &Box...");
  d.options->addAction("Background &Color...");
  Group(d.options, "Game Co&ntrol", {"&Keyboard", "Game &Pad"}, 0, {1});
  d.options->addSeparator();
  QStringList levels;
  for (int i = 0; i <= 9; ++i) levels << QString("Level &%1").arg(i);
  Group(d.options, "&Start Level", levels, 3);
  Group(d.options, "&Figures of Blocks", {"&Default", "Skin2", "Skin3", "Skin4", "Skin5"}, 0);
  Group(d.options, "&Rotate", {"Ri&ght", "&Left"}, 0, {1});
  // Adds plain checkable toggles with their starting state. The Sound action is kept so a shot can
  // highlight a checked item.
  for (const auto& [text, on] : {std::pair{"&Music", true},
                                 {"&Sound", true},
                                 {"&Hint", false},
                                 {"Show lines &disappearance", true},
                                 {"F&ull Screen", false},
                                 {"&Fill Lines at Start", true}}) {
    QAction* action = d.options->addAction(text);
    action->setCheckable(true);
    action->setChecked(on);
    if (QString(text) == "&Sound") d.sound = action;
  }
  d.options->addSeparator();
  Group(d.options, "&Languages",
        {"&English", "&Russian", "&Svenska", "&Hungarian", "Slo&vene", "&German", "S&panish",
         "&French", "&Italian"},
        0);
  d.options->addSeparator();
  d.options->addAction("Best S&cores...")->setEnabled(true);

  d.help = bar->addMenu("&Help");
  d.help->addAction("&Contents", QKeySequence(Qt::Key_F1), [] {});
  d.help->addAction("&About...");
  d.help->addSeparator();
  d.ourGames = d.help->addMenu("&Our Games");
  d.ourGamesItem = d.ourGames->menuAction();
  for (const char* name :
       {"Card &Tables", "&Chess Corner", "&Mahjong Garden", "Colour &Balls", "Mine &Field",
        "&Word Tiles", "&Dice Duel", "&Gem Cascade", "&Snake Trail", "&Puzzle Pieces"})
    d.ourGames->addAction(name);
  d.help->addAction("&Send Mail")->setEnabled(false);
}

// Looks up each icon by its key name and binds it to a menu caption. The caption is written
// exactly as the item text, mnemonic ampersand included.
void BindIcons(IIconMenu& menu, const cImageList& images, const Demo& d) {
  const std::pair<const char*, QString> table[] = {{"NEW", "&New Game"},
                                                   {"MUSIC", "Music &Box..."},
                                                   {"WEB", "&Our Games"},
                                                   {"HELP", "&Contents"},
                                                   {"MAIL", "&Send Mail"},
                                                   {"TABLE", "Best S&cores..."},
                                                   {"COLOR", "Background &Color..."},
                                                   {"CONTROL", "Game Co&ntrol"}};
  // Each caption in the table must match an item text from BuildMenus character for character.
  for (const auto& [key, caption] : table) menu.SetIconIndex(caption, images.ItemIndex(key));
  const char* games[] = {"CARDS", "CHESS", "MAHJONG", "BALLS", "MINES",
                         "WORDS", "DICE",  "GEMS",    "SNAKE", "PUZZLE"};
  const QList<QAction*> entries = d.ourGames->actions();
  // Stops at 10 so games[i] stays inside its array. The key order follows the order the games were
  // added to Our Games.
  for (int i = 0; i < entries.size() && i < 10; ++i)
    menu.SetIconIndex(entries[i]->text(), images.ItemIndex(games[i]));
}

// The window with every open menu painted where it stands on the screen.
QImage Composite(QMainWindow& window) {
  // Open menus are top-level windows placed in global coordinates. Subtracting the window's global
  // origin puts them in window coordinates. bounds then grows to cover any menu that sticks out,
  // so its top-left may go negative.
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  QRect bounds(QPoint(0, 0), window.size());
  QList<QMenu*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
      open << menu;
      bounds |= menu->geometry().translated(-origin);
    }
  // Any area covered by neither the window nor a menu keeps this flat fill colour.
  QImage image(bounds.size(), QImage::Format_RGB32);
  image.fill(QColor(58, 110, 165));
  QPainter p(&image);
  // Shifting by -bounds.topLeft() maps bounds onto the image. For a menu reaching 30 pixels left
  // of the window, bounds.left is -30 and the window is drawn at x = 30.
  p.drawPixmap(-bounds.topLeft(), window.grab());
  for (QMenu* menu : open)
    p.drawPixmap(menu->geometry().topLeft() - origin - bounds.topLeft(), menu->grab());
  return image;
}

// Sends only a key press, delivered synchronously to the target, with no matching release.
void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// Runs several rounds of event processing so popups that were just requested get shown, laid out
// and painted before anyone grabs them.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Pops the menu up at the bottom-left corner of its title in the menu bar, mapped to screen
// coordinates.
void OpenFromBar(QMainWindow& window, QMenu* menu) {
  const QRect place = window.menuBar()->actionGeometry(menu->menuAction());
  menu->popup(window.menuBar()->mapToGlobal(place.bottomLeft()));
  Settle();
}

// Returns true only if every picture saved. The shots depend on each other's cleanup, so their
// order matters.
bool Shots(Demo& d, const QString& folder) {
  QDir().mkpath(folder);
  bool ok = true;
  const auto save = [&](const QString& name) {
    Settle();
    // Saving comes before "&& ok", so each later shot is still saved after an earlier one fails.
    ok = Composite(d.window).save(QDir(folder).filePath(name)) && ok;
    // Hides every open menu, submenus included, so the next shot starts from the bar alone.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w)) w->hide();
    Settle();
  };
  OpenFromBar(d.window, d.game);
  d.game->setActiveAction(d.newGame);
  save("game.png");

  OpenFromBar(d.window, d.options);
  d.options->setActiveAction(d.musicBox);
  save("options.png");

  OpenFromBar(d.window, d.options);
  d.options->setActiveAction(d.sound);
  save("options-checked.png");

  OpenFromBar(d.window, d.options);
  d.options->setActiveAction(d.gameTypeItem);
  // Right on the active submenu item opens that submenu. The submenu has to be shown before its
  // own active action is set.
  Key(d.options, Qt::Key_Right);
  Settle();
  d.gameType->setActiveAction(d.magicQuintel);
  save("gametype.png");

  OpenFromBar(d.window, d.help);
  d.help->setActiveAction(d.ourGamesItem);
  Key(d.help, Qt::Key_Right);
  Settle();
  d.ourGames->setActiveAction(d.ourGames->actions().at(3));
  save("help.png");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString dir = QApplication::applicationDirPath();
  // Returns the argument that follows name. It returns an empty string when name is absent or is
  // the last argument.
  const auto option = [&](const QString& name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
  };

  Demo d;
  d.window.setWindowTitle("Orvane Stakkal Pro - Magic Quintel");
  auto* board = new QLabel;
  board->setMinimumSize(401, 471);
  // An empty or missing --picture falls back to pics/background.jpg beside the program. The label
  // shows this picture either way.
  const QString pictureFile =
      option("--picture").isEmpty() ? dir + "/pics/background.jpg" : option("--picture");
  const QPixmap picture(pictureFile);
  board->setPixmap(picture);
  d.window.setCentralWidget(board);
  BuildMenus(d);

  QString error;
  // On failure this returns null with a message in error, which is printed before exiting with
  // code 1.
  IIconMenu* iconMenu = CreateIconMenu(dir, &d.window, &error);
  if (!iconMenu) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  cImageList images;
  // LoadFolder reporting zero images only prints a warning. The menus still appear, just without
  // icons.
  if (images.LoadFolder(dir + "/pics/icons") == 0)
    std::fprintf(stderr, "no icons in %s/pics/icons\n", qPrintable(dir));
  iconMenu->Attach(&d.window);
  iconMenu->SetImageList(images);
  // With no option the style is 1. A value that is not a number converts to 0 through
  // QString::toInt.
  iconMenu->SetHighlightStyle(ECPHighlightStyleConstants(
      option("--highlight").isEmpty() ? 1 : option("--highlight").toInt()));
  // --plain only keeps the picture out of the menus. The board label still shows it.
  if (!args.contains("--plain")) iconMenu->SetBackgroundPicture(picture);
  BindIcons(*iconMenu, images, d);

  d.window.move(40, 40);
  d.window.show();
  Settle();
  // With --shot, the event loop never runs. The exit code is 0 only when every picture was saved.
  if (const QString folder = option("--shot"); !folder.isEmpty()) return Shots(d, folder) ? 0 : 1;
  return app.exec();
}
