// SPDX-License-Identifier: MIT
// Veltrane: the text field, which is also the edit part of every combo box:
// how it shows and takes text, and the warning mark a window puts on a field
// it cannot read. CreateControls makes every field and box with one; windows
// see a QLineEdit and call only SetFieldWarning.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <memory>
#include <string_view>

#include "ui/toolkit/field_text.h"
#include "ui/toolkit/units.h"

class QTextLayout;

namespace veltrane::toolkit {

// A single-line text field, left aligned, with no read-only state.
//
// Every field, a text field or the edit part of a combo box, takes text so:
// - It holds up to kFieldMostCharacters characters (field_text.h).
// - A paste (Ctrl+V, Shift+Insert, the context menu's 粘贴, and on X11 the
//   middle button and Ctrl+Shift+Insert, which paste the selection), a drop
//   and an input method's commit land as BlanksForTabsAndLineEnds gives
//   them. A paste or drop is one undo step: Ctrl+Z takes back the whole of
//   it and nothing typed before it. Each raises textEdited and textChanged
//   once, as typing does.
// - A paste or drop that would leave more than kFieldMostCharacters
//   characters is refused whole: the text, the caret and the undo history
//   stay as they were, nothing is raised, and a note beside the field says
//   why (RefusalMessage) until the user next types into it, clicks anywhere
//   in the program, or moves the focus. The clipboard keeps its text; a
//   dragged text stays where it came from: a drag whose text would go past
//   the bound is refused as soon as it comes over the field (no drop caret,
//   the note at once), and a refused drop is answered IgnoreAction, so that
//   a source that honours Move keeps what it dragged. A drag that passes
//   over the field and leaves gives it back its caret and selection.
// - A keystroke or input method commit that would go past the bound types
//   nothing, and the same note says why (FullFieldMessage): a beep alone
//   goes unheard with the sound off.
// - No other user edit leaves it longer either (it is undone at once); Set
//   text alone writes what it is given, and no figure comes near the bound.
// - Alt with a letter, digit or sign types nothing (IsAltWithCharacter);
//   Ctrl+Alt, AltGr on Windows, still types.
//
// A text field besides:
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
//   included) and its text is wider than its room, draws it shortened, so
//   that what is read is never another number: a figure as FitFigure fits
//   it, its decimals rounded or in the exponent form, never a cut integer
//   (" 21175.04231" -> "21175.04" in the price's 59 px,
//   "1.31851850665185E+297" -> "1.3E+297", "2000001" -> "2E+06" in seven
//   digits' room); a text that is no figure cut (ShortenedText), as much of
//   its start as fits, a small solid triangle pointing on in the room of
//   one digit, and the exponent when the text ends in one. No glyph is cut
//   at the right edge;
// - a drag with text that comes over a field showing a shortened text
//   makes it show its whole text from the start until the drag leaves or
//   drops, so that the drop caret and the drop go where the user sees them
//   in that text;
// - with the focus shows its real text for editing, as QLineEdit does, and
//   the same triangle, pointing out, at an edge past which the text goes
//   on, on ground cleared from the last glyph that shows whole;
// - keeps its text whole whatever it draws: Get text, copying, the tooltip
//   and the printed sheet give it all;
// - shows its whole text in a tooltip (FieldToolTip) when the mouse rests on
//   it and the text is wider than the room inside the field, in a background
//   window too; no tooltip when it fits.
//
// The edit part of a combo box shows its text as QLineEdit does: the box
// keeps the focus and hands the part its keys, input method, focus and
// context menu events, which reach the handlers below all the same.
class Field : public QLineEdit {
  Q_OBJECT

 public:
  // A text field of a window's table, or the edit part of a combo box
  // (handed to QComboBox::setLineEdit), which takes text as a field does
  // and shows it as QLineEdit does.
  enum class Role { TextField, ComboBoxEditPart };

  Field(Role role, QWidget* parent);
  ~Field() override;

  // The window's warning (SetFieldWarning); empty for none.
  void SetWarning(const QString& message);

 protected:
  bool event(QEvent* event) override;  // the tooltip, which has no handler of its own
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  enum class PasteSource { Clipboard, Selection };
  class RefusalNote;

  bool IsTextField() const { return role_ == Role::TextField; }
  int TextRoomPixels() const;
  bool TextFits() const;
  void Shorten(const QString& text, int room);
  void MarkWhereTextGoesOn();
  void Paste(PasteSource source);
  bool DragGoesPastTheBound(const QDropEvent& event) const;
  void RefuseDrag(QDropEvent& event);
  void EndDragOver(bool restoreCaret);
  void Refuse(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard);
  void ShowNote(const QString& message);

  const Role role_;
  QString warning_;
  bool hadOwnPalette_ = false;
  QPalette ownPalette_;
  // The focus came with a mouse press, which is still to come.
  bool clickTookFocus_ = false;
  // A press came while the field's window was in the background; its
  // activation keeps the caret the press put.
  bool pressedInBackground_ = false;
  // A drag that the field took is over it: the caret and selection it found
  // (the caret's end last), given back when the drag leaves, and whether the
  // field shows its whole text for it, having no focus.
  bool dragOver_ = false;
  int caretBeforeDrag_ = 0;
  int anchorBeforeDrag_ = 0;
  bool showsTextForDrag_ = false;
  // The characters the drag over the field would leave there, read once as
  // it enters: the text of a drag from another program comes from that
  // program each time it is read. Whether the field refused it.
  qsizetype dragLanding_ = 0;
  bool dragRefused_ = false;
  // What the last paint without the focus found, so that a repaint of an
  // unchanged field measures nothing.
  QString paintedText_;
  int paintedRoom_ = -1;
  QFont paintedFont_;
  bool fits_ = true;
  QString fittedFigure_;       // a figure as it fits its room; empty for a text that is no figure
  ShortenedFigure shortened_;  // a text that is no figure, cut
  // The text with the focus laid out once, not at every blink of the caret.
  QString focusText_;
  QFont focusFont_;
  std::unique_ptr<QTextLayout> focusLayout_;
  // The note on a refused paste or drop: a child of the window, so that it
  // can stand over the controls below the field; the field deletes it.
  QPointer<RefusalNote> note_;
};

// The text colour of a field marked by SetFieldWarning: dark red,
// RGB(192, 0, 0), which reads on white and on the light yellow of the
// result fields.
inline constexpr BgrColor kWarningTextColor = 0x000000C0;

// Marks a field whose text the window cannot use: its text is drawn in
// kWarningTextColor and its tooltip says `message` (below the whole text
// when that tooltip shows too); screen readers get the message as the
// field's description. An empty message takes the mark away and gives the
// field its own colours back. Shows nothing else: no message box, no beep.
// A line edit that is no Field (none of CreateControls') is left as it is.
//   SetFieldWarning(Text2, "无法识别为数字；结果仍按 100 计算")
//   SetFieldWarning(Text2, "")  -> the field as it was
void SetFieldWarning(QLineEdit* field, std::string_view message);

// After a program write: the field the user is not typing into shows the
// start of its text (setText leaves the caret, and so the view, at the end).
void ShowStartUnlessTyping(QLineEdit& field);

}  // namespace veltrane::toolkit
