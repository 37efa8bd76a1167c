/*
 * Creates the icon menu component through a replaceable loader, trying a bounded number of times,
 * then attaches it to the window with its images and binds captions to icon indices. Without a
 * component, every later call does nothing.
 */
#include "shell/mainwindow/IconMenuLink.h"

#include <QObject>
#include <QWidget>

namespace ostak {

bool IconMenuLink::Create(const QString& folder, QObject* owner, int attempts, Creator create) {
  if (!create)
    create = [](const QString& f, QObject* o, QString* error) {
      return CreateIconMenu(f, o, error);
    };
  // attempts_ ends as the number of the try that worked. When all tries fail, the loop leaves it
  // one past the limit (4 for 3 tries), so it is set back to the limit.
  for (attempts_ = 1; attempts_ <= attempts; ++attempts_) {
    menu_ = create(folder, owner, &error_);
    if (menu_) return true;
  }
  attempts_ = attempts;
  return false;
}

void IconMenuLink::Attach(QWidget* window, const QPixmap& background, const QString& iconFolder,
                          const std::vector<std::pair<QString, QString>>& captionToKey) {
  if (!menu_) return;
  // The images are loaded once, and a later Attach reuses the list.
  if (images_.ImageCount() == 0) {
    images_.LoadFolder(iconFolder);
    AddMenuIcons(images_);
  }
  menu_->Attach(window);
  menu_->SetImageList(images_);
  menu_->SetHighlightStyle(ECPHighlightStyleGradient);
  menu_->SetBackgroundPicture(background);
  for (const auto& [caption, key] : captionToKey)
    menu_->SetIconIndex(caption, images_.ItemIndex(key));
}

void IconMenuLink::CaptionChanged(const QString& oldCaption, const QString& newCaption) {
  if (menu_) menu_->IconItemCaptionChanged(oldCaption, newCaption);
}

}  // namespace ostak
