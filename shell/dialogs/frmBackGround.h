#pragma once
// The full-screen backdrop: a borderless black window over the whole screen,
// behind the game window, with the product name and a picture along the
// bottom. Full-screen mode is only this window being shown; the game window
// keeps its size.
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace ostak {

class frmBackGround : public QWidget {
  Q_OBJECT
 public:
  // Shows "pics/fullscreen.jpg" from programFolder (a missing or damaged file
  // leaves the picture black), read when first laid out. screenDpi chooses twips per pixel: 12 at
  // 120, 15 otherwise.
  frmBackGround(const QString& programFolder, int screenDpi, QWidget* mainWindow = nullptr);

  QWidget* MainWindow() const { return main_; }

  // The Full Screen command and the main window's load: show it (which makes
  // it active, and so lays it out the first time and puts the game window in
  // front) or hide it.
  //
  // Where the program may raise its windows (X11), the game window is raised
  // whenever the backdrop becomes active. Under a Wayland compositor nothing
  // can be raised: the backdrop is a full-screen window and the game window
  // its child, which the compositor keeps above it and gives the focus to.
  // The relation is made when a window's surface is, so the game window is
  // shown anew once the backdrop is on screen (it need not be shown before).
  void ShowBackdrop();
  void HideBackdrop();
  bool BackdropOn() const { return on_; }

  // True once the first activation has sized it to the screen.
  bool LaidOut() const { return laidOut_; }

  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Image1() const { return image1_; }

  // The picture over a screen's full width: its size scaled to that width
  // with its shape kept, and the part shown, its bottom, no taller than the
  // screen. Empty when the picture or the screen is.
  struct PictureBand {
    QSize scaled;
    QSize shown;
  };
  static PictureBand FitPicture(const QSize& picture, const QSize& screen);

 public slots:
  // The main window's state changed: while the backdrop is on, it follows
  // the main window into and out of the minimised state.
  // The titles at the window size: their faces and heights (their width
  // stays the screen's).
  void FollowWindowSize();
  void MainWindowStateChanged(Qt::WindowStates state);

 signals:
  // The backdrop became active or was clicked, and handed the front to the
  // game window.
  void Activated();

 protected:
  // The screen the backdrop covers: the main window's, else the primary one.
  virtual QRect ScreenGeometry() const;

  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnActivate();
  void LayOut();
  // Makes the game window the backdrop's child and shows it (Wayland).
  void HoldGameWindow();
  void HoldIfPending();
  void ReleaseGameWindow();
  // Gives the focus back to the game window held above it (Wayland).
  void RefocusGameWindow();

  int dpi_;
  QPointer<QWidget> main_;
  bool laidOut_ = false;
  bool on_ = false;
  // Under a compositor: the game window waits for the backdrop to be mapped.
  bool holdPending_ = false;
  static constexpr int kHoldFallbackMs = 3000;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* image1_ = nullptr;
  QString picturePath_;
};

}  // namespace ostak
