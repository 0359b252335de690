// SPDX-License-Identifier: MIT
// Veltrane: what a text field does with its text that needs no widget: the
// most characters it holds and a text measured against that, tabs and line
// ends as blanks, the note on a refused paste or a full field, the keys
// that type, a text cut in a field without the focus, and its tooltip. The field
// class (field.h) draws and takes text with these; nothing here needs a
// window, a font or an application object.
#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

#include <functional>

namespace veltrane::toolkit {

// ---- The most a field holds ------------------------------------------------

// The most characters (Unicode code points) that a text field or the edit
// part of a combo box holds: far beyond any figure a person types or the
// program writes, and short enough that a keystroke and the repaint after it
// stay well within a 60 Hz frame (16.7 ms) on a machine several times slower
// than a current one. Their time grows with the length, nearly all of it Qt's
// own text layout (bench/field_length_bench.cpp measures it at the bound).
inline constexpr qsizetype kFieldMostCharacters = 20'000;

// The code points of a text: every UTF-16 unit but the second half of a
// surrogate pair.
//   "250" -> 3   "𠀀" (two UTF-16 units) -> 1   "" -> 0
qsizetype CodePoints(QStringView text);

// How many characters `text` leaves in a field once it lands there
// (BlanksForTabsAndLineEnds): its code points, CR LF counted once. Reads
// the text once and copies nothing, so that a pasted text of millions of
// characters is judged in a few milliseconds.
//   "250\r\n" -> 4   "𠀀" -> 1   "" -> 0
qsizetype LandingLength(QStringView text);

// Whether `added` characters put in place of `selected` (a part of `text`,
// empty for none) leave more than kFieldMostCharacters in the field.
//   text of 19,999 characters, nothing selected, 1 added -> false; 2 added -> true
//   text of 20,000, all of it selected, 20,000 added -> false
bool GoesPastTheBound(QStringView text, QStringView selected, qsizetype added);

// ---- How text lands ------------------------------------------------------

// A text as it lands in a field: each tab and each line end (LF, CR, CR LF
// as one, VT, FF, NEL, U+2028, U+2029) becomes one blank; nothing else
// changes.
//   "250\r\n" -> "250 "   "\t1\t" -> " 1 "   "2\t3" -> "2 3"   "2\r\r3" -> "2  3"
QString BlanksForTabsAndLineEnds(const QString& text);

// The note beside a field that refused a paste or drop: why, and how many
// characters the text had (grouped by thousands, as Chinese texts write
// them). `held` is what the field would keep beside the text (0 when the
// text alone is too long); `fromClipboard` adds that the clipboard still
// holds the text.
//   (25000, 0, false, true) -> "粘贴的文本有 25,000 个字符，超过了本栏最多 20,000
//                               个字符的限度，所以没有粘贴。剪贴板里的文本没有改变。"
QString RefusalMessage(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard);

// The note beside a field that is full when a key or an input method
// would type more into it.
//   -> "本栏最多 20,000 个字符，已经满了，所以没有输入。请先删去或选中一些字符再输入。"
QString FullFieldMessage();

// ---- Keys ------------------------------------------------------------------

// Whether a key press with this text and these modifiers types its text, as
// QLineEdit would: it carries printable text (a format character such as a
// zero-width joiner, a private-use character or a whole surrogate pair
// included) and is no Ctrl or Ctrl+Shift shortcut. Ctrl+Alt types: that is
// AltGr on Windows.
//   ("5", none) -> true   ("v", Ctrl) -> false   ("@", Ctrl+Alt) -> true   ("", none) -> false
bool KeyTypesText(const QString& keyText, Qt::KeyboardModifiers modifiers);

// Whether a key press is Alt with a letter, digit or sign, which types
// nothing in a field: no caption carries an access key, so a user who
// reaches for a menu with Alt+F would otherwise type an "f" into a figure.
// Ctrl+Alt (AltGr on Windows, which types "@" on many keyboards) and keys
// without text (Alt+arrows) are not.
//   ("f", Alt) -> true   ("@", Ctrl+Alt) -> false   ("", Alt) -> false
bool IsAltWithCharacter(const QString& keyText, Qt::KeyboardModifiers modifiers);

// ---- A figure shortened ------------------------------------------------------

// Where the exponent that ends a figure starts ("E+297" in
// "1.31851850665185E+297"), or the text's size when the text ends in none.
// An exponent follows a digit or a decimal point.
//   "1.5E+297" -> 3   "2.E-5" -> 2   "1E5" -> 1   "E5" -> 2   "1.5E+" -> 5   "250" -> 3
qsizetype ExponentStart(QStringView text);

// QLineEdit scrolls a text once the text's width with one pixel for the
// caret no longer fits its room; a text of `width` pixels fits `room` when
// it would not scroll.
//   (58.4, 59) -> true   (58.5, 59) -> false
bool FitsInRoom(qreal width, int room);

// A text as a field without the focus draws it when it is wider than its
// room: `head`, the cut mark, `tail`; nothing at all when the room cannot
// hold even the mark (marked false).
struct ShortenedFigure {
  QString head;
  QString tail;
  bool marked = false;
};

// The width in pixels of a text as the field lays it out.
using TextWidthFunction = std::function<qreal(const QString& text)>;

// What a field without the focus shows of a text that is no figure (a
// figure is shown as FitFigure fits it) and is wider than its `room`
// (pixels): as much of the start as fits, broken between characters as a
// reader sees them, then the cut mark (`markWidth` pixels wide), then the
// exponent when the text ends in one and there is room for it. No glyph is
// cut at the right edge. With every character and the mark 7 px wide, as digits,
// signs, "." and "E" are in the fields' 10.5 pt song face at 96 dpi, the
// price field's 59 px of room and in 85 px:
//   " 21175.04231"           in 59 px -> " 21175." mark
//   "1.31851850665185E+297"  in 59 px -> "1." mark "E+297"
//   "1.31851850665185E+297"  in 85 px -> "1.3185" mark "E+297"
//   "-19135000.318"          in 59 px -> "-191350" mark
//   "1.5E+297"               in  5 px -> nothing, unmarked
ShortenedFigure ShortenedText(const QString& text, int room, qreal markWidth, const TextWidthFunction& width);

// ---- The tooltip ------------------------------------------------------------

// A field's tooltip as rich text (so that a text is never taken for markup),
// pre-formatted (so that its blanks show and it is not wrapped): the whole
// text when it does not fit the field, then the window's warning; empty,
// for no tooltip, when there is neither. The text stands in lines of 80
// characters as a reader counts them (a CJK Extension B character is one),
// no more than 800 of them, with "…" after the last when more follow.
//   ("1.3E+297", fits, "")        -> ""
//   ("1<2", does not fit, "")     -> "<p style=\"white-space:pre\">1&lt;2</p>"
//   ("1.3", fits, "无法识别")     -> "<p style=\"white-space:pre\">无法识别</p>"
QString FieldToolTip(const QString& text, bool textFits, const QString& warning);

}  // namespace veltrane::toolkit
