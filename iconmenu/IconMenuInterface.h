// The icon menu component as the program sees it: the interfaces of the OVIconMenu
// library, the image list it draws from, and the loader that creates it at run time.
// The program includes this header only; it never links the library.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPluginLoader>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <optional>

#include "shell/files/Pictures.h"
#include <utility>

class QColor;
class QWidget;

// Highlight of the selected item.
enum ECPHighlightStyleConstants {
  ECPHighlightStyleStandard = 0,  // the text area filled with the highlight colour
  ECPHighlightStyleGradient = 1,  // the highlight colour fading into the menu background
  ECPHighlightStyleButton = 2,    // a raised button frame
};

// A store of menu icons under text keys. Positions are 1-based, so every image can be bound:
// an index of 0 means "no icon" to the component.
class cImageList {
 public:
  explicit cImageList(QSize iconSize = QSize(16, 16)) : m_iconSize(iconSize) {}

  // Adds an image under a key (compared without regard to case), or replaces the image
  // already held under it. Returns the image's position.
  int Add(const QString& key, const QIcon& image) {
    if (const int at = ItemIndex(key); at > 0) {
      m_items[at - 1].second = image;
      return at;
    }
    m_items.append({key, image});
    return int(m_items.size());
  }

  // Loads every "<key>.png" of a folder in name order, the key being the file name in upper
  // case; "<key>@2x.png", when present, is the sharper image for high-density screens.
  // Unreadable files are skipped. Returns the number of images added.
  int LoadFolder(const QString& folder) {
    const QDir dir(folder);
    int added = 0;
    const QStringList files = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      const QString base = QFileInfo(file).completeBaseName();
      if (base.endsWith(QLatin1String("@2x"))) continue;
      const QImage image = ostak::ReadPicture(dir.filePath(file));
      if (image.isNull()) continue;
      QIcon icon(QPixmap::fromImage(image));
      QImage sharp = ostak::ReadPicture(dir.filePath(base + QStringLiteral("@2x.png")));
      if (!sharp.isNull()) {
        sharp.setDevicePixelRatio(2.0);
        icon.addPixmap(QPixmap::fromImage(sharp));
      }
      Add(base.toUpper(), icon);
      ++added;
    }
    return added;
  }

  // Position of the key's image, 0 when there is none.
  int ItemIndex(const QString& key) const {
    for (qsizetype i = 0; i < m_items.size(); ++i)
      if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0) return int(i + 1);
    return 0;
  }
  QString ItemKey(int index) const { return Valid(index) ? m_items[index - 1].first : QString(); }
  QIcon Image(int index) const { return Valid(index) ? m_items[index - 1].second : QIcon(); }
  int ImageCount() const { return int(m_items.size()); }
  QSize IconSize() const { return m_iconSize; }

 private:
  bool Valid(int index) const { return index >= 1 && index <= m_items.size(); }

  QSize m_iconSize;
  QList<std::pair<QString, QIcon>> m_items;
};

// One icon menu: draws the popup menus of the window it is attached to with icons bound
// to item captions. Captions are compared without regard to letter case; a caption is an
// item's text before its first Tab, "&" markers included.
class IIconMenu {
 public:
  virtual ~IIconMenu() = default;

  // The images to draw from; the icon size follows the list. An empty list leaves the
  // menu without images (bindings are still kept and looked up).
  virtual void SetImageList(const cImageList& images) = 0;

  // Image index bound to a caption; none when the caption has no binding.
  virtual std::optional<int> IconIndex(const QString& caption) const = 0;
  // Image index of the binding at a 1-based position in binding order.
  virtual std::optional<int> IconIndexForIndex(int position) const = 0;
  // Binds a caption to an image index, replacing an earlier binding; index 0 removes it.
  virtual void SetIconIndex(const QString& caption, int index) = 0;
  // Moves a binding along with its item's caption; nothing happens when the old caption
  // has no binding. Call it before changing a bound item's caption.
  virtual void IconItemCaptionChanged(const QString& oldCaption, const QString& newCaption) = 0;
  virtual int IconItemCount() const = 0;
  virtual void ClearIcons() = 0;

  virtual ECPHighlightStyleConstants HighlightStyle() const = 0;
  virtual void SetHighlightStyle(ECPHighlightStyleConstants style) = 0;

  // Font of the item texts; the system's menu font until one is set, and again after
  // setting none.
  virtual QFont Font() const = 0;
  virtual void SetFont(const std::optional<QFont>& font) = 0;

  // Picture tiled behind the items; a null pixmap removes it.
  virtual QPixmap BackgroundPicture() const = 0;
  virtual void SetBackgroundPicture(const QPixmap& picture) = 0;

  // Colours of the selected item's text, the other items' text and the plain background.
  // An invalid colour selects the system's colour, which is also what the getters give then.
  virtual QColor ActiveMenuForeColor() const = 0;
  virtual void SetActiveMenuForeColor(const QColor& colour) = 0;
  virtual QColor InActiveMenuForeColor() const = 0;
  virtual void SetInActiveMenuForeColor(const QColor& colour) = 0;
  virtual QColor MenuBackgroundColor() const = 0;
  virtual void SetMenuBackgroundColor(const QColor& colour) = 0;

  // Takes over the drawing of every popup menu of the window (its menu bar's menus and
  // their submenus, and menus it owns), detaching from an earlier window first. The
  // component detaches by itself when the window is destroyed.
  virtual void Attach(QWidget* window) = 0;
  virtual void Detach() = 0;
};

#define OVICONMENU_INTERFACE_IID "org.orvane.ostakpro.OVIconMenu._cIconMenu/1.0"
Q_DECLARE_INTERFACE(IIconMenu, OVICONMENU_INTERFACE_IID)

// The library's root object: creates icon menus.
class IIconMenuFactory {
 public:
  virtual ~IIconMenuFactory() = default;
  // A new icon menu, owned by `parent` when one is given, else by the caller.
  virtual IIconMenu* CreateIconMenu(QObject* parent = nullptr) = 0;
};

#define OVICONMENU_CLASS_IID "org.orvane.ostakpro.OVIconMenu.cIconMenu/1.0"
Q_DECLARE_INTERFACE(IIconMenuFactory, OVICONMENU_CLASS_IID)

// Loads the OVIconMenu library from `folder` (the program's own folder) and creates one icon
// menu. On failure gives nullptr and, in *error, a message that names the file and the cause.
inline IIconMenu* CreateIconMenu(const QString& folder, QObject* parent = nullptr,
                                 QString* error = nullptr) {
  const QString path = QDir(folder).filePath(QStringLiteral("libOVIconMenu.so"));
  const auto fail = [&](const QString& why) -> IIconMenu* {
    if (error)
      *error = QStringLiteral("The icon menu library %1 could not be loaded: %2")
                   .arg(QDir::toNativeSeparators(path), why);
    return nullptr;
  };
  if (!QFileInfo::exists(path)) return fail(QStringLiteral("the file is missing."));
  QPluginLoader loader(path);
  QObject* root = loader.instance();
  if (!root) return fail(loader.errorString());
  auto* factory = qobject_cast<IIconMenuFactory*>(root);
  if (!factory) return fail(QStringLiteral("the file holds another component."));
  return factory->CreateIconMenu(parent);
}
