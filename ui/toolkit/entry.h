// SPDX-License-Identifier: MIT
// Veltrane: how text enters a field: the most characters a field holds, tabs
// and line ends as blanks, and a paste or drop that would go past that most,
// refused whole with a note beside the field. ApplyFieldBehaviour (fields.h)
// gives every field and combo box's edit part this behaviour.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace veltrane::toolkit {

// The most characters (Unicode code points) that a text field or the edit
// part of a combo box holds: far beyond any figure a person types or the
// program writes, and short enough that a keystroke and the repaint after it
// stay well within a 60 Hz frame (16.7 ms) on a machine several times slower
// than a current one. Their time grows with the length, nearly all of it Qt's
// own text layout (bench/field_length_bench.cpp measures it at the bound).
inline constexpr qsizetype kFieldMostCharacters = 20'000;

// A text as it lands in a field: each tab and each line end (LF, CR, CR LF
// as one, VT, FF, NEL, U+2028, U+2029) becomes one blank; nothing else
// changes.
//   "250\r\n" -> "250 "   "\t1\t" -> " 1 "   "2\t3" -> "2 3"   "2\r\r3" -> "2  3"
QString BlanksForTabsAndLineEnds(const QString& text);

// How many characters `text` leaves in a field: its code points, CR LF
// counted once. Reads the text once and copies nothing, so that a pasted
// text of millions of characters is judged in a few milliseconds.
//   "250\r\n" -> 4   "𠀀" (one code point, two UTF-16 units) -> 1   "" -> 0
qsizetype LandingLength(const QString& text);

// The note beside a field that refused a paste or drop: why, and how many
// characters the text had (grouped by thousands, as Chinese texts write
// them). `held` is what the field would keep beside the text (0 when the
// text alone is too long); `fromClipboard` adds that the clipboard still
// holds the text.
QString RefusalMessage(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard);

// From now on, text enters `edit` so:
// - A paste (Ctrl+V, Shift+Insert, the context menu's 粘贴, and on X11 the
//   middle button and Ctrl+Shift+Insert, which paste the selection), a drop
//   and an input method's commit land as BlanksForTabsAndLineEnds gives
//   them. A paste or drop is one undo step: Ctrl+Z takes back the whole of
//   it and nothing typed before it. Each raises textEdited and textChanged
//   once, as typing does.
// - A paste or drop that would leave more than kFieldMostCharacters
//   characters in the edit is refused whole: the text, the caret and the
//   undo history stay as they were, nothing is raised, and a note beside
//   the edit says why (RefusalMessage) until the user next types into it,
//   clicks, or moves the focus. The clipboard keeps its text; a dragged
//   text stays where it came from.
// - A keystroke or input method commit that would go past the bound types
//   nothing and beeps.
// - No other user edit leaves it longer either (it is undone at once); Set
//   text alone writes what it is given, and no figure comes near the bound.
// `keysFrom` is the combo box whose edit part `edit` is: the box takes the
// keyboard focus and hands its keys, input method and context menu events
// to the edit part's event() directly, past the edit part's event filters.
// Null for a text field.
void GuardTextEntry(QLineEdit& edit, QWidget* keysFrom);

}  // namespace veltrane::toolkit
