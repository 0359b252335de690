// SPDX-License-Identifier: MIT
// Veltrane: how the toolkit's text fields and combo boxes show and take text,
// the warning mark a window puts on a field it cannot read, and the compact
// look of the combo boxes. CreateControls gives every field and box this
// behaviour; windows call only SetFieldWarning.
#pragma once

#include <string_view>

#include "ui/toolkit/units.h"

class QLineEdit;
class QStyle;
class QWidget;

namespace veltrane::toolkit {

// ---- How fields show and take text ---------------------------------------
//
// Every text field that CreateControls makes, and the edit part of every
// combo box:
// - keeps a text of any length: nothing past some count of characters is
//   dropped (QLineEdit's own limit is 32 767);
// - turns tabs and line ends into blanks before a text lands in it, which
//   matters for text that arrives by paste or drop: a spreadsheet cell
//   copied as "250\r\n" lands as "250 " (one blank for CR LF), "\t1\t" as
//   " 1 ". Nothing else of a pasted text changes;
// - types nothing for Alt with a letter, digit or sign (no caption has an
//   access key, so Alt+F would put an "f" into a figure); Ctrl+Alt, AltGr on
//   Windows, still types.
// Every text field besides:
// - shows the start of its text whenever it does not have the keyboard
//   focus: after every Set text, and when the focus leaves it for another
//   control (not when the whole window loses the focus, nor for a context
//   menu, so that the user comes back to the caret where it was). The field
//   that has the focus keeps the caret where typing put it (Set text on it
//   leaves the caret at the end of the new text);
// - shows its whole text in a tooltip when the mouse rests on it and the
//   text is wider than the room inside the field; no tooltip when it fits.
//   A text of more than 800 characters shows its first 800 and "…".
//
// Text fields carry no length limit, no read-only state and no alignment of
// their own.

// The text colour of a field marked by SetFieldWarning: dark red,
// RGB(192, 0, 0), which reads on white and on the light yellow of the
// result fields.
inline constexpr BgrColor kWarningTextColor = 0x000000C0;

// Marks a field whose text the window cannot use: its text is drawn in
// kWarningTextColor and its tooltip says `message` (below the whole text
// when that tooltip shows too); screen readers get the message as the
// field's description. An empty message takes the mark away and gives the
// field its own colours back. Shows nothing else: no message box, no beep.
//   SetFieldWarning(Text2, "无法识别为数字；结果仍按 100 计算")
//   SetFieldWarning(Text2, "")  -> the field as it was
void SetFieldWarning(QLineEdit* field, std::string_view message);

// ---- For the toolkit's own use -------------------------------------------

// Gives a new text field or combo box the behaviour above; other widgets are
// left as they are.
void ApplyFieldBehaviour(QWidget& widget);

// After a program write: the field the user is not typing into shows the
// start of its text (setText leaves the caret, and so the view, at the end).
void ShowStartUnlessTyping(QLineEdit& field);

// ---- Compact combo boxes -------------------------------------------------
//
// The boxes keep the narrow widths of their layout (as little as 47 px for
// two Chinese characters), in which the platform style's drop-down button and
// frame margins would leave the edit part too little room for its text.

// The platform's own style with compact combo box metrics: a drop-down button
// kCompactComboArrowPixels wide at the right edge, and an edit part from just
// inside the frame up to that button. Everything else, the drawing included,
// is the platform style's. One instance for all boxes, owned by the
// application; set it on combo boxes only (QWidget::setStyle), so that no
// other control changes its look.
QStyle* CompactComboStyle();

inline constexpr int kCompactComboArrowPixels = 13;

}  // namespace veltrane::toolkit
