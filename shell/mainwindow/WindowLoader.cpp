// The game window's load, one named step each: hidden until the last step,
// laid out for the resolution before anything is drawn, the settings read
// before any of them is applied.
#include "shell/mainwindow/WindowLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "shell/Logging.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/lang/Languages.h"
#include "shell/lang/OwnTexts.h"
#include "shell/mainwindow/BenchMark.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/GameHost.h"
#include "shell/mainwindow/GamePadLink.h"
#include "shell/mainwindow/MainCommands.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MediaLink.h"
#include "shell/mainwindow/SettingNames.h"
#include "shell/mainwindow/WellView.h"
#include "shell/mainwindow/WindowFit.h"

namespace ostak {
namespace {
void Yield() { QCoreApplication::processEvents(); }
}  // namespace

WindowLoader::WindowLoader(MainWindow& window)
    : window_(window),
      game_(window.game()),
      commands_(window.commands()),
      store_(window.store()),
      shellSettings_(window.shellSettings()) {}

bool WindowLoader::Run(const std::function<void()>& unloadSplash) {
  // 1. Hidden, centred on the screen.
  window_.hide();
  CentreOnScreen();

  BenchMark("load.2");
  AskStoredPad();

  BenchMark("load.3");
  if (!LayOutForResolution()) return false;

  BenchMark("load.4");
  WriteDefaultsOnFirstStart();

  BenchMark("load.5");
  ReadSettings();

  BenchMark("load.6");
  ApplyBackColor();

  BenchMark("load.7");
  SettingsToMenus();

  BenchMark("load.8");
  ApplyStoredLanguage();

  BenchMark("load.9");
  ApplyRotation();

  BenchMark("load.10");
  ApplyGameType();

  BenchMark("load.11");
  window_.menus().mnuFullScreen->setChecked(shellSettings_.FullScreenMode != 0);

  BenchMark("load.12");
  // 12. The icon menus: made once the window is up (FirstPainted), since no
  // menu can open before.

  BenchMark("load.13");
  // 13. The classic operations once each on a piece with no shape: a redraw.
  Yield();
  window_.driver().Command([this] { game_.StartupProbe(); });

  BenchMark("load.14");
  // 14. Best score of the type.
  window_.ShowBestScore();

  BenchMark("load.15");
  ReadScreenModeAgain();
  WriteBackWhatWasDamaged();

  BenchMark("load.16");
  ShowInPlaceOfSplash(unloadSplash);
  return true;
}

void WindowLoader::CentreOnScreen() {
  // The whole window, its frame included, in the middle of the free area.
  const QRect area = window_.AvailableArea();
  const QRect frame =
      CentredInside(window_.OuterSizeAt(window_.metrics().zoom), area.center(), area);
  windows::PlaceWindow(window_, frame.topLeft());
}

void WindowLoader::AskStoredPad() {
  // 2. The game pad is asked once, and its range scaled to the client area.
  // Its module pulls in a large library: unless the stored control is the pad,
  // the question waits until the window is up (DevicesLoaded) or the Game Pad
  // command asks for it.
  Game& game = game_;
  if (game.Settings().GamePadMode != 0) window_.gamePad().Query(window_.clientSize());
}

bool WindowLoader::LayOutForResolution() {
  // 3. The resolution's pictures and sizes.
  if (!window_.metrics().Supported()) {
    window_.dialogs().Critical(&window_, window_.Text(LangLine::ResolutionUnsupported));
    return false;
  }
  // The pause and game-over pictures are read when first shown (GameHost).
  window_.LoadBackground();
  CentreOnScreen();
  if (window_.metrics().Large()) window_.UseLargeButtons();
  return true;
}

void WindowLoader::WriteDefaultsOnFirstStart() {
  // 4. First start: every default. A file with the player's values keeps
  // them, whatever version wrote it; what it lacks is filled in.
  Yield();
  if (store_.NeedsDefaults()) {
    commands_.SaveInRegistry();
    return;
  }
  if (const auto version = store_.FillGaps(window_.programFolder()))
    qCInfo(lcStart).noquote() << "settings of version" << *version << "kept, marked"
                              << kGameVersion;
}

void WindowLoader::ReadSettings() {
  // 5. A damaged value takes its default; the others keep what the file holds.
  // The commands below only apply them, so they save nothing: the file is
  // written only where a value was damaged, at the end of the load.
  commands_.SetLoading(true);
  loaded_ = commands_.LoadSettings();
  // The stored window size, or the largest that fits the screen (the
  // defaults written at a first start are 100).
  if (window_.metrics().zoom != window_.FittingWindowSize()) {
    window_.ApplyWindowSize();
    CentreOnScreen();
  }
}

void WindowLoader::ApplyBackColor() {
  // 6. The well's colour on the well, the empty cell and the preview.
  Game& game = game_;
  window_.ApplyBackColor();
  window_.driver().Command([&game] { game.RefreshBlockPictures(); });
}

void WindowLoader::SettingsToMenus() {
  // 7. The settings onto the menus; the load has put every value in its range.
  Game& game = game_;
  const GameSettings& settings = game.Settings();
  const MainMenus& menus = window_.menus();
  const GamePadLink& pad = window_.gamePad();
  menus.mnuSound->setChecked(settings.Sounds);
  // A stored game pad that cannot be had leaves the keyboard in control for
  // this run only.
  const bool padStored = settings.GamePadMode != 0;
  if (padStored) commands_.CommandGamePad();
  if (!padStored || !pad.Polling()) {
    commands_.CommandKeyboard();
    commands_.KeepStoredPad(padStored);
  }
  menus.mnuHint->setChecked(settings.Hint);
  menus.mnuShowDisLines->setChecked(settings.DisLines);
  for (int i = 0; i < 10; ++i) menus.mnuLevel[i]->setChecked(i == settings.StartLevel);
  window_.host().SetLabel(Label::Level, settings.StartLevel);
  menus.mnuFillLines->setChecked(settings.FillLines);
  for (size_t i = 0; i < kWindowSizes.size(); ++i)
    menus.windowSize[i]->setChecked(kWindowSizes[i] == window_.metrics().zoom);
  for (int i = 1; i <= kSkinCount; ++i)
    menus.mnuSkin[i]->setChecked(i == shellSettings_.SkinNumber);
  window_.pictures().LoadSkin(shellSettings_.SkinNumber);
  window_.driver().Command([&game] { game.RefreshBlockPictures(); });
  if (shellSettings_.MusicOn) {
    menus.mnuMusic->setChecked(true);
    window_.media().StartMusic();
  } else {
    menus.mnuMusic->setChecked(false);
  }
}

void WindowLoader::ApplyStoredLanguage() {
  // 8. The stored language; an unknown name keeps the designed captions.
  if (const auto language = LanguageFromName(QString::fromStdString(shellSettings_.LanguageName))) {
    const auto& all = AllLanguages();
    commands_.CommandLanguage(int(std::find(all.begin(), all.end(), *language) - all.begin()));
  }
}

void WindowLoader::ApplyRotation() {
  // 9. Rotation direction.
  Game& game = game_;
  const Turning turn = game.Settings().Turn;
  if (turn != Turning::Unchosen) commands_.CommandRotate(turn == Turning::Right);
}

void WindowLoader::ApplyGameType() {
  // 10. The game type: title, marks and best score.
  Game& game = game_;
  commands_.CommandGameType(game.Settings().GameType);
}

void WindowLoader::ReadScreenModeAgain() {
  // 15. Full-screen mode, read again. The backdrop, a picture the size of the
  // screen, comes up right after the game window's first paint (FirstPainted),
  // so that the player does not wait for it; under a compositor, before the
  // game window (ShowInPlaceOfSplash).
  shellSettings_.FullScreenMode = store_.ReadSetting(Setting::ScreenMode).trimmed().toInt();
}

void WindowLoader::WriteBackWhatWasDamaged() {
  // Only what was damaged is written back, after a copy of the file as it
  // was, with what the file lacked (step 4).
  commands_.SetLoading(false);
  const auto language = window_.InterfaceLanguage();
  const QString file = QDir::toNativeSeparators(store_.FileName());
  const SettingsStore::FileProblem& problem = store_.Problem();
  switch (problem.kind) {
    case SettingsStore::FileProblem::None: break;
    case SettingsStore::FileProblem::Unreadable:
      window_.Notify(OwnTextOf(OwnText::SettingsUnreadable, language).arg(file, problem.reason));
      break;
    case SettingsStore::FileProblem::Damaged:
      window_.Notify(OwnTextOf(OwnText::SettingsFileDamaged, language)
                         .arg(file, QDir::toNativeSeparators(problem.copy)));
      break;
    case SettingsStore::FileProblem::LinkReplaced:
      window_.Notify(OwnTextOf(OwnText::SettingsLinkReplaced, language).arg(file));
      break;
  }
  const QString copy = commands_.WriteRepairs(loaded_.damaged);
  if (!loaded_.Ok()) {
    const QString names = RepairedSettingsText(
        loaded_.damaged, loaded_.missing,
        [this](int line) { return window_.langTable().LangText(line); }, language);
    window_.Notify(
        OwnTextOf(OwnText::SettingsRepaired, language).arg(names, QDir::toNativeSeparators(copy)));
  }
}

void WindowLoader::ShowInPlaceOfSplash(const std::function<void()>& unloadSplash) {
  // 16. The splash goes, the window comes.
  Yield();
  if (unloadSplash) unloadSplash();
  Yield();
  if (shellSettings_.FullScreenMode == 1 && !windows::ProgramPlacesWindows()) {
    // Under a compositor the game window can only be kept above the backdrop
    // as its child: the backdrop comes first and shows the game window.
    window_.Backdrop().ShowBackdrop();
  } else {
    window_.show();
    window_.raise();
    window_.activateWindow();
  }
  window_.well()->setFocus(Qt::OtherFocusReason);
  // The device modules are read on a helper thread once the window is up:
  // after its first paint, or a little later where nothing paints it.
  window_.WatchFirstPaint();
}

}  // namespace ostak
