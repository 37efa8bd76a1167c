#include "shell/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "shell/Logging.h"
#include "shell/dialogs/DataFolders.h"
#include "shell/dialogs/WebLinks.h"
#include "shell/dialogs/WindowParts.h"
#include "shell/dialogs/frmAbout.h"
#include "shell/dialogs/frmBackGround.h"
#include "shell/dialogs/frmHelp.h"
#include "shell/files/ProgramFolders.h"
#include "shell/lang/Languages.h"
#include "shell/mainwindow/BenchMark.h"
#include "shell/mainwindow/Colors.h"
#include "shell/mainwindow/DeviceLoader.h"
#include "shell/mainwindow/FlatButton.h"
#include "shell/mainwindow/Fonts.h"
#include "shell/mainwindow/GameDriver.h"
#include "shell/mainwindow/GameHost.h"
#include "shell/mainwindow/GamePadLink.h"
#include "shell/mainwindow/IconMenuLink.h"
#include "shell/mainwindow/KeyMap.h"
#include "shell/mainwindow/MainCommands.h"
#include "shell/mainwindow/MediaLink.h"
#include "shell/mainwindow/PreviewView.h"
#include "shell/mainwindow/ScoresLink.h"
#include "shell/mainwindow/WellView.h"
#include "shell/mainwindow/WindowFit.h"
#include "shell/mainwindow/WindowLoader.h"
#include "shell/settings/SettingsStore.h"

namespace ostak {
namespace {

// The client area: the window's background picture, or the plain face colour.
class Client : public QWidget {
 public:
  Client(const QPixmap& picture, std::function<void()> firstPaint, QWidget* parent)
      : QWidget(parent), picture_(picture), firstPaint_(std::move(firstPaint)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ControlFace());
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
    if (firstPaint_) std::exchange(firstPaint_, nullptr)();
  }

 private:
  const QPixmap& picture_;
  std::function<void()> firstPaint_;
};

// A frame 30 twips high: an etched line.
class Separator : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, width() - 1, 1);
  }
};

struct LabelDef {
  const char* name;
  const char* text;
  bool value;  // value labels: larger, yellow
  int x, y;    // twips
};
constexpr LabelDef kLabels[] = {
    {"Label8", "Best Scores:", false, 4290, 360},  {"lblHighScores", "1000", true, 4635, 600},
    {"Label7", "Scores:", false, 4560, 1275},      {"lblScore", "0", true, 4860, 1515},
    {"Label1", "Next Blocks:", false, 4290, 2235}, {"Label6", "Lines:", false, 4635, 4005},
    {"lblLines", "0", true, 4860, 4245},           {"Label4", "Level:", false, 4635, 4920},
    {"lblLevel", "0", true, 4860, 5160},
};
// How long the focus may be nowhere before another program counts as having it.
constexpr int kFocusSettleMs = 250;
constexpr int kFrameTops[8] = {0, 240, 1035, 1995, 3885, 4725, 5760, 6840};
constexpr int kHintLefts[10] = {180, 555, 930, 1305, 1680, 2040, 2400, 2775, 3150, 3510};

}  // namespace

MainWindow::MainWindow(SettingsStore& store, QString programFolder, Dialogs& dialogs,
                       const Clock& clock, Game::EngineFactory engines, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      store_(store),
      folder_(std::move(programFolder)),
      dialogs_(dialogs),
      host_(std::make_unique<GameHost>(*this)),
      game_(std::make_unique<Game>(*host_, clock, engines)),
      pictures_(folder_),
      // An installed copy cannot write beside itself: the scores then live in
      // a per-user folder.
      scores_(std::make_unique<ScoresLink>(*this, WritableDataFolder(folder_, "scores"))),
      media_(std::make_unique<MediaLink>(*this)),
      iconMenu_(std::make_unique<IconMenuLink>()) {
  setObjectName("frmMain");
  setWindowTitle(kProductName);
  dialogs_.SetGameKeyTest(
      [this](const QKeyEvent& key) { return IsGameKey(key, game_->Settings().Bindings); });
  driver_ = new GameDriver(*game_, this);
  devices_ = new DeviceLoader({}, this);
  pad_ = new GamePadLink(
      *game_, *driver_,
      [this]() -> std::unique_ptr<IGamePad> {
        IPadModule* module = devices_->PadModule();
        return module ? module->CreateGamePad() : nullptr;
      },
      this);
  tmrTimer2_ = new QTimer(this);
  tmrTimer2_->setInterval(250);
  connect(tmrTimer2_, &QTimer::timeout, this, [this] { game_->RedrawChangedCells(); });
  BuildControls();
  BuildMainMenus(menuBar(), menus_);
  commands_ = std::make_unique<MainCommands>(*this);
  commands_->Connect();
  SetMetrics(Metrics::For(96));
  baseFont_ = QApplication::font();
  qApp->installEventFilter(this);
  // Checked once the desktop has settled where the focus went: a window of
  // ours taking it (a dialog, the help, the backdrop) holds or leaves the
  // game; only another program's window pauses it.
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { CheckFocusLost(); }); });
}

void MainWindow::CheckFocusLost() {
  if (closing_ || !isVisible() || isMinimized() || QApplication::activeWindow()) return;
  driver_->Command([this] { game_->FocusLost(); });
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  dialogs_.SetGameKeyTest({});
  // The window size is this window's: the next one starts as designed.
  windows::SetWindowScale(1.0);
  QApplication::setFont(baseFont_);
  if (driver_) driver_->Stop();
  game_->Close();
}

void MainWindow::BuildControls() {
  client_ = new Client(
      background_, [this] { FirstPainted(); }, this);
  setCentralWidget(client_);

  well_ = new WellView(client_);
  well_->setObjectName("picBoard");
  preview_ = new PreviewView(pictures_, client_);
  preview_->setObjectName("picTest");

  for (int i = 0; i < 8; ++i) {
    frames_[i] = new Separator(client_);
    frames_[i]->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
  }
  for (const LabelDef& d : kLabels) {
    auto* l = new QLabel(d.text, client_);
    l->setObjectName(d.name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(SansFont(d.value ? 14.25 : 11.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, d.value ? QColor(255, 255, 0) : QColor(192, 64, 0));
    l->setPalette(pal);
  }
  for (int i = 0; i < 10; ++i) {
    auto* bar = new QWidget(client_);
    bar->setObjectName(QStringLiteral("Hint%1").arg(i + 1));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    bar->setPalette(pal);
    bar->hide();
    hints_[i] = bar;
  }

  auto picture = [this](const char* name) {
    auto* l = new QLabel(client_);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, ControlFace());
    l->setPalette(pal);
    l->hide();
    return l;
  };
  picPause_ = picture("picPause");
  picGameOver_ = picture("picGameOver");

  const char* names[4] = {"cmdStart", "cmdPause", "cmdStart2", "cmdPause2"};
  for (int i = 0; i < 4; ++i) {
    const bool start = i % 2 == 0;
    auto* b = new FlatButton(start ? "Start" : "Pause",
                             start ? FlatButton::Glyph::Play : FlatButton::Glyph::Pause, client_);
    b->setObjectName(names[i]);
    b->setFont(SansFont(11.25, true));
    b->setVisible(i == 0);
    b->setEnabled(i == 0);
    connect(b, &QAbstractButton::clicked, this, [this, start] {
      driver_->Command([this, start] { start ? game_->ClickStart() : game_->ClickPause(); });
    });
    buttons_[i] = b;
  }
}

void MainWindow::SetMetrics(const Metrics& metrics) {
  metrics_ = metrics;
  pictures_.SetMetrics(metrics);
  ApplyLayout();
}

void MainWindow::ApplyLayout() {
  const Metrics& m = metrics_;
  client_->setFixedSize(m.Size(6015, 7065));
  well_->move(m.Pos(120, 120));
  well_->SetGeometryPx(m.boardWidth, m.boardHeight, m.cellSize, m.pixelRatio);
  preview_->move(m.Pos(4005, 2550));
  preview_->SetMetrics(m);
  for (int i = 0; i < 8; ++i) {
    const int x = i == 0 ? 0 : 4005;
    const int w = i == 0 ? 6015 : 1950;
    frames_[i]->setGeometry(m.Px(x), m.Px(kFrameTops[i]), m.Px(w), 2);
  }
  for (const LabelDef& d : kLabels) {
    QLabel* l = label(d.name);
    l->setFont(SansFont(d.value ? 14.25 : 11.25, true));  // at the window size
    l->move(m.Pos(d.x, d.y));
    FitLabel(l);
  }
  for (int i = 0; i < 10; ++i) hints_[i]->setGeometry(m.Rect(kHintLefts[i], 6990, 375, 45));
  // The pause picture hides every cell: the designed box left a strip of the
  // well showing round it.
  picPause_->setGeometry(well_->CellsRect().translated(well_->pos()));
  picGameOver_->setGeometry(m.Rect(600, 2760, 2775, 615));
  buttons_[0]->setGeometry(m.Rect(4230, 6000, 1500, 525));
  buttons_[1]->setGeometry(m.Rect(4230, 6000, 1500, 525));
  buttons_[2]->setGeometry(m.Rect(4230, 6000, 1500, 510));
  buttons_[3]->setGeometry(m.Rect(4230, 6000, 1500, 510));
  // The pictures lie over the well; the well over the frames.
  picPause_->raise();
  picGameOver_->raise();
  // The client under the menu bar as the face now draws it, and nothing
  // more: a size reached by any path is the same to the pixel.
  const QSize client = client_->size();
  setFixedSize(client.width(), client.height() + menuBar()->heightForWidth(client.width()));
  layout()->activate();
}

QLabel* MainWindow::label(const char* name) const { return client_->findChild<QLabel*>(name); }

void MainWindow::FitLabel(QLabel* l) {
  // The labels size themselves to their text. The designed English captions
  // and values stand centred over the panel; a longer or shorter text in
  // another language, or a score of more digits, stays centred there too.
  l->adjustSize();
  const int panelCentre = metrics_.Px(4005 + 1950 / 2);
  l->move(panelCentre - l->width() / 2, l->y());
}

FlatButton* MainWindow::startButton(ButtonPair pair) const {
  return buttons_[pair == ButtonPair::Large ? 2 : 0];
}

FlatButton* MainWindow::pauseButton(ButtonPair pair) const {
  return buttons_[pair == ButtonPair::Large ? 3 : 1];
}

bool MainWindow::iconMenuAttached() const { return iconMenu_->menu() != nullptr; }

void MainWindow::SetRepaintTimer(bool enabled) {
  if (enabled)
    tmrTimer2_->start();
  else
    tmrTimer2_->stop();
}

bool MainWindow::repaintTimerOn() const { return tmrTimer2_->isActive(); }

QString MainWindow::PicturePath(const QString& name) const {
  return metrics_.PictureFile(folder_ + "/pics/" + metrics_.prefix + name);
}

QPixmap MainWindow::Picture(const QString& name) const {
  QPixmap picture(PicturePath(name));
  if (picture.isNull()) return picture;
  // The designed size is the picture's own (halved for an "@2x" file).
  const QSize pixels =
      (picture.deviceIndependentSize() * metrics_.Scale() * metrics_.pixelRatio).toSize();
  if (pixels != picture.size())
    picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picture.setDevicePixelRatio(metrics_.pixelRatio);
  return picture;
}

void MainWindow::ApplyWindowSize() {
  const int percent = FittingWindowSize();
  // Where the window stands now: the new size is centred there.
  const bool placed = isVisible() && !isMinimized();
  const QPoint centre = backdrop_ && backdrop_->BackdropOn() && backdrop_->isVisible()
                            ? backdrop_->geometry().center()
                            : frameGeometry().center();
  windows::SetWindowScale(percent / 100.0);
  // The toolkit's own boxes (questions, the name box, the colour chooser),
  // the menus and the help follow the application's face; the face first,
  // so that the window is laid out under the menu bar it will have.
  QFont face = baseFont_;
  face.setPointSizeF(baseFont_.pointSizeF() * percent / 100.0);
  QApplication::setFont(face);
  // The widgets hear of the new face through posted events: the menu bar
  // takes it now, so that the window is sized under it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::FontChange);
  SetMetrics(Metrics::For(metrics_.dpi, metrics_.pixelRatio, percent));
  // The pictures drawn for the new size, then every cell of the new well.
  pictures_.Load(shellSettings_.SkinNumber);
  LoadBackground();
  ApplyBackColor();
  host_->ReloadPictures();
  driver_->Command([this] { game_->RefreshBlockPictures(); });
  // The program's windows laid out in twips are laid out anew when next shown.
  if (about_ && !about_->isVisible()) {
    delete about_;
    about_ = nullptr;
  }
  scores_->DropWindow();
  media_->DropMusicBox();
  if (frmHelp* help = helpWindow(); help && !help->isVisible())
    help->resize(windows::SizeWithinScreen(frmHelp::kDesignedSize * metrics_.Scale(), this));
  if (backdrop_) backdrop_->FollowWindowSize();
  OfferWindowSizes();
  if (placed) {
    const QRect frame = CentredInside(size().grownBy(FrameMargins()), centre, AvailableArea());
    windows::PlaceWindow(*this, frame.topLeft());
  }
}

QMargins MainWindow::FrameMargins() const {
  // Known once the desktop has framed the shown window; until then, a usual frame.
  const QRect frame = frameGeometry(), inner = geometry();
  const QMargins now(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
  if (!now.isNull()) return now;
  if (!knownFrame_.isNull()) return knownFrame_;
  return isVisible() ? QMargins() : windows::kUsualFrame;
}

QSize MainWindow::OuterSizeAt(int percent) const {
  const Metrics at = Metrics::For(metrics_.dpi, metrics_.pixelRatio, percent);
  const QSize client = at.Size(6015, 7065);
  // The menu bar's items are as high as the face's lines plus the style's
  // fixed margins.
  QFont face = baseFont_;
  face.setPointSizeF(baseFont_.pointSizeF() * percent / 100.0);
  const int menuHeight = menuBar()->heightForWidth(client.width()) -
                         QFontMetrics(menuBar()->font()).height() + QFontMetrics(face).height();
  const QMargins frame = FrameMargins();
  return {client.width() + frame.left() + frame.right(),
          client.height() + menuHeight + frame.top() + frame.bottom()};
}

QRect MainWindow::AvailableArea() const { return windows::FreeArea(screen()); }

int MainWindow::FittingWindowSize() const {
  const int stored =
      Metrics::IsWindowSize(shellSettings_.WindowSize) ? shellSettings_.WindowSize : 100;
  return LargestFittingSize(
      kWindowSizes, stored, [this](int percent) { return OuterSizeAt(percent); }, AvailableArea());
}

void MainWindow::OfferWindowSizes() {
  const QRect area = AvailableArea();
  for (size_t i = 0; i < kWindowSizes.size(); ++i) {
    const QSize outer = OuterSizeAt(kWindowSizes[i]);
    const bool fits = outer.width() <= area.width() && outer.height() <= area.height();
    // The designed size is always there.
    menus_.windowSize[i]->setVisible(fits || i == 0);
    menus_.windowSize[i]->setChecked(kWindowSizes[i] == metrics_.zoom);
  }
}

void MainWindow::FitToScreen() {
  if (fitting_ || closing_) return;
  fitting_ = true;
  if (FittingWindowSize() != metrics_.zoom)
    ApplyWindowSize();
  else
    OfferWindowSizes();
  fitting_ = false;
}

void MainWindow::WatchScreen() {
  QWindow* window = windowHandle();
  if (!window || screenWatch_) return;
  auto follow = [this](QScreen* on) {
    QObject::disconnect(areaWatch_);
    if (on)
      areaWatch_ = connect(on, &QScreen::availableGeometryChanged, this, [this] { FitToScreen(); });
    FitToScreen();
  };
  screenWatch_ = connect(window, &QWindow::screenChanged, this, follow);
  follow(window->screen());
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  WatchScreen();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The desktop's frame is known once it framed the window; a size that
  // fitted with the assumed frame may not with the real one.
  if (!isVisible() || isMinimized()) return;
  const QMargins margins = FrameMargins();
  if (margins == knownFrame_) return;
  knownFrame_ = margins;
  QTimer::singleShot(0, this, [this] { FitToScreen(); });
}

void MainWindow::ApplyBackColor() {
  const QColor c = FromStoredColor(shellSettings_.BoardBackColor);
  pictures_.SetBackColor(c);
  well_->SetBackColor(c);
  preview_->update();
}

QSize MainWindow::clientSize() const { return client_->size(); }

frmHelp* MainWindow::helpWindow() const { return commands_->helpWindow(); }

namespace {
// What the user reads when no language file gave a text for a message.
const char* EnglishMessage(int line) {
  switch (line) {
    case 37: return "A game is in progress. Abandon it and start a new game?";
    case 38: return "Orvane Stakkal Pro - Paused";
    case 39: return "Congratulations! Your score is one of the ten best.";
    case 40: return "Please enter your name:";
    case 41: return "Anonymous";
    case 45:
      return "This screen resolution is not supported. Set the display to 96 or 120 dots per "
             "inch and start the game again.";
    case 67: return "The game pad is unplugged. Connect it and start the game again.";
    case 68: return "No driver for the game pad was found.";
    case 69: return "The game pad cannot be used.";
    default: return "";
  }
}
}  // namespace

QString MainWindow::Text(int line) const {
  const QString& text = lang_.LangText(line);
  return text.isEmpty() ? QString::fromUtf8(EnglishMessage(line)) : text;
}

void MainWindow::ShowBestScore() {
  scores_->LoadHighScores();
  ShowBestScoreValue(scores_->Best());
}

void MainWindow::ShowBestScoreValue(double best) {
  QLabel* l = label("lblHighScores");
  l->setText(ScoreText(best));
  FitLabel(l);
}

QString MainWindow::LanguageName() const {
  return QString::fromStdString(shellSettings_.LanguageName);
}

void MainWindow::PlayEffect(const QString& file) { media_->PlaySound(file); }

SettingsSaver& MainWindow::settingsSaver() { return commands_->settings(); }

void MainWindow::SetMusicMark(bool checked) { menus_.mnuMusic->setChecked(checked); }

bool MainWindow::SoundsOn() { return game_->Settings().Sounds; }

int64_t MainWindow::PlayEffectWait(const QString& file) { return media_->PlaySoundWait(file); }

void MainWindow::CheckHighScore() { scores_->Check(); }

void MainWindow::GameTypeChosen() {
  commands_->SaveSettings();
  ShowBestScore();
}

std::optional<Language> MainWindow::InterfaceLanguage() const {
  return LanguageFromName(QString::fromStdString(shellSettings_.LanguageName));
}

void MainWindow::Notify(const QString& text) {
  if (text.isEmpty() || noticesGiven_.contains(text)) return;
  noticesGiven_ << text;
  qCInfo(lcStart).noquote() << "notice:" << QString(text).replace(u'\n', u' ');
  if (painted_ && isVisible() && !closing_)
    dialogs_.Warning(this, text);
  else
    pendingNotices_ << text;
}

void MainWindow::LoadMusicWindow() { media_->LoadMusicWindow(); }
void MainWindow::LoadHighScoreWindow() { scores_->LoadWindow(); }
frmAbout& MainWindow::AboutBox() {
  if (!about_) about_ = new frmAbout(folder_, metrics_.dpi, this);
  return *about_;
}

frmBackGround& MainWindow::Backdrop() {
  if (!backdrop_) {
    backdrop_ = std::make_unique<frmBackGround>(folder_, metrics_.dpi, this);
    NameBackdrop();
  }
  return *backdrop_;
}

void MainWindow::NameBackdrop() {
  // A title of its own: a desktop numbers windows of one title ("<2>"), and
  // the message boxes carry the product's name alone.
  if (backdrop_)
    backdrop_->setWindowTitle(QStringLiteral("%1 - %2").arg(
        QString::fromLatin1(kProductName),
        QString(menus_.mnuFullScreen->text()).remove(QLatin1Char('&'))));
}

bool MainWindow::Load(const std::function<void()>& unloadSplash) {
  return WindowLoader(*this).Run(unloadSplash);
}

void MainWindow::LoadBackground() {
  background_ = Picture("background.jpg");
  ApplyLayout();
}

void MainWindow::UseLargeButtons() {
  buttons_[0]->hide();
  buttons_[1]->hide();
  buttons_[2]->show();
  buttons_[2]->setEnabled(true);
}

void MainWindow::WatchFirstPaint() {
  QTimer::singleShot(500, this, [this] { FirstPainted(); });
}

void MainWindow::AttachIconMenu() {
  // When the component can be had; the captions are those of the language now.
  if (iconMenu_->Create(ProgramModuleFolder(), this)) {
    std::vector<std::pair<QString, QString>> bindings = {
        {menus_.mnuNewGame->text(), "NEW"},
        {menus_.mnuMusicBox->text(), "MUSIC"},
        {menus_.mnuOtherOurGames->menuAction()->text(), "WEB"},
        {menus_.mnuContents->text(), "HELP"},
        {menus_.mnuMail->text(), "MAIL"},
        {menus_.mnuHighScore->text(), "TABLE"},
        {menus_.mnuBackgroundColor->text(), "COLOR"},
        {menus_.mnuGameControl->menuAction()->text(), "CONTROL"}};
    const auto& ourGames = OurGamesEntries();
    for (size_t i = 0; i < menus_.ourGames.size() && i < ourGames.size(); ++i)
      bindings.emplace_back(menus_.ourGames[i]->text(), ourGames[i].iconKey);
    // The menus tile a texture of their own: the window's picture has the
    // well's rim near its corner, which would run through every menu.
    const QPixmap texture(metrics_.PictureFile(folder_ + "/pics/menu.jpg"));
    iconMenu_->Attach(this, texture.isNull() ? background_ : texture, folder_ + "/pics/icons",
                      bindings);
  }
}

void MainWindow::FirstPainted() {
  if (painted_) return;
  painted_ = true;
  BenchMark("painted");
  // Queued: the paint ends first.
  QTimer::singleShot(0, this, [this] {
    if (closing_) return;
    if (shellSettings_.FullScreenMode == 1 && !Backdrop().BackdropOn()) Backdrop().ShowBackdrop();
    // The large application icon is decoded only now; the desktop takes it
    // whenever it comes.
    QApplication::setWindowIcon(QIcon(folder_ + "/pics/ostakpro.png"));
    devices_->Preload([this] { DevicesLoaded(); });
    AttachIconMenu();
    // What the load repaired, now that the player can see the window.
    for (const QString& text : std::exchange(pendingNotices_, {})) dialogs_.Warning(this, text);
  });
}

void MainWindow::DevicesLoaded() {
  if (closing_) return;
  BenchMark("devices");
  media_->DevicesArrived(devices_->MediaModule());
  if (!pad_->Queried()) pad_->Query(client_->size());
  BenchMark("devices in");
  emit DevicesIn();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool keyEvent =
      type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
  // Alt alone puts the menu bar into keyboard mode, which would take the
  // arrows and Space from the game while it runs on: while a game runs, Alt
  // alone does nothing. Alt with a menu's letter still opens that menu (and
  // an open menu holds the game); paused or between games Alt works as ever.
  if (keyEvent && watched->isWidgetType() && !closing_ &&
      AltAlone(*static_cast<QKeyEvent*>(event)) &&
      static_cast<QWidget*>(watched)->window() == this && game_->State().IsRunning() &&
      !game_->Globals().Paused && !game_->Globals().GameOver)
    return true;
  // Every key reaches the window before its controls (the menu bar keeps its own).
  if (type == QEvent::KeyPress && watched->isWidgetType() && !closing_) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() == this && !qobject_cast<QMenuBar*>(w)) {
      // The keys of the player's controls go to the game; the rest to the controls.
      const auto& key = *static_cast<QKeyEvent*>(event);
      if (IsGameKey(key, game_->Settings().Bindings)) {
        driver_->Command([this, code = *VirtualKeyOf(key)] { game_->KeyDown(code); });
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && !closing_) {
    const bool minimised = isMinimized();
    driver_->Command([this, minimised] { game_->WindowStateChanged(minimised); });
    if (backdrop_ && shellSettings_.FullScreenMode == 1)
      backdrop_->MainWindowStateChanged(windowState());
  } else if (event->type() == QEvent::ActivationChange) {
    // Told, so that a desktop test sends its keys once they reach the game.
    qCDebug(lcStart) << (isActiveWindow() ? "the game window is active"
                                          : "the game window is not active");
    if (isActiveWindow()) well_->update();
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
  emit Closed();
}

void MainWindow::Shutdown() {
  if (closing_) return;
  closing_ = true;
  // No question, nothing saved: settings and scores were written when they changed.
  media_->StopMusic();
  pad_->SetPolling(false);
  SetRepaintTimer(false);
  driver_->Stop();
  game_->Close();
  if (scores_->dialog()) scores_->dialog()->hide();
  if (backdrop_) backdrop_->HideBackdrop();
  if (frmHelp* help = commands_->helpWindow()) help->close();
}

}  // namespace ostak
