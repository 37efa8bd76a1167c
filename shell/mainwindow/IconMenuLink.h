#pragma once
// The icon menu component, loaded at run time from the module folder.
// The program goes on with plain menus when it cannot be had.
#include <QPixmap>
#include <QString>
#include <functional>

#include "iconmenu/IconMenuInterface.h"

class QWidget;

namespace ostak {

class IconMenuLink {
 public:
  // Creates the component. A failed creation is tried again, a bounded number
  // of times, before the menus stay plain: a start-up step that fails once
  // may succeed at the next try, and the game never waits on it for long.
  // `create` stands for the library's loader (tests replace it).
  using Creator = std::function<IIconMenu*(const QString& folder, QObject* owner, QString* error)>;
  bool Create(const QString& folder, QObject* owner, int attempts = 3, Creator create = {});

  // Attaches to the window with the images (those of iconFolder, and drawn
  // ones for keys it lacks), gradient highlight and picture, then binds the
  // items' current captions to their images.
  void Attach(QWidget* window, const QPixmap& background, const QString& iconFolder,
              const std::vector<std::pair<QString, QString>>& captionToKey);
  // A bound item's caption is about to change.
  void CaptionChanged(const QString& oldCaption, const QString& newCaption);

  IIconMenu* menu() const { return menu_; }
  const cImageList& images() const { return images_; }
  int attemptsMade() const { return attempts_; }
  const QString& lastError() const { return error_; }

 private:
  IIconMenu* menu_ = nullptr;
  cImageList images_;
  int attempts_ = 0;
  QString error_;
};

// Menu icons drawn by the program, for the keys the list lacks: "NEW", "MUSIC",
// "WEB", "HELP", "MAIL", "TABLE", "COLOR", "CONTROL", "GAMES", "HOME".
void AddMenuIcons(cImageList& images);

}  // namespace ostak
