// SPDX-License-Identifier: MIT
// Veltrane: the text field: how it shows and takes text.
#include "ui/toolkit/field.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>
#include <QValidator>
#include <QtMath>

#include <algorithm>
#include <memory>

#include "ui/toolkit/figure_fit.h"
#include "ui/toolkit/window.h"

namespace veltrane::toolkit {

namespace {

// ---- Where QLineEdit draws its text ----------------------------------------
//
// A field without the focus that draws a shortened text puts every glyph
// where QLineEdit would put the same text, so that the two cannot be told
// apart but by the text. QLineEdit keeps that geometry to itself (its
// private part lays out and places the text); the few lines below give the
// same from its public parts: the style's contents rectangle, its text
// margins, and a text layout set up as its own.

// The pixels QLineEdit keeps free on either side of its text (its private
// horizontal margin, which no public call gives).
constexpr int kSideMarginPixels = 2;

// The rectangle that clips a field's text: the style's contents rectangle
// less the text margins (fields carry no actions, which would take more).
QRect TextClip(const QLineEdit& field, const QStyleOptionFrame& option) {
  return field.style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
      .marginsRemoved(field.textMargins());
}

// Lays out `layout`'s text in one line as QLineEdit lays out its text.
QTextLine LayOutOneLine(QTextLayout& layout) {
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

// One line of text laid out as QLineEdit lays out its text.
struct LaidOutLine {
  LaidOutLine(const QString& text, const QFont& font) : layout(text, font), line(LayOutOneLine(layout)) {}
  QTextLayout layout;
  QTextLine line;
};

// The width QLineEdit gives a line of text, in pixels.
qreal TextWidth(const QString& text, const QFont& font) {
  return LaidOutLine(text, font).line.naturalTextWidth();
}

// Where QLineEdit puts the top left of a line of `text` that starts at the
// left of its room, not scrolled: centred as the fields' text is
// (Qt::AlignVCenter), the baseline where QLineEdit keeps it. `ascent` is
// the line's, from which the baseline follows.
QPointF TextTopLeft(const QLineEdit& field, const QRect& clip, const QString& text, qreal& ascent) {
  ascent = LaidOutLine(text, field.font()).line.ascent();
  const QFontMetrics metrics = field.fontMetrics();
  const int height = std::max(metrics.boundingRect(text).height(), metrics.height());
  const int top = clip.y() + (clip.height() - height + 1) / 2;
  return {static_cast<qreal>(clip.x() + kSideMarginPixels),
          static_cast<qreal>(top - (qRound(ascent) - metrics.ascent()))};
}

// ---- The marks where text goes on --------------------------------------------
//
// Where a field shows only part of its text, a small solid triangle points
// the way the rest lies: to the right where a text that is no figure is
// cut without the focus (in the place of one digit, before the exponent
// where one is kept), and at either edge of a field with the focus whose
// text is scrolled or goes on past its room. No glyph of a figure looks
// like it: it is taller than a minus sign, off the baseline where a decimal
// point sits, and stands on the field's ground. It is drawn in whole device
// pixels, so that it stays crisp at any scale, in the field's text colour.

// The room a mark takes without the focus: a digit's advance in the
// field's font.
qreal CutMarkWidth(const QFont& font) { return QFontMetricsF(font).horizontalAdvance(u'0'); }

// The triangle's width in device pixels: half a digit, at least 3, so that
// its slanted sides show at 100 % (4 px wide and 7 px high in the fields'
// 10.5 pt song face at 96 dpi).
int MarkWidthDevice(const QFont& font, qreal devicePixelRatio) {
  return std::max(3, qRound(CutMarkWidth(font) * devicePixelRatio / 2));
}

// The painter's device pixels per pixel: 2 on a screen at 200 %, or a
// widget rendered into an image of a higher pixel ratio.
qreal DevicePixelRatio(const QPainter& painter) { return std::max(painter.deviceTransform().m11(), 0.01); }

enum class Pointing { Left, Right };

// Draws the triangle in the horizontal span [left, left + its width), in
// the painter's pixels, its middle at the height of a digit's middle on the
// line whose baseline is at `baseline`.
void DrawMoreMark(QPainter& painter, const QFont& font, qreal left, qreal baseline, Pointing pointing,
                  const QColor& color) {
  const qreal ratio = DevicePixelRatio(painter);
  const int width = MarkWidthDevice(font, ratio);
  const QRectF digit = QFontMetricsF(font).tightBoundingRect(QStringLiteral("0"));
  const int middle = qFloor((baseline + digit.center().y()) * ratio);
  const int leftDevice = qRound(left * ratio);
  for (int column = 0; column < width; ++column) {
    // From the base, as tall as the triangle is wide twice less one, to
    // the point, one pixel high.
    const int half = pointing == Pointing::Right ? width - 1 - column : column;
    painter.fillRect(
        QRectF((leftDevice + column) / ratio, (middle - half) / ratio, 1 / ratio, (2 * half + 1) / ratio),
        color);
  }
}

// Where QLineEdit puts the rectangle it reports for its caret, left of the
// caret's own x (its private caret rectangle reaches a few pixels left of
// the caret, for the input method's sake). Measured once on a plain
// QLineEdit that is not scrolled, rather than written down, so that another
// Qt version gives its own.
int CaretRectangleOffset() {
  class Probe : public QLineEdit {
   public:
    using QLineEdit::cursorRect;
    using QLineEdit::initStyleOption;
  };
  static const int offset = [] {
    Probe probe;
    QStyleOptionFrame option;
    probe.initStyleOption(&option);
    return probe.cursorRect().x() - (TextClip(probe, option).x() + kSideMarginPixels);
  }();
  return offset;
}

// ---- The caret -------------------------------------------------------------

// QLineEdit works out how far its text is scrolled only when it paints, to
// keep the caret in view, and has no call to do it otherwise. Painting it
// now, off the screen, makes the scroll follow a caret just moved, so that
// a mouse press in the same round of events finds its character in the view
// that the user sees.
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

// ---- How text enters -------------------------------------------------------

// QLineEdit begins a new undo step where the caret moves, as its own paste
// does before and after the text it inserts. This program's paste goes
// through QLineEdit::insert, which does not, so that a paste would join the
// characters typed before it in one step: moving the caret off and back
// ends the step. With a selection there is nothing to do: removing it
// begins a step of its own. In an empty text the caret cannot move, and
// clearing the empty text (which changes and raises nothing) ends the step.
void EndUndoStep(QLineEdit& field) {
  if (field.hasSelectedText()) {
    return;
  }
  if (field.text().isEmpty()) {
    field.clear();
    return;
  }
  const int caret = field.cursorPosition();
  field.setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
  field.setCursorPosition(caret);
}

// The last word on a user edit: one that would leave more characters than
// the bound is undone at once. QLineEdit asks its validator after every
// edit, whatever its path, and takes back one that is Invalid; it has no
// other hook for that. The field's handlers refuse such an edit before it
// is made and say why; this only catches a path that they do not know. It
// never changes a text, which would clear the undo history.
class NoLongerThanTheBound : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*caret*/) const override {
    if (input.size() <= kFieldMostCharacters || CodePoints(input) <= kFieldMostCharacters) {
      return Acceptable;
    }
    return Invalid;
  }
};

}  // namespace

// The note beside a field that refused a paste or a drop: a framed label in
// the tooltip's colours, in the field's window just below the field (above
// it where the window has no room below), wrapped to the window's width. It
// stays until the user types into the field, clicks anywhere in the
// program, or the focus leaves the field, so that it can be read at
// leisure. The field deletes its note before it goes.
class Field::RefusalNote : public QLabel {
 public:
  explicit RefusalNote(const Field& field) : QLabel(field.window()), field_(field) {
    setObjectName(QStringLiteral("veltrane_refusal_note"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(2);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setFocusPolicy(Qt::NoFocus);
    hide();
    QObject::connect(&field, &QLineEdit::textChanged, this, &QWidget::hide);
  }

  void Show(const QString& message) {
    setText(message);
    Place();
    raise();
    show();
    // Clicks anywhere in the program, and keys and focus that go to a
    // combo box rather than to its edit part.
    qApp->installEventFilter(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: hide(); break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool modifierOnly = key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock;
        if (!modifierOnly && IsFieldOrItsBox(watched)) {
          hide();
        }
        break;
      }
      case QEvent::FocusOut:
        // Not for a context menu over the field, which takes the focus for
        // a moment.
        if (IsFieldOrItsBox(watched) && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
          hide();
        }
        break;
      default: break;
    }
    return false;
  }

  void hideEvent(QHideEvent* event) override {
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
  }

 private:
  // A combo box is the focus proxy of its edit part: it takes the keys and
  // the focus for it.
  bool IsFieldOrItsBox(const QObject* watched) const {
    return watched == &field_ || (field_.focusProxy() != nullptr && watched == field_.focusProxy());
  }

  void Place() {
    constexpr int kMarginPixels = 4;
    QWidget* window = parentWidget();
    const QRect field(field_.mapTo(window, QPoint(0, 0)), field_.size());
    const int widest = std::max(1, window->width() - 2 * kMarginPixels);
    const int width = std::min(sizeHint().width(), widest);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int left = std::clamp(field.left(), kMarginPixels,
                                std::max(kMarginPixels, window->width() - kMarginPixels - width));
    int top = field.bottom() + 3;  // two rows of pixels apart, above or below
    if (top + height > window->height() && field.top() - 2 - height >= 0) {
      top = field.top() - 2 - height;
    }
    setGeometry(left, top, width, height);
  }

  const Field& field_;
};

Field::Field(Role role, QWidget* parent) : QLineEdit(parent), role_(role) {
  // Twice the bound in UTF-16 units holds any text of the bound's code
  // points; beyond it QLineEdit would cut a text before the validator could
  // refuse it whole.
  setMaxLength(static_cast<int>(2 * kFieldMostCharacters));
  setValidator(new NoLongerThanTheBound(this));
}

Field::~Field() { delete note_; }

void Field::SetWarning(const QString& message) {
  if (message == warning_) {
    return;
  }
  if (warning_.isEmpty()) {
    hadOwnPalette_ = testAttribute(Qt::WA_SetPalette);
    ownPalette_ = palette();
    QPalette marked = ownPalette_;
    marked.setColor(QPalette::Text, FromBgr(kWarningTextColor));
    setPalette(marked);
  } else if (message.isEmpty()) {
    // A default palette takes the parent's again.
    setPalette(hadOwnPalette_ ? ownPalette_ : QPalette());
  }
  warning_ = message;
  setAccessibleDescription(message);
}

// ---- Showing the text ------------------------------------------------------

int Field::TextRoomPixels() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return TextClip(*this, option).width() - 2 * kSideMarginPixels;
}

// Whether the field shows its whole text. A text of more characters than
// its room has pixels never fits and is not measured: a figure's characters
// are each a pixel wide or more, measuring a long text takes time, and past
// 2^25 pixels Qt's text widths overflow into negative numbers.
bool Field::TextFits() const {
  const QString text = displayText();
  const int room = TextRoomPixels();
  return text.size() <= std::max(room, 0) && FitsInRoom(TextWidth(text, font()), room);
}

bool Field::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && IsTextField()) {
    const QString tip = FieldToolTip(displayText(), TextFits(), warning_);
    if (tip.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
    }
    return true;
  }
  return QLineEdit::event(event);
}

// What a field without the focus draws of a text wider than its room: a
// figure as it fits (FitFigure), and any other text cut, with the mark.
// Candidates longer in characters than the room in pixels are not measured
// (TextFits says why).
void Field::Shorten(const QString& text, int room) {
  const QFont font = this->font();
  const auto fits = [&font, room](const QString& candidate) {
    return candidate.size() <= std::max(room, 0) && FitsInRoom(TextWidth(candidate, font), room);
  };
  const std::optional<std::string> figure =
      FitFigure(text.toStdString(), [&fits](std::string_view candidate) {
        return fits(QString::fromUtf8(candidate.data(), static_cast<qsizetype>(candidate.size())));
      });
  fittedFigure_ = figure ? QString::fromStdString(*figure) : QString();
  shortened_ = figure ? ShortenedFigure()
                      : ShortenedText(text, room, CutMarkWidth(font),
                                      [&font](const QString& part) { return TextWidth(part, font); });
}

// A field without the focus whose text does not fit draws it shortened.
// QLineEdit can draw only its own text, and a shortened text set into it
// would be its text (Get text, undo, textEdited); so the field draws what
// QLineEdit draws without the focus, the style's panel and the text, with
// the shortened text in the place of the whole one and neither caret nor
// selection. Every glyph stands where QLineEdit would put the same text;
// a cut text's tail stands where it would with a digit in the mark's place.
// A field with the focus is QLineEdit's, with the marks where its text goes
// on past its edges.
void Field::paintEvent(QPaintEvent* event) {
  if (!IsTextField() || ((showsTextForDrag_ || pressedInBackground_) && !hasFocus())) {
    QLineEdit::paintEvent(event);
    return;
  }
  if (hasFocus()) {
    QLineEdit::paintEvent(event);
    MarkWhereTextGoesOn();
    return;
  }
  const QString text = displayText();
  const QFont font = this->font();
  const int room = TextRoomPixels();
  if (text != paintedText_ || room != paintedRoom_ || font != paintedFont_) {
    paintedText_ = text;
    paintedRoom_ = room;
    paintedFont_ = font;
    fits_ = TextFits();
    if (fits_) {
      fittedFigure_.clear();
      shortened_ = ShortenedFigure();
    } else {
      Shorten(text, room);
    }
  }
  if (fits_) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  const bool figure = !fittedFigure_.isEmpty();
  if (!figure && !shortened_.marked) {
    return;
  }
  const QRect clip = TextClip(*this, option);
  painter.setClipRect(clip);
  const QString head = figure ? fittedFigure_ : shortened_.head;
  const QString tail = figure ? QString() : shortened_.tail;
  qreal ascent = 0;
  const QPointF topLeft = TextTopLeft(*this, clip, head + tail, ascent);
  const QColor color = palette().text().color();
  painter.setPen(color);
  const LaidOutLine headLine(head, font);
  headLine.layout.draw(&painter, topLeft, {}, clip);
  if (figure) {
    return;
  }
  const qreal markX = topLeft.x() + headLine.line.naturalTextWidth();
  const qreal markWidth = CutMarkWidth(font);
  const qreal ratio = DevicePixelRatio(painter);
  const qreal triangle = MarkWidthDevice(font, ratio) / ratio;
  DrawMoreMark(painter, font, markX + (markWidth - triangle) / 2, topLeft.y() + ascent, Pointing::Right,
               color);
  const LaidOutLine tailLine(tail, font);
  tailLine.layout.draw(&painter, QPointF(markX + markWidth, topLeft.y()), {}, clip);
}

// With the focus QLineEdit shows the part of the text round the caret;
// where the text goes on past the left or right edge of the room, a mark at
// that edge says so, so that the part in view is never taken for the whole
// text. The mark stands on the field's ground, cleared from the last glyph
// that shows whole to the edge (a glyph cut by the edge would read as
// another); a caret there is drawn again over it.
void Field::MarkWhereTextGoesOn() {
  const QString text = displayText();
  if (focusLayout_ == nullptr || text != focusText_ || font() != focusFont_) {
    focusText_ = text;
    focusFont_ = font();
    focusLayout_ = std::make_unique<QTextLayout>(text, focusFont_);
    LayOutOneLine(*focusLayout_);
  }
  const QTextLayout& layout = *focusLayout_;
  const QTextLine line = layout.lineAt(0);
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect clip = TextClip(*this, option);
  // How far QLineEdit scrolled its text, in pixels, from where it reports
  // its caret: it keeps the scroll to itself.
  const int caretX = qRound(line.cursorToX(cursorPosition()));
  const int scroll = clip.x() + kSideMarginPixels + caretX + CaretRectangleOffset() - cursorRect().x();
  const qreal textLeft = clip.x() + kSideMarginPixels - scroll;  // the text's start, in the field
  const qreal roomRight = clip.x() + clip.width() - kSideMarginPixels;
  const bool goesOnLeft = scroll >= 1;
  const bool goesOnRight = textLeft + line.naturalTextWidth() >= roomRight + 1;
  if (!goesOnLeft && !goesOnRight) {
    return;
  }
  QPainter painter(this);
  painter.setClipRect(clip);
  const qreal ratio = DevicePixelRatio(painter);
  const qreal markWidth = MarkWidthDevice(font(), ratio) / ratio;
  const qreal gap = 1;
  qreal ascent = 0;
  const QPointF topLeft = TextTopLeft(*this, clip, text, ascent);
  const QColor ground = palette().base().color();
  const QColor color = palette().text().color();
  const qreal caret = textLeft + caretX;
  const auto clear = [&](qreal from, qreal to) {
    painter.fillRect(QRectF(from, clip.y(), to - from, clip.height()), ground);
    if (caret >= from && caret < to) {
      painter.fillRect(QRectF(caret, topLeft.y(), 1, line.height()), color);
    }
  };
  if (goesOnRight) {
    // The last place between characters whose glyphs all end clear of the mark.
    const qreal limit = clip.x() + clip.width() - markWidth - 2 * gap;
    int cut = line.xToCursor(limit - textLeft, QTextLine::CursorBetweenCharacters);
    while (cut > 0 && textLeft + line.cursorToX(cut) > limit) {
      cut = layout.previousCursorPosition(cut);
    }
    clear(textLeft + line.cursorToX(cut), clip.x() + clip.width());
    DrawMoreMark(painter, font(), clip.x() + clip.width() - markWidth - gap, topLeft.y() + ascent,
                 Pointing::Right, color);
  }
  if (goesOnLeft) {
    const qreal limit = clip.x() + markWidth + 2 * gap;
    int cut = line.xToCursor(limit - textLeft, QTextLine::CursorBetweenCharacters);
    while (cut < text.size() && textLeft + line.cursorToX(cut) < limit) {
      cut = layout.nextCursorPosition(cut);
    }
    clear(clip.x(), textLeft + line.cursorToX(cut));
    DrawMoreMark(painter, font(), clip.x() + gap, topLeft.y() + ascent, Pointing::Left, color);
  }
}

void Field::showEvent(QShowEvent* event) {
  if (IsTextField()) {
    // Qt shows tooltips only in the active window unless the window says
    // otherwise; the whole text and the warning are as useful while the
    // user works in another window, a spreadsheet or the flat wire window,
    // say.
    window()->setAttribute(Qt::WA_AlwaysShowToolTips);
  }
  QLineEdit::showEvent(event);
}

// Before QLineEdit's own handling. QLineEdit selects the whole text for a
// Tab and leaves the caret, and so the view, at its end; selected from the
// end back to the start, the same text has the caret at the start, and
// QLineEdit keeps a selection that is already there. A window that comes
// back to the front shows its field from the start too. A click puts the
// caret where it lands in the text seen from its start (mousePressEvent).
void Field::focusInEvent(QFocusEvent* event) {
  if (IsTextField()) {
    switch (event->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        if (hasSelectedText()) {
          CaretToStartOfSelection(*this);
        } else {
          const int length = static_cast<int>(text().size());
          setSelection(length, -length);
        }
        SettleScroll(*this);
        break;
      case Qt::ActiveWindowFocusReason:
        // A press that brought the window to the front has put the caret
        // where the user clicked (mousePressEvent); it stays there.
        if (!pressedInBackground_) {
          CaretToStartOfSelection(*this);
          SettleScroll(*this);
        }
        break;
      case Qt::MouseFocusReason:
        setCursorPosition(0);
        SettleScroll(*this);
        clickTookFocus_ = true;
        break;
      default: break;
    }
  }
  pressedInBackground_ = false;
  QLineEdit::focusInEvent(event);
}

// Before QLineEdit's own handling, which moves nothing: the caret (and so
// the view) goes to the start, the selection with it; not when the window
// loses the focus, nor for a context menu, so that the user comes back to
// the text as it was.
void Field::focusOutEvent(QFocusEvent* event) {
  if (IsTextField()) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      setCursorPosition(0);
    }
    clickTookFocus_ = false;
    pressedInBackground_ = false;
  }
  QLineEdit::focusOutEvent(event);
}

// The press that gave the field the focus puts the caret where it lands; a
// caret past the room's right edge, on a character the room cuts through,
// would scroll the text, so it stays before that character.
//
// A field without the focus (its window in the background: in the front
// window the focus comes before the press) draws its text from the start,
// shortened where it is wider than its room, while QLineEdit's own view may
// still stand where typing left it. The press is mapped in the text as the
// user sees it: from its start, where the shortened text begins alike. From
// the press on the field shows its real text from the start, as it will
// with the focus, and the window's activation that follows keeps the caret.
void Field::mousePressEvent(QMouseEvent* event) {
  if (IsTextField() && !hasFocus() &&
      (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)) {
    pressedInBackground_ = true;
    deselect();
    setCursorPosition(0);
    SettleScroll(*this);  // QLineEdit's view from the start, as now drawn
    clickTookFocus_ = true;
  }
  QLineEdit::mousePressEvent(event);
  if (!clickTookFocus_) {
    return;
  }
  clickTookFocus_ = false;
  const QString text = displayText();
  const int room = TextRoomPixels();
  while (cursorPosition() > 0 && !hasSelectedText() &&
         qRound(TextWidth(text.left(cursorPosition()), font())) >= room) {
    cursorBackward(false);
  }
}

// On X11 the middle button pastes the selection where it was pressed
// (QLineEdit moved the caret there on the press).
void Field::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    Paste(PasteSource::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void Field::keyPressEvent(QKeyEvent* event) {
  if (IsAltWithCharacter(event->text(), event->modifiers())) {
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    // X11 pastes the selection with Ctrl+Shift+Insert.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? PasteSource::Selection : PasteSource::Clipboard);
    event->accept();
    return;
  }
  if (KeyTypesText(event->text(), event->modifiers()) &&
      GoesPastTheBound(text(), selectedText(), CodePoints(event->text()))) {
    ShowNote(FullFieldMessage());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void Field::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  const QString landing = BlanksForTabsAndLineEnds(commit);
  if (GoesPastTheBound(text(), selectedText(), CodePoints(landing) - event->replacementLength())) {
    ShowNote(FullFieldMessage());
    // The composition ends with nothing committed.
    QInputMethodEvent nothing;
    QLineEdit::inputMethodEvent(&nothing);
    event->accept();
    return;
  }
  if (landing == commit) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cleaned(event->preeditString(), event->attributes());
  cleaned.setCommitString(landing, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cleaned);
  event->accept();
}

// ---- Drag and drop ---------------------------------------------------------
//
// A drag that would take the field past the bound is refused as it comes
// over the field, not only at the drop: a source is told what became of its
// text by the answers to the drag's moves as well as to the drop (on X11 a
// Qt source takes the last move's answer when the drop's tells it nothing
// it can use), and a source told Move deletes what it dragged.
//
// A field without the focus may draw a shortened text, whose glyphs stand
// where other characters of its text are; QLineEdit maps the mouse into the
// text it lays out, scrolled as it was last painted with the focus. So a
// drag that the field takes makes it show its whole text from the start, as
// the focus does, before QLineEdit puts the drop caret under the mouse: the
// text lands where the caret shows.

// Whether the drag, dropped with the action it proposes now, would leave
// more than the bound: a text moved within the field leaves it as long.
bool Field::DragGoesPastTheBound(const QDropEvent& event) const {
  if (event.source() == this && event.dropAction() == Qt::MoveAction) {
    return false;
  }
  return GoesPastTheBound(text(), {}, dragLanding_);
}

// The drag is told it cannot drop here; the first time a drag is refused,
// the note says why.
void Field::RefuseDrag(QDropEvent& event) {
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
  EndDragOver(/*restoreCaret=*/true);
  if (!dragRefused_) {
    dragRefused_ = true;
    Refuse(dragLanding_, CodePoints(text()), /*dropped=*/true, /*fromClipboard=*/false);
  }
}

// The drag leaves or is refused, with the field as it found it; or it
// dropped, and the caret stays where the text landed.
void Field::EndDragOver(bool restoreCaret) {
  if (!dragOver_) {
    return;
  }
  dragOver_ = false;
  // QLineEdit's drop caret goes.
  QDragLeaveEvent leave;
  QLineEdit::dragLeaveEvent(&leave);
  if (restoreCaret) {
    if (anchorBeforeDrag_ == caretBeforeDrag_) {
      setCursorPosition(caretBeforeDrag_);
    } else {
      setSelection(anchorBeforeDrag_, caretBeforeDrag_ - anchorBeforeDrag_);
    }
  }
  if (showsTextForDrag_) {
    showsTextForDrag_ = false;
    update();
  }
}

void Field::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  const bool carriesText = data != nullptr && data->hasText();
  dragLanding_ = carriesText ? LandingLength(data->text()) : 0;
  dragRefused_ = false;
  dragOver_ = false;
  if (!carriesText) {
    QLineEdit::dragEnterEvent(event);  // which refuses it
    return;
  }
  caretBeforeDrag_ = cursorPosition();
  anchorBeforeDrag_ = caretBeforeDrag_;
  if (hasSelectedText()) {
    anchorBeforeDrag_ = caretBeforeDrag_ == selectionStart() ? selectionEnd() : selectionStart();
  }
  dragOver_ = true;
  if (DragGoesPastTheBound(*event)) {
    RefuseDrag(*event);
    return;
  }
  if (IsTextField() && !hasFocus()) {
    showsTextForDrag_ = true;
    setCursorPosition(0);
    SettleScroll(*this);
  }
  QLineEdit::dragEnterEvent(event);
}

// Ctrl pressed on the way makes a move of the field's own text a copy,
// which may go past the bound.
void Field::dragMoveEvent(QDragMoveEvent* event) {
  if (DragGoesPastTheBound(*event)) {
    RefuseDrag(*event);
    return;
  }
  QLineEdit::dragMoveEvent(event);
}

void Field::dragLeaveEvent(QDragLeaveEvent* event) {
  EndDragOver(/*restoreCaret=*/true);
  QLineEdit::dragLeaveEvent(event);
}

// A drop inserts where it lands; a drop from outside leaves the field's
// text whole (QLineEdit drops the selection, not the selected text).
// Checked again here: a drop can come without the drag's enter.
void Field::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const bool fromItself = event->source() == this;
  if (data == nullptr || !data->hasText() || (fromItself && event->dropAction() == Qt::MoveAction)) {
    // Nothing to clean, or the text moves within the field: no longer.
    QLineEdit::dropEvent(event);
    EndDragOver(/*restoreCaret=*/false);
    return;
  }
  const QString dropped = data->text();
  dragLanding_ = LandingLength(dropped);
  if (GoesPastTheBound(text(), {}, dragLanding_)) {
    dragRefused_ = false;  // the note shows again for this drop
    RefuseDrag(*event);
    return;
  }
  const QString cleaned = BlanksForTabsAndLineEnds(dropped);
  std::unique_ptr<QMimeData> cleanedData;
  if (cleaned != dropped) {
    cleanedData = std::make_unique<QMimeData>();
    cleanedData->setText(cleaned);
  }
  if (!fromItself) {
    deselect();
    EndUndoStep(*this);
  }
  QDropEvent landed(event->position(), event->possibleActions(), cleanedData ? cleanedData.get() : data,
                    event->buttons(), event->modifiers(), event->type());
  landed.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&landed);
  event->setDropAction(landed.dropAction());
  event->setAccepted(landed.isAccepted());
  EndUndoStep(*this);
  EndDragOver(/*restoreCaret=*/false);
}

// QLineEdit's own menu, its 粘贴 taking the path of Ctrl+V. A combo box
// hands its edit part the event with the default policy set for it.
void Field::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // The action that QLineEdit connected to its paste slot: with a
    // function pointer from Qt 6.5 on, by the slot's name before.
    if (QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
        QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
      action->setObjectName(QStringLiteral("edit-paste"));  // as Qt 6.5 on names it
      QObject::connect(action, &QAction::triggered, this, [this] { Paste(PasteSource::Clipboard); });
      break;
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

void Field::Paste(PasteSource source) {
  const QString pasted = QGuiApplication::clipboard()->text(
      source == PasteSource::Clipboard ? QClipboard::Clipboard : QClipboard::Selection);
  if (pasted.isEmpty() && !hasSelectedText()) {
    return;  // as QLineEdit's paste: nothing to put in, nothing to replace
  }
  const qsizetype landing = LandingLength(pasted);
  if (GoesPastTheBound(text(), selectedText(), landing)) {
    Refuse(landing, CodePoints(text()) - CodePoints(selectedText()), /*dropped=*/false,
           source == PasteSource::Clipboard);
    return;
  }
  EndUndoStep(*this);
  insert(BlanksForTabsAndLineEnds(pasted));
  EndUndoStep(*this);
}

void Field::Refuse(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard) {
  ShowNote(RefusalMessage(textCharacters, textCharacters > kFieldMostCharacters ? 0 : held, dropped,
                          fromClipboard));
}

void Field::ShowNote(const QString& message) {
  if (note_ == nullptr) {
    note_ = new RefusalNote(*this);
  }
  note_->Show(message);
}

// ---- For the windows -------------------------------------------------------

void SetFieldWarning(QLineEdit* field, std::string_view message) {
  if (auto* ownField = qobject_cast<Field*>(field)) {
    ownField->SetWarning(FromUtf8(message));
  }
}

void ShowStartUnlessTyping(QLineEdit& field) {
  if (!field.hasFocus()) {
    field.setCursorPosition(0);
  }
}

}  // namespace veltrane::toolkit
