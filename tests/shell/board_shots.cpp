// Plays the real program far enough to show the pictures a player meets, and
// saves a screenshot of the screen at each step: the splash, the next-piece
// grid with a bar and with a square, the pause picture, the Options menu with
// its disabled Rotate items, the About box and the full-screen backdrop. For
// looking at them by eye under Xvfb (set QT_FONT_DPI or QT_SCALE_FACTOR for
// the other layouts); not shipped.
//   board-shots BIN_DIR OUT_DIR
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/GameTestAccess.h"
#include "shell/Startup.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/SplashScreen.h"
#include "shell/settings/SettingsStore.h"

using namespace ostak;

namespace {
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

QString out;

void Shot(const QString& name) {
  Settle(300);
  const QString file = out + "/" + name + ".png";
  if (QGuiApplication::primaryScreen()->grabWindow(0).save(file))
    std::printf("%s\n", qPrintable(file));
  else
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void Key(MainWindow& w, int virtualKey) {
  w.driver().Command([&w, virtualKey] { w.game().KeyDown(virtualKey); });
  Settle(100);
}
}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: board-shots BIN_DIR OUT_DIR\n");
    return 2;
  }
  const QString bin = QDir(argv[1]).absolutePath();
  out = argv[2];
  QDir().mkpath(out);
  QTemporaryDir config;
  SettingsStore store(config.filePath("settings.ini"));
  {
    StoredSettings s;
    store.SaveInRegistry(s, bin);
    store.WriteSettingString(SettingKey::Main, "Play Music", "false");
    store.WriteSettingString(SettingKey::Main, "Sounds", "false");
    store.WriteSettingString(SettingKey::Main, "Screen Mode", "0");
  }
  Dialogs dialogs;
  StartupOptions options;
  options.programFolder = QDir(bin).absolutePath();
  options.store = &store;
  options.dialogs = &dialogs;

  const int dpi = Startup::DetectScreenDpi();
  {
    SplashScreen splash;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const Metrics metrics = Metrics::For(dpi, int(screen->devicePixelRatio()));
    splash.SetMetrics(metrics);
    splash.LoadPicture(metrics.PictureFile(bin + "/pics/" + metrics.prefix + "splash.jpg"));
    splash.CentreOnScreen();
    splash.show();
    Shot("splash");
  }

  Startup startup(options);
  if (!startup.Run()) return 1;
  MainWindow& w = *startup.Main();
  Settle(800);
  std::printf("icon menu: %s\n", w.iconMenuAttached() ? "attached" : "not loaded");

  // The falling J, then the bar, then the square.
  GameTestAccess::ForcedPieces(w.game()) = {2, 1, 7, 3};
  w.driver().Command([&w] { w.game().ClickStart(); });
  Settle(300);
  Shot("preview-bar");
  Key(w, 0x20);  // Space: drop
  Settle(400);
  Shot("preview-square");
  Key(w, 'P');
  Shot("paused");
  Key(w, 'P');

  // The Options menu with its Rotate submenu, whose items a running game disables.
  QMenu* options_ = w.menus().mnuOptions;
  QAction* rotate = nullptr;
  for (QAction* a : options_->actions())
    if (a->menu() && a->menu()->actions().contains(w.menus().mnuRotateRight)) rotate = a;
  options_->popup(w.mapToGlobal(QPoint(60, 0)));
  Settle(300);
  if (rotate) {
    options_->setActiveAction(rotate);
    rotate->menu()->popup(options_->mapToGlobal(options_->actionGeometry(rotate).topRight()));
  }
  Shot("options-menu");
  if (rotate) rotate->menu()->hide();
  options_->hide();
  Settle(200);

  frmAbout& about = w.AboutBox();
  about.show();
  about.move(w.geometry().center() - QPoint(about.width() / 2, about.height() / 2));
  Shot("about");
  about.hide();

  w.Backdrop().ShowBackdrop();
  Shot("backdrop");
  w.close();
  return 0;
}
