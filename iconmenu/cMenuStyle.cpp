#include "iconmenu/cMenuStyle.h"

#include "iconmenu/MenuDrawing.h"
#include "iconmenu/cIconMenu.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cmath>

namespace {

// Room at the right of every item for the submenu arrow.
constexpr int kArrowColumn = 12;
// Space the items leave to the caption column (icon column, gaps) and between the columns.
constexpr int kCaptionExtra = 30;
constexpr int kColumnGap = 8;
constexpr int kSeparatorHeight = 8;

// The text a menu shows for an action: its caption, and after a Tab its shortcut.
QString ShownText(const QAction& action) {
  QString text = action.text();
  if (!text.contains(QLatin1Char('\t')) && !action.shortcut().isEmpty())
    text += QLatin1Char('\t') + action.shortcut().toString(QKeySequence::NativeText);
  return text;
}

int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  return metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption).width();
}

// A 1-pixel checker of two colours, as a brush.
QBrush DottedBrush(const QColor& background, const QColor& foreground) {
  QImage pattern(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.setPixelColor(x, y, (x + y) % 2 ? foreground : background);
  return QBrush(pattern);
}

// The light dots of the checked square: the 3D highlight on a light menu, toned down on a dark
// one, where full white dots would drown the mark.
QColor DitherLight(const QColor& background, const QColor& light) {
  if (background.lightnessF() >= 0.5) return light;
  const auto mix = [](int a, int b) { return a + (b - a) * 3 / 10; };
  return QColor(mix(background.red(), light.red()), mix(background.green(), light.green()),
                mix(background.blue(), light.blue()));
}

bool IsDark(const QColor& background) { return background.lightnessF() < 0.5; }

// A disabled item on a dark menu: the engraved look, made for light menus, puts a bright
// highlight under dark text and reads heavier than the enabled items. There the text is
// drawn flat instead, part of the way from the background to the enabled text colour.
QColor DimInk(const QColor& background, const QColor& enabled) {
  const auto mix = [](int a, int b) { return a + (b - a) * 9 / 20; };
  return QColor(mix(background.red(), enabled.red()), mix(background.green(), enabled.green()),
                mix(background.blue(), enabled.blue()));
}

// Text drawn in one colour, or engraved: light one pixel right and down, shadow on top.
void DrawItemText(QPainter& painter, const QRect& rect, const QString& text, int flags,
                  const QColor& colour, bool engraved, const QPalette& system) {
  if (engraved) {
    painter.setPen(system.color(QPalette::Light));
    painter.drawText(rect.translated(1, 1), flags, text);
    painter.setPen(system.color(QPalette::Dark));
  } else {
    painter.setPen(colour);
  }
  painter.drawText(rect, flags, text);
}

// Fills a path in one colour, or engraved as text is.
void FillShape(QPainter& painter, const QPainterPath& shape, const QColor& colour, bool engraved,
               const QPalette& system) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  if (engraved) {
    painter.setBrush(system.color(QPalette::Light));
    painter.drawPath(shape.translated(1, 1));
    painter.setBrush(system.color(QPalette::Dark));
  } else {
    painter.setBrush(colour);
  }
  painter.drawPath(shape);
  painter.restore();
}

// The check mark or the radio bullet, centred in `square`, sized to the item font as the
// symbol font of the menus is (1.2 times the text).
QPainterPath MarkShape(const QRect& square, bool radio, const QFont& font) {
  const qreal symbol = QFontInfo(font).pixelSize() * 1.2;
  const QPointF centre = QRectF(square).center();
  QPainterPath shape;
  if (radio) {
    const qreal radius = std::max(2.5, std::round(symbol * 0.42) / 2);
    shape.addEllipse(centre, radius, radius);
    return shape;
  }
  const qreal s = std::max(7.0, std::round(symbol * 0.55));  // the tick's box
  const qreal t = std::max(2.0, std::round(s / 3.5));        // stroke thickness
  const QPointF o = centre - QPointF(s / 2, s / 2);
  QPolygonF tick;
  tick << o + QPointF(0, s * 0.45) << o + QPointF(s * 0.38, s * 0.83) << o + QPointF(s, s * 0.05)
       << o + QPointF(s, s * 0.05 + t) << o + QPointF(s * 0.38, s * 0.83 + t)
       << o + QPointF(0, s * 0.45 + t);
  shape.addPolygon(tick);
  shape.closeSubpath();
  return shape;
}

QPainterPath ArrowShape(const QRect& item, int rightEdge) {
  const qreal cy = item.top() + item.height() / 2.0;
  const qreal x = rightEdge - 9;
  QPainterPath shape;
  shape.moveTo(x, cy - 4);
  shape.lineTo(x + 4, cy);
  shape.lineTo(x, cy + 4);
  shape.closeSubpath();
  return shape;
}

}  // namespace

QPalette SystemMenuPalette() { return QApplication::palette("QMenu"); }

cMenuStyle::cMenuStyle(const cIconMenu& owner) : m_owner(owner) {}

cMenuStyle::Columns cMenuStyle::MeasureColumns(const QMenu& menu, const QFont& font) {
  const QFontMetrics metrics(font);
  Columns columns;
  const QList<QAction*> actions = menu.actions();
  for (const QAction* action : actions) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const ItemText text = SplitItemText(ShownText(*action));
    columns.caption = std::max(columns.caption, CaptionWidth(metrics, text.caption));
    if (!text.shortcut.isEmpty())
      columns.shortcut = std::max(columns.shortcut, metrics.horizontalAdvance(text.shortcut));
  }
  return columns;
}

cMenuStyle::Columns cMenuStyle::ColumnsOf(const QStyleOptionMenuItem& item,
                                          const QWidget* widget) const {
  if (const auto* menu = qobject_cast<const QMenu*>(widget))
    return MeasureColumns(*menu, m_owner.Font());
  // An item outside a menu measures itself.
  const QFontMetrics metrics(m_owner.Font());
  const ItemText text = SplitItemText(item.text);
  return {CaptionWidth(metrics, text.caption),
          text.shortcut.isEmpty() ? 0 : metrics.horizontalAdvance(text.shortcut)};
}

QSize cMenuStyle::OnMeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget) const {
  const Columns columns = ColumnsOf(item, widget);
  int width = columns.caption + kCaptionExtra + kArrowColumn;
  if (columns.shortcut > 0) width += columns.shortcut + kColumnGap;
  // The menu adds the widest shortcut in its own font to every item: take that back.
  if (const auto* menu = qobject_cast<const QMenu*>(widget))
    width -= MeasureColumns(*menu, menu->font()).shortcut;
  if (item.menuItemType == QStyleOptionMenuItem::Separator)
    return QSize(std::max(width, 1), kSeparatorHeight);
  const int textHeight =
      std::max(QFontMetrics(m_owner.Font()).height() + 2, m_owner.IconSize() - 1);
  return QSize(std::max(width, 1), textHeight + 6);
}

void cMenuStyle::PaintBackground(QPainter& painter, const QRect& rect) const {
  const QPixmap picture = m_owner.BackgroundPicture();
  if (picture.isNull())
    painter.fillRect(rect, m_owner.MenuBackgroundColor());
  else
    TilePicture(painter, rect, picture, 0);
}

void cMenuStyle::OnDrawItem(const QStyleOptionMenuItem& item, QPainter& painter,
                            const QWidget* widget) const {
  const QRect area = item.rect;
  PaintBackground(painter, area);
  if (item.menuItemType != QStyleOptionMenuItem::Normal &&
      item.menuItemType != QStyleOptionMenuItem::DefaultItem &&
      item.menuItemType != QStyleOptionMenuItem::SubMenu &&
      item.menuItemType != QStyleOptionMenuItem::Separator)
    return;

  const QPalette system = SystemMenuPalette();
  const QColor light = system.color(QPalette::Light);
  const QColor shadow = system.color(QPalette::Dark);
  const int w = area.width();
  const int h = area.height();

  painter.save();
  painter.translate(area.topLeft());
  if (item.menuItemType == QStyleOptionMenuItem::Separator) {
    const int y = h / 2 - 1;
    painter.fillRect(QRect(12, y, w - 24, 1), shadow);
    painter.fillRect(QRect(12, y + 1, w - 24, 1), light);
    painter.restore();
    return;
  }

  // Items keep a one-pixel gap above them.
  const QRect work(0, 1, w, h - 1);
  const bool radio = item.checkType == QStyleOptionMenuItem::Exclusive;
  const bool disabled = !(item.state & QStyle::State_Enabled);
  const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
  const bool selected = item.state & QStyle::State_Selected;
  const ItemText text = SplitItemText(item.text);
  const std::optional<QIcon> icon = m_owner.IconFor(text.caption);
  const int iconColumn = (icon || checked) ? h : 0;
  const ECPHighlightStyleConstants style = m_owner.HighlightStyle();
  const QColor highlight = system.color(QPalette::Highlight);

  if (selected && !disabled) {
    if (style == ECPHighlightStyleGradient) {
      painter.fillRect(QRect(iconColumn, work.top(), h, work.height()), highlight);
      DrawGradient(painter, QRect(h, work.top(), w - h, work.height()), highlight,
                   m_owner.MenuBackgroundColor(), false);
    } else if (style == ECPHighlightStyleStandard) {
      painter.fillRect(QRect(iconColumn, work.top(), w - iconColumn, work.height()), highlight);
    }
  }
  const QColor background = m_owner.MenuBackgroundColor();
  // Disabled items are engraved on a light menu and dimmed on a dark one.
  const bool dimmed = disabled && IsDark(background);
  const bool engraved = disabled && !dimmed;
  const QColor textColour = dimmed     ? DimInk(background, m_owner.InActiveMenuForeColor())
                            : disabled ? light
                            : selected ? m_owner.ActiveMenuForeColor()
                                       : m_owner.InActiveMenuForeColor();

  QRect square =
      style == ECPHighlightStyleButton ? work.adjusted(2, 2, -2, -2) : work.translated(1, 0);
  square.setWidth(square.height());
  const auto drawIcon = [&](const QRect& place) {
    if (icon->isNull()) return;
    const int size = m_owner.IconSize();
    const QRect target(place.left() + (place.width() - size) / 2,
                       place.top() + (place.height() - size) / 2, size, size);
    if (dimmed) {
      // The system's disabled image is made for light menus too.
      painter.save();
      painter.setOpacity(0.4);
      icon->paint(&painter, target, Qt::AlignCenter, QIcon::Normal);
      painter.restore();
    } else {
      icon->paint(&painter, target, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
    }
  };
  QFont font = m_owner.Font();
  if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);

  if (checked) {
    if (!selected)
      painter.fillRect(square, DottedBrush(m_owner.MenuBackgroundColor(),
                                           DitherLight(m_owner.MenuBackgroundColor(), light)));
    // A disabled item's square recedes with its text on a dark menu.
    DrawEdge(painter, square, false, dimmed ? DimInk(background, light) : light, shadow);
    if (icon)
      drawIcon(square);
    else
      // The square is never highlighted, so the mark keeps the colour that reads on
      // the menu background.
      FillShape(painter, MarkShape(square, radio, font),
                dimmed ? textColour : m_owner.InActiveMenuForeColor(), engraved, system);
  } else if (icon) {
    if (selected && !disabled && style != ECPHighlightStyleButton)
      DrawEdge(painter, square, true, light, shadow);
    drawIcon(style == ECPHighlightStyleButton ? square.translated(2, 0) : square);
  }

  painter.setFont(font);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  const int textLeft = h + 2;
  DrawItemText(painter, QRect(textLeft, work.top(), w - textLeft, work.height()), text.caption,
               flags | Qt::TextShowMnemonic, textColour, engraved, system);
  if (!text.shortcut.isEmpty()) {
    const int shortcutLeft = textLeft + ColumnsOf(item, widget).caption + kColumnGap;
    DrawItemText(painter, QRect(shortcutLeft, work.top(), w - shortcutLeft, work.height()),
                 text.shortcut, flags, textColour, engraved, system);
  }
  if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
    FillShape(painter, ArrowShape(work, w), textColour, engraved, system);
  if (style == ECPHighlightStyleButton && selected && !disabled)
    DrawEdge(painter, work.adjusted(2, 0, -2, 0), true, light, shadow);
  painter.restore();
}

void cMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelMenu: PaintBackground(*painter, option->rect); return;
    case PE_FrameMenu: {
      const QPalette system = SystemMenuPalette();
      painter->save();
      painter->setPen(system.color(QPalette::Dark));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    }
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void cMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  switch (element) {
    case CE_MenuItem:
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        OnDrawItem(*item, *painter, widget);
        return;
      }
      break;
    case CE_MenuEmptyArea: PaintBackground(*painter, option->rect); return;
    default: break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

QSize cMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
  if (type == CT_MenuItem)
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
      return OnMeasureItem(*item, widget);
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int cMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth: return 1;
    case PM_MenuHMargin: return 1;
    case PM_MenuVMargin: return 2;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int cMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_Menu_AllowActiveAndDisabled: return 1;
    case SH_Menu_FlashTriggeredItem:
    case SH_Menu_SupportsSections:
    case SH_Menu_Mask: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}
