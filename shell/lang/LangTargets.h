#pragma once
// What each of the 70 language lines is for: the menu item, label, button or
// window caption it relabels, or the message it holds. The windows apply a
// language by walking LangCaptions() and setting each named control's text;
// messages read their line from the table when they are shown.
#include "core/LangLines.h"
#include "shell/lang/LangTable.h"

#include <QList>
#include <QString>
#include <array>

namespace ostak {

enum class LangTargetKind {
  Menu,        // a menu item's caption (with its access key "&")
  LevelMenus,  // line 7: the ten mnuLevel items, line 7 + " &0" ... " &9"
  Label,
  OptionButton,
  Button,
  WindowCaption,  // a dialog's title bar
  Message,        // a message, prompt, window title or file-dialog text
  Charset,        // line 52: the font character set number
  Reserved,       // lines 58 to 60
};

struct LangTarget {
  int Line;
  LangTargetKind Kind;
  const char* Window;    // "frmMain", "frmMusic", "frmHighScore"; nullptr for messages
  const char* Object;    // "mnuNewGame", "mnuSkin", "Label8", "frmMusic"; nullptr for messages
  int Index;             // element of a control array (mnuSkin(1..5)); -1 when none
  const char* Menu;      // the menu holding the item ("mnuOptions"; "menuBar" for the
                         // bar's own menus); nullptr for anything but menu items
  bool Icon;             // the icon menu draws an icon on the item, bound by caption
  const char* Designed;  // the caption before any language is applied; nullptr if none
  const char* Purpose;   // what a message line is for (English, for readers of this table)

  // The control's Qt object name: Object, with Index appended for array elements
  // ("mnuSkin3"). Empty for lines without a control.
  QString ObjectName() const;
  bool SetsCaption() const;
};

const std::array<LangTarget, kLangLineCount>& LangTargets();
// Line 1..70 (other numbers give line 58, a reserved line).
const LangTarget& LangTargetOf(int line);

struct LangCaption {
  const LangTarget* Target;
  QString ObjectName;  // the control to relabel ("mnuLevel4", "Label8", "frmMusic")
  QString Text;
};

// What ApplyLanguageTexts sets, in line order: every caption line of the table,
// line 7 giving the ten Start Level items. For items with Target->Icon the icon
// menu must hear of the caption change before the caption is set.
QList<LangCaption> LangCaptions(const cLangTable& table);
// The same list with the designed captions, for a window that has no language.
QList<LangCaption> DesignedCaptions();
// The designed caption of one control of the game window ("mnuNewGame"); empty
// when no line relabels it.
QString DesignedCaptionOf(QStringView objectName);

}  // namespace ostak
