// The library's root object, found by the plugin loader: it creates the icon menus.
#include "iconmenu/IconMenuInterface.h"
#include "iconmenu/cIconMenu.h"

#include <QObject>

class cIconMenuLibrary : public QObject, public IIconMenuFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID OVICONMENU_CLASS_IID)
  Q_INTERFACES(IIconMenuFactory)

 public:
  IIconMenu* CreateIconMenu(QObject* parent) override { return new cIconMenu(parent); }
};

#include "OVIconMenuLibrary.moc"
