// The icon menu component: keeps the bindings and the look, and hands the drawing of the
// attached window's popup menus to its menu style.
#pragma once

#include "iconmenu/IconMap.h"
#include "iconmenu/IconMenuInterface.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class cMenuStyle;

class cIconMenu : public QObject, public IIconMenu {
  Q_OBJECT
  Q_INTERFACES(IIconMenu)

 public:
  explicit cIconMenu(QObject* parent = nullptr);
  ~cIconMenu() override;

  void SetImageList(const cImageList& images) override;
  std::optional<int> IconIndex(const QString& caption) const override;
  std::optional<int> IconIndexForIndex(int position) const override;
  void SetIconIndex(const QString& caption, int index) override;
  void IconItemCaptionChanged(const QString& oldCaption, const QString& newCaption) override;
  int IconItemCount() const override;
  void ClearIcons() override;

  ECPHighlightStyleConstants HighlightStyle() const override { return m_highlightStyle; }
  void SetHighlightStyle(ECPHighlightStyleConstants style) override;

  QFont Font() const override;
  void SetFont(const std::optional<QFont>& font) override;

  QPixmap BackgroundPicture() const override { return m_backgroundPicture; }
  void SetBackgroundPicture(const QPixmap& picture) override;

  QColor ActiveMenuForeColor() const override;
  void SetActiveMenuForeColor(const QColor& colour) override;
  QColor InActiveMenuForeColor() const override;
  void SetInActiveMenuForeColor(const QColor& colour) override;
  QColor MenuBackgroundColor() const override;
  void SetMenuBackgroundColor(const QColor& colour) override;

  void Attach(QWidget* window) override;
  void Detach() override;

  // For the menu style.
  int IconSize() const { return m_iconSize; }
  // The image bound to a caption: none without binding, a null icon when the binding
  // names no image of the list.
  std::optional<QIcon> IconFor(const QString& caption) const;
  // Item to run for a character typed in an open menu, by the items' access keys.
  static QAction* OnMenuChar(const QMenu* menu, QChar typed);
  QWidget* AttachedWindow() const { return m_window; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PreparedMenu {
    const QObject* object;  // identity only: a dying menu is no QMenu any more
    QPointer<QMenu> menu;
    QPointer<QStyle> formerStyle;
  };

  void PrepareWindowMenus();
  void PrepareBar(QMenuBar* bar);
  void PrepareMenu(QMenu* menu);
  void PrepareSubmenus(const QList<QAction*>& actions);
  void OnInitMenuPopup(QMenu* menu);
  bool RunAccessKey(QMenu* menu, QEvent* event);
  // Repaints open menus; `relayout` when item sizes may have changed.
  void RefreshMenus(bool relayout);

  cIconMap m_iconMap;
  cImageList m_images;
  int m_iconSize = 0;
  ECPHighlightStyleConstants m_highlightStyle = ECPHighlightStyleStandard;
  std::optional<QFont> m_font;
  QPixmap m_backgroundPicture;
  QColor m_pictureColour;  // average of the background picture
  QColor m_activeForeColor, m_inactiveForeColor, m_backgroundColor;

  std::unique_ptr<cMenuStyle> m_style;
  QPointer<QWidget> m_window;
  QList<QPointer<QMenuBar>> m_bars;
  QList<PreparedMenu> m_menus;
  bool m_rescanQueued = false;
};
