// SPDX-License-Identifier: MIT
// Veltrane: how fields show and take text; compact combo box metrics.
#include "ui/toolkit/fields.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace veltrane::toolkit {

namespace {

bool IsTabOrLineEnd(QChar character) {
  switch (character.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default:
      return false;
  }
}

// Rewrites every text before the field takes it (QLineEdit asks its
// validator after each insert, paste and drop, before textChanged is raised,
// so the field's Change only ever sees the blanks). Never refuses a text.
// A rewrite clears the field's undo history, as QLineEdit does for any text
// its validator changes; it only happens for a pasted or dropped text that
// brought tabs or line ends.
class BlanksForTabsAndLineEnds : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& caret) const override {
    if (std::none_of(input.cbegin(), input.cend(), IsTabOrLineEnd)) {
      return Acceptable;
    }
    QString blanked;
    blanked.reserve(input.size());
    int newCaret = caret;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const QChar character = input[i];
      if (character == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
        // CR LF is one line end: its LF gives the blank.
        if (i < caret) {
          --newCaret;
        }
        continue;
      }
      blanked += IsTabOrLineEnd(character) ? QChar(u' ') : character;
    }
    input = blanked;
    caret = newCaret;
    return Acceptable;
  }
};

// What every field and every combo box's edit part takes: any length, and
// tabs and line ends as blanks.
void TakeAnyText(QLineEdit& edit) {
  edit.setMaxLength(std::numeric_limits<int>::max());
  edit.setValidator(new BlanksForTabsAndLineEnds(&edit));
}

// The room in pixels that a field has for its text, as QLineEdit lays it
// out: its contents rectangle in the style, less the text margins and the
// 2 px that QLineEdit keeps free on either side.
int TextRoomPixels(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.contentsRect();
  option.lineWidth =
      field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = field.style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                             .marginsRemoved(field.textMargins());
  constexpr int kSideMarginPixels = 2;
  return contents.width() - 2 * kSideMarginPixels;
}

// QLineEdit scrolls its text once the text with one pixel for the caret no
// longer fits its room.
bool TextFits(const QLineEdit& field) {
  const double advance = QFontMetricsF(field.font()).horizontalAdvance(field.displayText());
  return qRound(advance) + 1 <= TextRoomPixels(field);
}

// A tooltip keeps to the screen: the text in lines of 80 characters, and no
// more than 800 of them.
QString WholeTextLines(const QString& text) {
  constexpr qsizetype kCharactersPerLine = 80;
  constexpr qsizetype kMostCharacters = 800;
  QStringList lines;
  for (qsizetype start = 0; start < std::min(text.size(), kMostCharacters); start += kCharactersPerLine) {
    lines += text.mid(start, kCharactersPerLine).toHtmlEscaped();
  }
  if (text.size() > kMostCharacters) {
    lines.back() += QStringLiteral("…");
  }
  return lines.join(QStringLiteral("<br>"));
}

// Shows the start of the text when the focus leaves the field, the whole
// text and the window's warning on hover, and keeps the mark.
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
    switch (event->type()) {
      case QEvent::FocusOut: {
        // A field being destroyed gives up the focus from ~QWidget, when it
        // is no longer a QLineEdit: nothing to show then.
        if (qobject_cast<QLineEdit*>(watched) == nullptr) {
          return false;
        }
        // Before QLineEdit's own handling, which moves nothing: the caret
        // (and so the view) goes to the start, the selection with it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
          field_.setCursorPosition(0);
        }
        return false;
      }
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

}  // namespace

void ApplyFieldBehaviour(QWidget& widget) {
  if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
    TakeAnyText(*field);
    new FieldBehaviour(*field);
    new NoAltTyping(field);
  } else if (auto* comboBox = qobject_cast<QComboBox*>(&widget)) {
    TakeAnyText(*comboBox->lineEdit());
    // The box holds the focus and hands its keys to the edit part.
    new NoAltTyping(comboBox);
    new NoAltTyping(comboBox->lineEdit());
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
