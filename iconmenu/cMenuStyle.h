// The style given to each popup menu of the attached window: measures and draws the items
// with their icon column, marks, two text columns and the chosen highlight, over the
// background colour or the tiled background picture.
#pragma once

#include <QPalette>
#include <QProxyStyle>

class QMenu;
class QStyleOptionMenuItem;
class cIconMenu;

// The system's menu colours: Window is the menu colour, WindowText its text, Highlight and
// HighlightedText the selection, Light and Dark the 3D highlight and shadow.
QPalette SystemMenuPalette();

class cMenuStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit cMenuStyle(const cIconMenu& owner);

  // Widest caption and widest shortcut text of a menu's items in a font.
  struct Columns {
    int caption = 0;
    int shortcut = 0;
  };
  static Columns MeasureColumns(const QMenu& menu, const QFont& font);

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

 private:
  QSize OnMeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget) const;
  void OnDrawItem(const QStyleOptionMenuItem& item, QPainter& painter, const QWidget* widget) const;
  void PaintBackground(QPainter& painter, const QRect& rect) const;
  Columns ColumnsOf(const QStyleOptionMenuItem& item, const QWidget* widget) const;

  const cIconMenu& m_owner;
};
