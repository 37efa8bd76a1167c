/*
 * Stores the caption bindings, the images and the look settings, and lends a single cMenuStyle to
 * every menu found under the attached window. Each menu's style is swapped to the shared style,
 * and its former style is recorded so that Detach can hand it back. Every setter ends in
 * RefreshMenus, with a relayout only when item sizes can change. The event filter sees the window,
 * its menu bars and its menus. It queues a rescan for late children, prepares submenus as actions
 * gain them, and runs access keys typed in an open menu.
 */
#include "iconmenu/cIconMenu.h"

#include "iconmenu/MenuDrawing.h"
#include "iconmenu/cMenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

QColor AverageColour(const QImage& picture) {
  // RGB32 makes every pixel one QRgb and drops alpha from the average.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  qint64 sum[3] = {0, 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      sum[0] += qRed(line[x]);
      sum[1] += qGreen(line[x]);
      sum[2] += qBlue(line[x]);
    }
  }
  // A null or empty picture yields an invalid colour, which MenuBackgroundColor treats as no
  // picture colour.
  const qint64 count = qint64(image.width()) * image.height();
  if (count == 0) return QColor();
  return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

}  // namespace

// The style keeps a reference to this object and reads the bindings and look from it while
// drawing.
cIconMenu::cIconMenu(QObject* parent)
    : QObject(parent), m_style(std::make_unique<cMenuStyle>(*this)) {}

// The body runs before the members are destroyed, so menus get their former style back while
// m_style still exists.
cIconMenu::~cIconMenu() { Detach(); }

// --- bindings -----------------------------------------------------------------------------

void cIconMenu::SetImageList(const cImageList& images) {
  // An empty list leaves the menu without images; the icon size stays as it was.
  m_images = images.ImageCount() > 0 ? images : cImageList();
  // Row height in OnMeasureItem depends on the icon size, hence the relayout below.
  if (m_images.ImageCount() > 0) m_iconSize = m_images.IconSize().height();
  RefreshMenus(true);
}

std::optional<int> cIconMenu::IconIndex(const QString& caption) const {
  return m_iconMap.Get(caption);
}

std::optional<int> cIconMenu::IconIndexForIndex(int position) const {
  return m_iconMap.At(position);
}

void cIconMenu::SetIconIndex(const QString& caption, int index) {
  m_iconMap.Put(caption, index);
  // Item sizes do not depend on which captions are bound, so a repaint is enough.
  RefreshMenus(false);
}

void cIconMenu::IconItemCaptionChanged(const QString& oldCaption, const QString& newCaption) {
  m_iconMap.Move(oldCaption, newCaption);
  RefreshMenus(false);
}

int cIconMenu::IconItemCount() const { return m_iconMap.Count(); }

void cIconMenu::ClearIcons() {
  m_iconMap.Clear();
  RefreshMenus(false);
}

std::optional<QIcon> cIconMenu::IconFor(const QString& caption) const {
  const std::optional<int> index = m_iconMap.Get(caption);
  if (!index) return std::nullopt;
  // An index that names no image of the list gives a null icon. The style then still reserves the
  // icon column but draws nothing in it.
  return m_images.Image(*index);
}

// --- look ---------------------------------------------------------------------------------

void cIconMenu::SetHighlightStyle(ECPHighlightStyleConstants style) {
  m_highlightStyle = style;
  RefreshMenus(false);
}

QFont cIconMenu::Font() const { return m_font ? *m_font : QApplication::font("QMenu"); }

void cIconMenu::SetFont(const std::optional<QFont>& font) {
  m_font = font;
  // Fonts change item widths and heights, so the menus are measured again.
  RefreshMenus(true);
}

void cIconMenu::SetBackgroundPicture(const QPixmap& picture) {
  m_backgroundPicture = picture;
  // The average is computed once here rather than on every paint.
  m_pictureColour = picture.isNull() ? QColor() : AverageColour(picture.toImage());
  RefreshMenus(false);
}

// Defaults follow what lies behind the text. The system's menu colours assume the system's
// menu background; a background picture replaces it, so the plain background becomes the
// picture's average colour and the item text turns light or dark to stay readable on it.
QColor cIconMenu::ActiveMenuForeColor() const {
  if (m_activeForeColor.isValid()) return m_activeForeColor;
  // The button style puts no fill behind a selected item's text.
  if (m_highlightStyle == ECPHighlightStyleButton) return InActiveMenuForeColor();
  return SystemMenuPalette().color(QPalette::HighlightedText);
}

void cIconMenu::SetActiveMenuForeColor(const QColor& colour) {
  m_activeForeColor = colour;
  RefreshMenus(false);
}

QColor cIconMenu::InActiveMenuForeColor() const {
  if (m_inactiveForeColor.isValid()) return m_inactiveForeColor;
  // With a background picture, the system text colour gives way to black or white if it reads
  // poorly on the picture's average.
  return ReadableOn(MenuBackgroundColor(), SystemMenuPalette().color(QPalette::WindowText));
}

void cIconMenu::SetInActiveMenuForeColor(const QColor& colour) {
  m_inactiveForeColor = colour;
  RefreshMenus(false);
}

QColor cIconMenu::MenuBackgroundColor() const {
  if (m_backgroundColor.isValid()) return m_backgroundColor;
  if (m_pictureColour.isValid()) return m_pictureColour;
  return SystemMenuPalette().color(QPalette::Window);
}

void cIconMenu::SetMenuBackgroundColor(const QColor& colour) {
  m_backgroundColor = colour;
  RefreshMenus(false);
}

void cIconMenu::RefreshMenus(bool relayout) {
  for (const PreparedMenu& prepared : std::as_const(m_menus)) {
    // Entries of menus that are being destroyed may still be listed until their destroyed handler
    // removes them.
    if (!prepared.menu) continue;
    if (relayout) {
      // Makes the menu measure its items again.
      QEvent change(QEvent::StyleChange);
      QCoreApplication::sendEvent(prepared.menu, &change);
    }
    prepared.menu->update();
  }
}

// --- attaching ----------------------------------------------------------------------------

void cIconMenu::Attach(QWidget* window) {
  // Detaching first restores the previous window's menus before any new menu is taken.
  Detach();
  if (!window) return;
  m_window = window;
  // The window filter is needed for ChildAdded, which brings late menus and menu bars.
  window->installEventFilter(this);
  // The window's own destruction ends the attachment.
  connect(window, &QObject::destroyed, this, &cIconMenu::Detach);
  PrepareWindowMenus();
}

void cIconMenu::Detach() {
  if (m_window) {
    m_window->removeEventFilter(this);
    // This also drops the destroyed connection to Detach.
    disconnect(m_window, nullptr, this, nullptr);
  }
  m_window = nullptr;
  for (const QPointer<QMenuBar>& bar : std::as_const(m_bars))
    if (bar) bar->removeEventFilter(this);
  m_bars.clear();
  for (const PreparedMenu& prepared : std::as_const(m_menus)) {
    QMenu* menu = prepared.menu;
    if (!menu) continue;
    menu->removeEventFilter(this);
    // This removes the aboutToShow and destroyed lambdas connected in PrepareMenu.
    disconnect(menu, nullptr, this, nullptr);
    // Another icon menu may have taken the menu over since.
    if (menu->style() == m_style.get()) menu->setStyle(prepared.formerStyle);
  }
  m_menus.clear();
}

void cIconMenu::PrepareWindowMenus() {
  // Clearing the flag lets the next ChildAdded queue another scan.
  m_rescanQueued = false;
  if (!m_window) return;
  // findChildren searches the whole tree, so nested menus are found too. Menus found twice are
  // skipped by PrepareMenu.
  const QList<QMenuBar*> bars = m_window->findChildren<QMenuBar*>();
  for (QMenuBar* bar : bars) PrepareBar(bar);
  const QList<QMenu*> menus = m_window->findChildren<QMenu*>();
  for (QMenu* menu : menus) PrepareMenu(menu);
}

void cIconMenu::PrepareBar(QMenuBar* bar) {
  if (m_bars.contains(bar)) return;
  m_bars.append(bar);
  // The bar filter delivers ActionAdded and ActionChanged, so menus given to the bar later are
  // prepared.
  bar->installEventFilter(this);
  PrepareSubmenus(bar->actions());
}

void cIconMenu::PrepareMenu(QMenu* menu) {
  for (const PreparedMenu& prepared : std::as_const(m_menus))
    if (prepared.object == menu) return;
  // A style is recorded only if it was set on the menu itself. Otherwise the entry stays null.
  QStyle* former = menu->testAttribute(Qt::WA_SetStyle) ? menu->style() : nullptr;
  // The menu is listed before its submenus are visited, so a menu reachable from its own items
  // stops the recursion.
  m_menus.append({menu, menu, former});
  menu->setStyle(m_style.get());
  menu->installEventFilter(this);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenuPopup(menu); });
  connect(menu, &QObject::destroyed, this, [this](QObject* gone) {
    // The match is made on the raw pointer, because the QPointer no longer yields the menu at this
    // point.
    m_menus.removeIf([gone](const PreparedMenu& p) { return p.object == gone; });
  });
  PrepareSubmenus(menu->actions());
}

void cIconMenu::PrepareSubmenus(const QList<QAction*>& actions) {
  for (const QAction* action : actions)
    if (QMenu* submenu = action->menu()) PrepareMenu(submenu);
}

// A popup is about to open: its submenus, added at any time, must measure with our style
// before they open in turn.
void cIconMenu::OnInitMenuPopup(QMenu* menu) { PrepareSubmenus(menu->actions()); }

QAction* cIconMenu::OnMenuChar(const QMenu* menu, QChar typed) {
  const QChar key = typed.toUpper();
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions) {
    if (!action->isVisible() || action->isSeparator()) continue;
    // The first visible match in action order wins when several items share a key.
    if (AccessKey(SplitItemText(action->text()).caption) == key) return action;
  }
  return nullptr;
}

bool cIconMenu::RunAccessKey(QMenu* menu, QEvent* event) {
  const auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl and Meta combinations are left to the menu's own shortcut handling. Alt is not excluded.
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  // Anything that is not a single printable character goes to the menu, for example Escape, whose
  // text is "\x1b".
  if (text.size() != 1 || text.at(0) < QLatin1Char(' ')) return false;
  QAction* action = OnMenuChar(menu, text.at(0));
  if (!action) return false;
  // Run it as Return on the selected item would: a submenu opens, a command runs and
  // closes the menus; a disabled item only gets selected.
  menu->setActiveAction(action);
  // Return is sent only if the menu actually made the item active.
  if (menu->activeAction() == action && action->isEnabled()) {
    QKeyEvent run(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &run);
  }
  // The key is consumed even when only a disabled item got selected.
  return true;
}

bool cIconMenu::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      // A menu or menu bar given to the window later; it is still being constructed.
      if (watched == m_window && !m_rescanQueued) {
        const QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
          m_rescanQueued = true;
          // Deferring to the event loop lets the child finish its construction, so findChildren
          // finds it as a QMenu or QMenuBar.
          QTimer::singleShot(0, this, &cIconMenu::PrepareWindowMenus);
        }
      }
      break;
    case QEvent::ActionAdded:
    // ActionChanged catches a menu set on an existing action.
    case QEvent::ActionChanged:
      if (QMenu* submenu = static_cast<QActionEvent*>(event)->action()->menu())
        PrepareMenu(submenu);
      break;
    case QEvent::KeyPress:
      // The window also passes through here, but only menus take access keys.
      if (auto* menu = qobject_cast<QMenu*>(watched)) return RunAccessKey(menu, event);
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
