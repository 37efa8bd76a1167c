#pragma once
// The About box: product name, version, the maker's web site and support
// address over the About picture. A click anywhere but on a link closes it;
// a click on a link opens it and leaves the box open.
#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace ostak {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  // screenDpi picks the picture ("pics/about.jpg" at 96, "pics/labout.jpg" at
  // 120, none otherwise) and the twips per pixel. owner: the game window it
  // is centred on and modal to.
  frmAbout(const QString& programFolder, int screenDpi, QWidget* owner = nullptr);

  // Centres the box on its owner and shows it modal; returns once it is
  // hidden again. After the close box, the box is loaded afresh (picture read
  // again) on its next showing.
  void ShowModal();

  bool HasPicture() const { return !picture_.isNull(); }
  // False after the close box until the next ShowModal.
  bool IsLoaded() const { return loaded_; }
  // "pics/about.jpg" or "pics/labout.jpg" under the program folder; empty at
  // other resolutions.
  QString PictureFile() const;

  QLabel* lblWebSite() const { return web_; }
  QLabel* lblEmail() const { return mail_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void Dismiss();

  QString folder_;
  int dpi_;
  bool loaded_ = false;
  QPixmap picture_;
  QLabel* web_ = nullptr;
  QLabel* mail_ = nullptr;
};

}  // namespace ostak
