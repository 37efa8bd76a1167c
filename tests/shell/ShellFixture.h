#pragma once
// A program folder and a settings store in a temporary folder, dialogs that
// answer by themselves and a game clock that moves only when told, so the
// real windows can be driven in tests without waiting for the game.
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/Clock.h"
#include "shell/Startup.h"
#include "shell/mainwindow/Dialogs.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/settings/SettingsStore.h"

namespace ostak::test {

class FakeDialogs : public Dialogs {
 public:
  bool Question(QWidget*, const QString& text) override {
    questions << text;
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void Critical(QWidget*, const QString& text) override { criticals << text; }
  void Warning(QWidget*, const QString& text) override { warnings << text; }
  QString AskName(QWidget*, const QString&) override { return "Tester"; }
  std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
    ++colorOpenings;
    colorOpenedAt = initial;
    if (whileColor) whileColor();
    return color;
  }
  void ShowAbout(frmAbout&) override {
    ++aboutShown;
    if (whileAbout) whileAbout();
  }
  // The test plays the user of a modal window, then it is closed as Escape would.
  void ShowModal(QDialog& dialog) override {
    ++modalShown;
    dialog.show();
    if (whileModal) whileModal(dialog);
    if (dialog.isVisible()) dialog.reject();
  }
  void OpenUrl(const QUrl& url) override { urls << url; }

  std::deque<bool> answers;
  std::optional<QColor> color;
  QStringList questions, criticals, warnings;
  QList<QUrl> urls;
  int colorOpenings = 0;
  QColor colorOpenedAt;
  int aboutShown = 0;
  int modalShown = 0;
  std::function<void(QDialog&)> whileModal;
  std::function<void()> whileAbout;
  std::function<void()> whileColor;
};

// Solid block pictures of the cell size, one colour per value, so that a
// drawn cell can be told by its colour.
inline QColor BlockColor(int value, int skin) {
  return QColor::fromHsv((value * 37 + skin * 11) % 360, 200, 200);
}

inline void WritePictures(const QString& folder, int side, const QString& prefix) {
  const char* skins[] = {"default", "skin2", "skin3", "skin4", "skin5"};
  for (int s = 0; s < 5; ++s) {
    QDir().mkpath(folder + "/pics/skins/" + skins[s]);
    for (int v = 1; v <= 7; ++v) {
      QImage img(side, side, QImage::Format_RGB32);
      img.fill(BlockColor(v, s + 1));
      img.save(QStringLiteral("%1/pics/skins/%2/%3%4.jpg").arg(folder, skins[s], prefix).arg(v),
               "JPG", 100);
    }
  }
}

struct ProgramFolder {
  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> store;
  FakeDialogs dialogs;
  VirtualClock clock;

  explicit ProgramFolder(bool withPictures = true) {
    if (withPictures) {
      WritePictures(dir.path(), 25, "");
      WritePictures(dir.path(), 31, "l");
    }
    QDir().mkpath(dir.path() + "/languages");
    QDir().mkpath(dir.path() + "/scores");
    for (const char* name : {"english.lng", "german.lng"})
      QFile::copy(QStringLiteral(OSTAK_SOURCE_DIR "/data/languages/") + name,
                  dir.path() + "/languages/" + name);
    store = std::make_unique<SettingsStore>(dir.filePath("settings.ini"));
  }
  QString Path() const { return dir.path(); }
  void ReopenStore() { store = std::make_unique<SettingsStore>(dir.filePath("settings.ini")); }

  StartupOptions Options(int dpi = 96) {
    StartupOptions o;
    o.programFolder = dir.path();
    o.dpiOverride = dpi;
    o.store = store.get();
    o.dialogs = &dialogs;
    o.clock = &clock;
    return o;
  }
};

// A store as a previous run of this version left it, with the music off so
// that no synthesiser is started, and the given values over it.
inline void PrepareStore(ProgramFolder& pf,
                         std::initializer_list<std::pair<const char*, QString>> values = {}) {
  StoredSettings s;
  pf.store->SaveInRegistry(s, pf.Path());
  pf.store->WriteSettingString(SettingKey::Main, "Play Music", "false");
  for (const auto& [name, text] : values)
    pf.store->WriteSettingString(SettingKey::Main, name, text);
}

// A program folder and the program started from it: the five steps every
// window test begins with. Start prepares the store with `values` first; Run
// starts from the store as the test left it.
struct ProgramRun : ProgramFolder {
  using ProgramFolder::ProgramFolder;
  std::unique_ptr<Startup> startup;

  bool Start(std::initializer_list<std::pair<const char*, QString>> values = {}, int dpi = 96) {
    PrepareStore(*this, values);
    return Run(dpi);
  }
  bool Run(int dpi = 96) {
    startup = std::make_unique<Startup>(Options(dpi));
    return startup->Run();
  }
  MainWindow& Window() { return *startup->Main(); }
};

// Plays the game on its virtual clock until `done`: the event loop takes its
// turn, then the clock moves to the moment the game next falls due and the
// driver runs it, as its timer would. False when `done` is not reached within
// `limitMs` of game time, or the game waits for nothing.
inline bool RunGame(MainWindow& w, VirtualClock& clock, const std::function<bool()>& done,
                    int limitMs = 10000) {
  const int64_t end = clock.NowUs() + int64_t{limitMs} * 1000;
  // A game that stays due without its clock moving would loop here for ever.
  for (int turns = 0; turns < 100000; ++turns) {
    QCoreApplication::processEvents();
    if (done()) return true;
    const auto due = w.game().NextDueUs();
    if (!due || *due > end || w.driver().Busy()) return done();
    clock.Set(std::max(clock.NowUs(), *due));
    w.driver().CatchUp();
  }
  return done();
}

// Starts a game and plays it to its first piece.
inline bool StartGame(MainWindow& w, VirtualClock& clock) {
  w.driver().Command([&w] { w.game().ClickStart(); });
  return RunGame(w, clock, [&w] { return w.game().State().Piece != 0; });
}

}  // namespace ostak::test
