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
// combo box, takes text as entry.h says: up to kFieldMostCharacters
// characters, tabs and line ends as blanks, a paste or drop past the bound
// refused whole with a note beside it, a paste one undo step. Besides, it
// types nothing for Alt with a letter, digit or sign (no caption has an
// access key, so Alt+F would put an "f" into a figure); Ctrl+Alt, AltGr on
// Windows, still types.
//
// Every text field besides:
// - shows the start of its text whenever the user is not working in it:
//   after every Set text, when the focus leaves it for another control, and
//   when the focus comes to it by Tab, Shift+Tab or its window coming to the
//   front. Tab selects the whole text as QLineEdit does, but with the caret
//   at the start; a window coming to the front keeps the selection, the
//   caret at its start. A click gives the caret the character under the
//   mouse in the text seen from its start, with no scrolling. The field that
//   has the focus otherwise keeps the caret where typing put it (Set text on
//   it leaves the caret at the end of the new text), and the view follows
//   the caret as QLineEdit's does;
// - when it does not have the keyboard focus (its window in the background
//   included) and its text is wider than its room, draws the text shortened:
//   as much of the start as fits, a cut mark, and the exponent when the text
//   ends in one ("1.31851850665185E+297" -> "1.3185⋯E+297" with room for 12
//   digits), so that no figure reads smaller than it is and no glyph is cut
//   at the right edge. The mark is three small dots at a digit's middle in
//   the room of one digit (the song faces' "…" takes two). The text itself
//   stays whole: Get text, copying, the tooltip and the printed sheet give it
//   all, and with the focus the field shows it for editing;
// - shows its whole text in a tooltip when the mouse rests on it and the
//   text is wider than the room inside the field, in a background window
//   too; no tooltip when it fits. The tooltip's lines hold 80 characters as
//   a reader counts them (a CJK Extension B character is one), and a text of
//   more than 800 shows its first 800 and "…".
//
// Every combo box besides opens its list with no entry highlighted while
// nothing has been picked from it, so that Enter (which closes the list) and
// Escape pick nothing; after a pick the list opens on that entry.
//
// Text fields carry no read-only state and no alignment of their own.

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
