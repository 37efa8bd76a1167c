// Plays a few games of two types on the real window (on its virtual clock),
// then opens Game > History and saves a screenshot of the screen: in English
// and in Russian, at the window sizes 100 % and 200 %. For looking at by eye
// under Xvfb; not shipped.   history-shots OUT_DIR
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "shell/history/frmHistory.h"
#include "shell/mainwindow/HistoryLink.h"
#include "shell/scores/frmHighScore.h"
#include "tests/shell/ShellFixture.h"

using namespace ostak;
using namespace ostak::test;

namespace {
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void PlayGame(MainWindow& w, VirtualClock& clock, int type) {
  w.driver().Command([&w, type] { w.game().SelectGameType(type); });
  StartGame(w, clock);
  const GameRecord& s = w.game().State();
  for (int drops = 0; drops < 300 && s.IsRunning(); ++drops) {
    // A move now and then, so that the games differ.
    if (drops % 3 == 1) w.driver().Command([&w] { w.game().KeyDown(37); });
    w.driver().Command([&w] { w.game().KeyDown(32); });
    RunGame(
        w, clock, [&] { return !s.IsRunning(); }, 2000);
  }
  RunGame(w, clock, [&] { return w.game().Globals().HighScoreDone; });
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: history-shots OUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  for (const char* language : {"English", "Russian"})
    for (const char* size : {" 100", " 200"}) {
      ProgramRun pf;
      QFile::copy(QStringLiteral(OSTAK_SOURCE_DIR "/data/languages/russian.lng"),
                  pf.Path() + "/languages/russian.lng");
      if (!pf.Start({{"Screen Mode", " 0"}, {"Language", language}, {"Window Size", size}}))
        return 1;
      MainWindow& w = pf.Window();
      w.show();
      auto* poll = new QTimer(&w);
      QObject::connect(poll, &QTimer::timeout, &w, [&w] {
        auto* table = w.findChild<frmHighScore*>();
        if (table && table->isVisible()) table->cmdOk()->click();
      });
      poll->start(10);
      for (int game = 0; game < 5; ++game) PlayGame(w, pf.clock, game < 3 ? 1 : 4);
      pf.dialogs.whileModal = [&](QDialog& dialog) {
        Settle(800);
        const QString file =
            QStringLiteral("%1/history-%2-%3.png").arg(out, language, QString(size).trimmed());
        if (QGuiApplication::primaryScreen()->grabWindow(0).save(file))
          std::printf("%s\n", qPrintable(file));
        dialog.reject();
      };
      w.menus().mnuHistory->trigger();
    }
  return 0;
}
