// SPDX-License-Identifier: MIT
// Veltrane: how fields show and take text; compact combo box metrics.
#include "ui/toolkit/fields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <vector>

#include "ui/toolkit/entry.h"

namespace veltrane::toolkit {

namespace {

// ---- Where a field draws its text -----------------------------------------
//
// The geometry below is QLineEdit's own (its paintEvent): a field that draws
// a shortened text puts every glyph where QLineEdit would put the same text,
// so that the two cannot be told apart but by the text.

// QLineEdit's style option as its paintEvent fills it. initStyleOption is
// protected; a using-declaration in a derived class names it for us.
struct LineEditStyleOption : QLineEdit {
  using QLineEdit::initStyleOption;
};

QStyleOptionFrame StyleOption(const QLineEdit& field) {
  QStyleOptionFrame option;
  (field.*&LineEditStyleOption::initStyleOption)(&option);
  return option;
}

// The pixels QLineEdit keeps free on either side of its text.
constexpr int kSideMarginPixels = 2;

// The rectangle that clips a field's text: the style's contents rectangle
// less the text margins (fields carry no actions, which would take more).
QRect TextClip(const QLineEdit& field, const QStyleOptionFrame& option) {
  return field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field)
      .marginsRemoved(field.textMargins());
}

// The room in pixels that a field has for its text.
int TextRoomPixels(const QLineEdit& field) {
  return TextClip(field, StyleOption(field)).width() - 2 * kSideMarginPixels;
}

// One line of text laid out as QLineEdit lays out its text.
struct LaidOutLine {
  LaidOutLine(const QString& text, const QFont& font) : layout(text, font) {
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
  }
  QTextLayout layout;
  QTextLine line;
};

// The width QLineEdit gives a line of text, in pixels.
qreal TextWidth(const QString& text, const QFont& font) {
  return LaidOutLine(text, font).line.naturalTextWidth();
}

// QLineEdit scrolls a text once the text with one pixel for the caret no
// longer fits its room.
bool FitsIn(qreal width, int room) {
  return qRound(width) + 1 <= room;
}

bool FitsIn(const QString& text, const QFont& font, int room) {
  return FitsIn(TextWidth(text, font), room);
}

// Whether the field shows its whole text. A text of more characters than
// its room has pixels never fits and is not measured: a figure's characters
// are each a pixel wide or more, measuring a long text takes time, and past
// 2^25 pixels Qt's text widths overflow into negative numbers.
bool TextFits(const QLineEdit& field) {
  const QString text = field.displayText();
  const int room = TextRoomPixels(field);
  return text.size() <= std::max(room, 0) && FitsIn(text, field.font(), room);
}

// The exponent that ends a figure, "E+297" in "1.31851850665185E+297": where
// it starts, or the text's size when the text has none. An exponent follows
// a digit or a decimal point.
qsizetype ExponentStart(const QString& text) {
  qsizetype start = text.size();
  while (start > 0 && text[start - 1].isDigit()) {
    --start;
  }
  if (start == text.size()) {
    return text.size();
  }
  if (start > 0 && (text[start - 1] == u'+' || text[start - 1] == u'-')) {
    --start;
  }
  if (start < 2 || (text[start - 1] != u'E' && text[start - 1] != u'e') ||
      !(text[start - 2].isDigit() || text[start - 2] == u'.')) {
    return text.size();
  }
  return start - 1;
}

// ---- The cut mark ----------------------------------------------------------
//
// Where a text is cut, a field draws three dots in the place of one digit:
// the song faces' own "…" is as wide as two digits, and every digit of a
// price counts. The dots are squares a fifth of a digit's advance wide (at
// least a device pixel), a dot apart, the group centred in the digit's
// place; their middle is at the height of a digit's middle, as the CJK "…"
// has it, so that no dot can be read as a decimal point on the baseline.
// They are snapped to device pixels so that they stay crisp at any scale,
// and drawn in the field's text colour.

// The width of the mark: a digit's advance in the field's font.
qreal CutMarkWidth(const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(u'0');
}

// Draws the mark with its left edge at x, on the line whose baseline is at
// `baseline`, in the painter's pixels. The painter's own scale (2 on a
// screen at 200 %, or a widget rendered into an image of a higher pixel
// ratio) says how many device pixels one of them takes.
void DrawCutMark(QPainter& painter, const QFont& font, qreal x, qreal baseline, const QColor& color) {
  const qreal devicePixelRatio = std::max(painter.deviceTransform().m11(), 0.01);
  const QFontMetricsF metrics(font);
  const qreal widthDevice = CutMarkWidth(font) * devicePixelRatio;
  const int dotDevice = std::max(1, static_cast<int>(widthDevice / 5));
  const int leftDevice = qRound(x * devicePixelRatio + (widthDevice - 5 * dotDevice) / 2);
  const QRectF digit = metrics.tightBoundingRect(QStringLiteral("0"));
  const qreal middleDevice = (baseline + digit.center().y()) * devicePixelRatio;
  const int topDevice = qRound(middleDevice - dotDevice / 2.0);
  const qreal dot = dotDevice / devicePixelRatio;
  for (int i = 0; i < 3; ++i) {
    painter.fillRect(QRectF((leftDevice + 2 * i * dotDevice) / devicePixelRatio,
                            topDevice / devicePixelRatio, dot, dot),
                     color);
  }
}

// A text as a field without the focus draws it when it is wider than its
// room: `head`, the cut mark, `tail`; nothing at all when the room cannot
// hold even the mark.
struct ShortenedFigure {
  QString head;
  QString tail;
  bool marked = false;
};

// The width of a shortened figure: the mark in its digit's place.
qreal ShortenedWidth(const QString& head, const QString& tail, const QFont& font) {
  return TextWidth(head, font) + CutMarkWidth(font) + (tail.isEmpty() ? 0 : TextWidth(tail, font));
}

// What a field without the focus shows of a text wider than its room: as
// much of the start as fits, broken between characters as a reader sees
// them, then the cut mark, then the exponent when the text ends in one. A
// figure read off the field never seems smaller than it is, and no glyph is
// cut at the right edge. Unmarked and empty only when not even the mark
// fits. With the mark written "⋯", and digits, signs, "." and "E" 7 px wide
// as in the fields' 10.5 pt song face at 96 dpi (the mark 7 px too), the
// price field's 59 px of room and in 85 px:
//   " 21175.04231"           in 59 px -> " 21175.⋯"
//   "1.31851850665185E+297"  in 59 px -> "1.⋯E+297"
//   "1.31851850665185E+297"  in 85 px -> "1.3185⋯E+297"
//   "-19135000.318"          in 59 px -> "-191350⋯"
ShortenedFigure ShortenedText(const QString& text, const QFont& font, int room) {
  qsizetype headEnd = ExponentStart(text);
  QString tail = text.mid(headEnd);
  if (!FitsIn(ShortenedWidth({}, tail, font), room)) {
    headEnd = text.size();  // no room for the exponent: the text is cut at the right
    tail.clear();
  }
  if (!FitsIn(ShortenedWidth({}, tail, font), room)) {
    return {};
  }
  // Where the start may be cut: between graphemes, within as many
  // characters as the room has pixels.
  const QString head = text.left(std::min<qsizetype>(headEnd, std::max(room, 0) + 1));
  std::vector<qsizetype> cuts;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
  for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
    cuts.push_back(at);
  }
  // The longest start that fits: widths grow with the start.
  std::size_t fitting = 0;  // how many of the cuts fit; the empty start always does
  std::size_t tooLong = cuts.size() + 1;
  while (tooLong - fitting > 1) {
    const std::size_t middle = (fitting + tooLong) / 2;
    if (FitsIn(ShortenedWidth(head.left(cuts[middle - 1]), tail, font), room)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  return {fitting > 0 ? head.left(cuts[fitting - 1]) : QString(), tail, true};
}

// Paints the field as QLineEdit paints it, with `shown` in place of its text
// and neither caret nor selection: the field has no focus. Head and tail
// stand where QLineEdit would put them with a digit in the mark's place.
void PaintShortened(QLineEdit& field, const ShortenedFigure& shown) {
  QPainter painter(&field);
  const QStyleOptionFrame option = StyleOption(field);
  field.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
  if (!shown.marked) {
    return;
  }
  const QRect clip = TextClip(field, option);
  painter.setClipRect(clip);
  const QFont font = field.font();
  const LaidOutLine head(shown.head, font);
  const LaidOutLine tail(shown.tail, font);
  // Centred as the fields' text is (Qt::AlignVCenter), the baseline where
  // QLineEdit keeps it.
  const QString drawn = shown.head + shown.tail;
  const qreal ascent = LaidOutLine(drawn, font).line.ascent();
  const QFontMetrics metrics = field.fontMetrics();
  const int height = std::max(metrics.boundingRect(drawn).height(), metrics.height());
  const int top = clip.y() + (clip.height() - height + 1) / 2;
  const QPointF topLeft(clip.x() + kSideMarginPixels, top - (qRound(ascent) - metrics.ascent()));
  const QColor color = field.palette().text().color();
  painter.setPen(color);
  head.layout.draw(&painter, topLeft, {}, clip);
  const qreal markX = topLeft.x() + head.line.naturalTextWidth();
  DrawCutMark(painter, font, markX, topLeft.y() + ascent, color);
  tail.layout.draw(&painter, QPointF(markX + CutMarkWidth(font), topLeft.y()), {}, clip);
}

// QLineEdit works out how far its text is scrolled only when it paints, to
// keep the caret in view. Painting it now, off the screen, makes the scroll
// follow a caret just moved, so that a mouse press in the same round of
// events finds its character in the view that the user sees.
void SettleScroll(QLineEdit& field) {
  if (!field.isVisible()) {
    return;
  }
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  field.render(&scratch, QPoint(), QRegion(0, 0, 1, 1));
}

// The caret at the start of the selection, which stays selected; at the
// start of the text when nothing is selected.
void CaretToStartOfSelection(QLineEdit& field) {
  if (field.hasSelectedText()) {
    const int start = field.selectionStart();
    const int length = static_cast<int>(field.selectedText().size());
    field.setSelection(start + length, -length);
  } else {
    field.setCursorPosition(0);
  }
}

// ---- The whole text in a tooltip --------------------------------------------

// A tooltip keeps to the screen: the text in lines of 80 characters, and no
// more than 800 of them, a character being what a reader sees as one (a
// CJK Extension B character is two UTF-16 units, an accented letter may be
// two code points).
QString WholeTextLines(const QString& text) {
  constexpr int kCharactersPerLine = 80;
  constexpr int kMostCharacters = 800;
  // The boundaries of the first 800 characters and whether more follow,
  // found in as short a start of the text as holds them.
  QString start;
  std::vector<qsizetype> ends;
  bool more = false;
  for (qsizetype span = 4 * (kMostCharacters + 1);; span *= 2) {
    start = text.left(span);
    ends.clear();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, start);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && ends.size() <= kMostCharacters;
         at = graphemes.toNextBoundary()) {
      ends.push_back(at);
    }
    // The last boundary of a cut start may fall inside a character: it only
    // counts once a boundary follows it, or at the end of the text.
    if (ends.size() > kMostCharacters || start.size() == text.size()) {
      more = ends.size() > kMostCharacters;
      break;
    }
  }
  ends.resize(std::min<std::size_t>(ends.size(), kMostCharacters));
  QStringList lines;
  qsizetype lineStart = 0;
  for (std::size_t i = kCharactersPerLine - 1; lineStart < (ends.empty() ? 0 : ends.back());
       i += kCharactersPerLine) {
    const qsizetype lineEnd = ends[std::min(i, ends.size() - 1)];
    lines += start.mid(lineStart, lineEnd - lineStart).toHtmlEscaped();
    lineStart = lineEnd;
  }
  if (more) {
    lines.back() += QStringLiteral("…");
  }
  return lines.join(QStringLiteral("<br>"));
}

// ---- A field's behaviour --------------------------------------------------

// What a text field shows: the start of its text whenever the user is not
// working in it, a mark where a long text is cut, the whole text and the
// window's warning on hover; and the warning mark.
class FieldBehaviour : public QObject {
 public:
  explicit FieldBehaviour(QLineEdit& field) : QObject(&field), field_(field) {
    field.installEventFilter(this);
  }

  static FieldBehaviour* Of(QLineEdit& field) {
    for (QObject* child : field.children()) {
      if (auto* behaviour = dynamic_cast<FieldBehaviour*>(child)) {
        return behaviour;
      }
    }
    return nullptr;
  }

  void SetWarning(const QString& message) {
    if (message == warning_) {
      return;
    }
    if (warning_.isEmpty()) {
      hadOwnPalette_ = field_.testAttribute(Qt::WA_SetPalette);
      ownPalette_ = field_.palette();
      QPalette marked = ownPalette_;
      marked.setColor(QPalette::Text, FromBgr(kWarningTextColor));
      field_.setPalette(marked);
    } else if (message.isEmpty()) {
      // A default palette takes the parent's again.
      field_.setPalette(hadOwnPalette_ ? ownPalette_ : QPalette());
    }
    warning_ = message;
    field_.setAccessibleDescription(message);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A field being destroyed gives up the focus from ~QWidget, when it is
    // no longer a QLineEdit: nothing to show then.
    if (qobject_cast<QLineEdit*>(watched) == nullptr) {
      return false;
    }
    switch (event->type()) {
      case QEvent::FocusIn:
        FocusIn(static_cast<QFocusEvent*>(event)->reason());
        return false;
      case QEvent::FocusOut: {
        // Before QLineEdit's own handling, which moves nothing: the caret
        // (and so the view) goes to the start, the selection with it; not
        // when the window loses the focus, nor for a context menu, so that
        // the user comes back to the text as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
          field_.setCursorPosition(0);
        }
        clickTookFocus_ = false;
        return false;
      }
      case QEvent::MouseButtonPress:
        return MousePress(*static_cast<QMouseEvent*>(event));
      case QEvent::Paint:
        return Paint();
      case QEvent::Show:
        // Qt shows tooltips only in the active window unless the window
        // says otherwise; the whole text and the warning are as useful
        // while the user works in another window, a spreadsheet or the
        // flat wire window, say.
        field_.window()->setAttribute(Qt::WA_AlwaysShowToolTips);
        return false;
      case QEvent::ToolTip: {
        const QString tip = ToolTip();
        if (tip.isEmpty()) {
          QToolTip::hideText();
        } else {
          QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, &field_);
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // Before QLineEdit's own handling. QLineEdit selects the whole text for a
  // Tab and leaves the caret, and so the view, at its end; selected from the
  // end back to the start, the same text has the caret at the start, and
  // QLineEdit keeps a selection that is already there. A window that comes
  // back to the front shows its field from the start too. A click puts the
  // caret where it lands in the text seen from its start.
  void FocusIn(Qt::FocusReason reason) {
    switch (reason) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        if (field_.hasSelectedText()) {
          CaretToStartOfSelection(field_);
        } else {
          const int length = static_cast<int>(field_.text().size());
          field_.setSelection(length, -length);
        }
        SettleScroll(field_);
        break;
      case Qt::ActiveWindowFocusReason:
        CaretToStartOfSelection(field_);
        SettleScroll(field_);
        break;
      case Qt::MouseFocusReason:
        field_.setCursorPosition(0);
        SettleScroll(field_);
        clickTookFocus_ = true;
        break;
      default:
        break;
    }
  }

  // The press that gave the field the focus puts the caret where it lands;
  // a caret past the room's right edge, on a character the room cuts
  // through, would scroll the text, so it stays before that character.
  bool MousePress(QMouseEvent& press) {
    if (!clickTookFocus_) {
      return false;
    }
    clickTookFocus_ = false;
    field_.event(&press);  // QLineEdit places the caret
    const QString text = field_.displayText();
    const int room = TextRoomPixels(field_);
    while (field_.cursorPosition() > 0 && !field_.hasSelectedText() &&
           qRound(LaidOutLine(text.left(field_.cursorPosition()), field_.font()).line.naturalTextWidth()) >=
               room) {
      field_.cursorBackward(false);
    }
    return true;
  }

  // A field without the focus whose text does not fit draws it shortened.
  bool Paint() {
    if (field_.hasFocus()) {
      return false;
    }
    const QString text = field_.displayText();
    const int room = TextRoomPixels(field_);
    if (text != paintedText_ || room != paintedRoom_ || field_.font() != paintedFont_) {
      paintedText_ = text;
      paintedRoom_ = room;
      paintedFont_ = field_.font();
      fits_ = TextFits(field_);
      shortened_ = fits_ ? ShortenedFigure() : ShortenedText(text, field_.font(), room);
    }
    if (fits_) {
      return false;
    }
    PaintShortened(field_, shortened_);
    return true;
  }

  // Rich text, so that a field's text is never taken for markup, and
  // pre-formatted, so that its blanks show and it is not wrapped.
  QString ToolTip() const {
    QStringList parts;
    if (!TextFits(field_)) {
      parts += WholeTextLines(field_.displayText());
    }
    if (!warning_.isEmpty()) {
      parts += warning_.toHtmlEscaped();
    }
    if (parts.isEmpty()) {
      return {};
    }
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(parts.join(QStringLiteral("<br>")));
  }

  QLineEdit& field_;
  QString warning_;
  bool hadOwnPalette_ = false;
  QPalette ownPalette_;
  bool clickTookFocus_ = false;
  // What the last paint without the focus found, so that a repaint of an
  // unchanged field measures nothing.
  QString paintedText_;
  int paintedRoom_ = -1;
  QFont paintedFont_;
  bool fits_ = true;
  ShortenedFigure shortened_;
};

// Keeps Alt+letter out of a text field. No caption carries an access key,
// so a user who reaches for a menu with Alt+F would otherwise type an "f"
// into a figure. Ctrl+Alt stays: on Windows that is AltGr, which types
// characters such as "@" on many keyboards. Keys without text (Alt+arrows)
// go on as usual.
class NoAltTyping : public QObject {
 public:
  explicit NoAltTyping(QWidget* field) : QObject(field) { field->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
           !key->text().isEmpty() && key->text().front().isPrint();
  }
};

// A combo box with no pick yet opens its list with no entry highlighted, so
// that Enter or Escape picks nothing. QAbstractItemView makes its first
// entry current when it takes the focus without a current entry, unless one
// was set, even an empty one; the list gets an empty one each time it shows
// (before QComboBox gives it the focus), which also forgets an entry the
// mouse went over the last time. Enter on it closes the list. After a pick
// QComboBox makes that entry current before the list shows.
class NoEntryUntilPicked : public QObject {
 public:
  explicit NoEntryUntilPicked(QComboBox& comboBox) : QObject(&comboBox), comboBox_(comboBox) {
    comboBox.view()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A box being destroyed is no longer a QComboBox when its list goes.
    auto* list = qobject_cast<QAbstractItemView*>(watched);
    if (list == nullptr || qobject_cast<QComboBox*>(parent()) == nullptr || comboBox_.currentIndex() >= 0) {
      return false;
    }
    switch (event->type()) {
      case QEvent::Show:
        list->setCurrentIndex(QModelIndex());
        return false;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !list->currentIndex().isValid()) {
          comboBox_.hidePopup();
          return true;
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  QComboBox& comboBox_;
};

}  // namespace

void ApplyFieldBehaviour(QWidget& widget) {
  if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
    GuardTextEntry(*field, nullptr);
    new FieldBehaviour(*field);
    new NoAltTyping(field);
  } else if (auto* comboBox = qobject_cast<QComboBox*>(&widget)) {
    GuardTextEntry(*comboBox->lineEdit(), comboBox);
    // The box holds the focus and hands its keys to the edit part.
    new NoAltTyping(comboBox);
    new NoAltTyping(comboBox->lineEdit());
    new NoEntryUntilPicked(*comboBox);
  }
}

void ShowStartUnlessTyping(QLineEdit& field) {
  if (!field.hasFocus()) {
    field.setCursorPosition(0);
  }
}

void SetFieldWarning(QLineEdit* field, std::string_view message) {
  if (field == nullptr) {
    return;
  }
  if (FieldBehaviour* behaviour = FieldBehaviour::Of(*field)) {
    behaviour->SetWarning(FromUtf8(message));
  }
}

// ---- Compact combo boxes -------------------------------------------------

namespace {

class CompactComboProxy : public QProxyStyle {
 public:
  // No base style given: QProxyStyle makes its own instance of the
  // application's style, so the application's style object is left alone.
  CompactComboProxy() = default;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override {
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox || option == nullptr) {
      return base;
    }
    // Worked out left to right, then mirrored for a right-to-left box.
    const QRect box = option->rect;
    const int frame = std::max(1, pixelMetric(PM_ComboBoxFrameWidth, option, widget));
    const QRect baseArrow = logical(option, QProxyStyle::subControlRect(
                                                control, option, SC_ComboBoxArrow, widget));
    QRect arrow(box.right() - frame - kCompactComboArrowPixels + 1, baseArrow.top(),
                kCompactComboArrowPixels, baseArrow.height());
    switch (subControl) {
      case SC_ComboBoxArrow:
        return QStyle::visualRect(option->direction, box, arrow);
      case SC_ComboBoxEditField: {
        // From just inside the frame to the button; the style draws the
        // line between edit part and button on the button's first column
        // less one, so the edit part ends before it.
        const QRect baseEdit = logical(option, base);
        const QRect edit(QPoint(box.left() + frame, baseEdit.top()),
                         QPoint(arrow.left() - 2, baseEdit.bottom()));
        return QStyle::visualRect(option->direction, box, edit);
      }
      default:
        return base;
    }
  }

 private:
  static QRect logical(const QStyleOptionComplex* option, const QRect& rect) {
    return QStyle::visualRect(option->direction, option->rect, rect);
  }
};

}  // namespace

QStyle* CompactComboStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new CompactComboProxy;
    style->setParent(qApp);
  }
  return style.data();
}

}  // namespace veltrane::toolkit
