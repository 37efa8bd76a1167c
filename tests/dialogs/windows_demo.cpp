// Shows the backdrop behind a stand-in game window, then the About box and
// the help window, and saves a screenshot of the screen at each step. For
// looking at the windows by eye under Xvfb; not shipped.
//   windows-demo BIN_DIR OUT_DIR
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "shell/dialogs/WindowParts.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/dialogs/frmHelp.h"

namespace {
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Shot(const QString& file) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->grabWindow(0).save(file))
    std::printf("%s\n", qPrintable(file));
  else
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}
}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: windows-demo BIN_DIR OUT_DIR\n");
    return 2;
  }
  const QString bin = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);
  const int dpi = ostak::windows::DesktopDpi();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const QString tag =
      QStringLiteral("%1x%2-%3dpi").arg(screen.width()).arg(screen.height()).arg(dpi);

  // The game window stand-in: its background picture at its size.
  QLabel main;
  main.setWindowTitle(QStringLiteral("Orvane Stakkal Pro"));
  const QPixmap background(bin + (dpi == 120 ? "/pics/lbackground.jpg" : "/pics/background.jpg"));
  main.setPixmap(background);
  main.resize(background.isNull() ? QSize(401, 471) : background.size());
  main.move((screen.width() - main.width()) / 2, (screen.height() - main.height()) / 2);

  ostak::frmBackGround backdrop(bin, dpi, &main);
  backdrop.ShowBackdrop();
  Settle(800);
  Shot(out + "/backdrop-" + tag + ".png");

  ostak::frmAbout about(bin, dpi, &main);
  QTimer::singleShot(800, &about, [&] {
    Shot(out + "/about-" + tag + ".png");
    about.hide();
  });
  about.ShowModal();

  ostak::frmHelp help(bin, &main);
  for (const char* language : {"English", "Russian"}) {
    help.ShowContents(QString::fromLatin1(language));
    help.move(40, 40);
    Settle(600);
    Shot(out + "/help-" + language + "-" + tag + ".png");
  }
  return 0;
}
