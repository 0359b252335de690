// SPDX-License-Identifier: MIT
// Veltrane: how text enters a field.
#include "ui/toolkit/entry.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ui/toolkit/window.h"

namespace veltrane::toolkit {

namespace {

bool IsTabOrLineEnd(char16_t unit) {
  switch (unit) {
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

// Whether a UTF-16 unit is the second half of a surrogate pair, as 0 or 1.
std::uint16_t IsLowSurrogate(char16_t unit) {
  return static_cast<char16_t>(unit - 0xDC00) < 0x400 ? 1 : 0;
}

// How many units of `units` [1, size) are the second of their character:
// the low half of a surrogate pair, and with `crLfAsOne` the LF of a CR LF.
// Counted in blocks of 16-bit sums, which the compiler turns into vector
// code: ten million units take a couple of milliseconds in a release build.
qsizetype SecondUnits(const char16_t* units, qsizetype size, bool crLfAsOne) {
  constexpr qsizetype kBlock = 0x8000;  // a block's sum stays below 2^16
  qsizetype count = 0;
  for (qsizetype start = 1; start < size; start += kBlock) {
    const qsizetype end = std::min(size, start + kBlock);
    std::uint16_t block = 0;
    if (crLfAsOne) {
      for (qsizetype i = start; i < end; ++i) {
        block += IsLowSurrogate(units[i]) + ((units[i] == u'\n') & (units[i - 1] == u'\r'));
      }
    } else {
      for (qsizetype i = start; i < end; ++i) {
        block += IsLowSurrogate(units[i]);
      }
    }
    count += block;
  }
  return count;
}

// Code points: every UTF-16 unit but the low half of a surrogate pair.
qsizetype CodePoints(QStringView text) {
  if (text.isEmpty()) {
    return 0;
  }
  return text.size() - IsLowSurrogate(text.utf16()[0]) - SecondUnits(text.utf16(), text.size(), false);
}

}  // namespace

QString BlanksForTabsAndLineEnds(const QString& text) {
  if (std::none_of(text.cbegin(), text.cend(), [](QChar unit) { return IsTabOrLineEnd(unit.unicode()); })) {
    return text;
  }
  QString blanked;
  blanked.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      continue;  // CR LF is one line end: its LF gives the blank
    }
    blanked += IsTabOrLineEnd(unit) ? QChar(u' ') : text[i];
  }
  return blanked;
}

qsizetype LandingLength(const QString& text) {
  const QStringView units(text);
  if (units.isEmpty()) {
    return 0;
  }
  return units.size() - IsLowSurrogate(units.utf16()[0]) - SecondUnits(units.utf16(), units.size(), true);
}

QString RefusalMessage(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  const QString what = dropped ? QStringLiteral("拖放的文本") : QStringLiteral("粘贴的文本");
  QString message = QStringLiteral("%1有 %2 个字符，").arg(what, chinese.toString(textCharacters));
  if (held > 0) {
    message += QStringLiteral("加上本栏其余的 %1 个字符，").arg(chinese.toString(held));
  }
  message += QStringLiteral("超过了本栏最多 %1 个字符的限度，所以没有%2。")
                 .arg(chinese.toString(kFieldMostCharacters),
                      dropped ? QStringLiteral("放入") : QStringLiteral("粘贴"));
  if (fromClipboard) {
    message += QStringLiteral("剪贴板里的文本没有改变。");
  }
  return message;
}

namespace {

// QLineEdit begins a new undo step where the caret moves, as its own paste
// does before and after the text it inserts. This program's paste goes
// through QLineEdit::insert, which does not, so that a paste would join the
// characters typed before it in one step: moving the caret off and back
// ends the step. With a selection there is nothing to do: removing it
// begins a step of its own. In an empty text the caret cannot move, and
// clearing the empty text (which changes and raises nothing) ends the step.
void EndUndoStep(QLineEdit& edit) {
  if (edit.hasSelectedText()) {
    return;
  }
  if (edit.text().isEmpty()) {
    edit.clear();
    return;
  }
  const int caret = edit.cursorPosition();
  edit.setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
  edit.setCursorPosition(caret);
}

// The last word on a user edit: one that would leave more characters than
// the bound is undone at once (QLineEdit asks its validator after every edit
// and takes back one that is Invalid). The paths below refuse such an edit
// before it is made and say why; this only catches a path that they do not
// know. It never changes a text, which would clear the undo history.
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

// The note beside an edit that refused a paste or a drop: a framed label in
// the tooltip's colours, in the edit's window just below the edit (above it
// where the window has no room below), wrapped to the window's width. It
// stays until the user types into the edit, clicks anywhere in the program,
// or the focus leaves the edit, so that it can be read at leisure.
class RefusalNote : public QLabel {
 public:
  RefusalNote(QLineEdit& edit, QWidget* keysFrom)
      : QLabel(edit.window()), edit_(&edit), keysFrom_(keysFrom) {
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
    QObject::connect(&edit, &QLineEdit::textChanged, this, [this] { hide(); });
  }

  void Show(const QString& message) {
    setText(message);
    Place();
    raise();
    show();
    qApp->installEventFilter(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        hide();
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool modifierOnly = key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock;
        if (!modifierOnly && IsEditOrItsBox(watched)) {
          hide();
        }
        break;
      }
      case QEvent::FocusOut:
        // Not for a context menu over the edit, which takes the focus for a
        // moment.
        if (IsEditOrItsBox(watched) &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
          hide();
        }
        break;
      default:
        break;
    }
    return false;
  }

  void hideEvent(QHideEvent* event) override {
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
  }

 private:
  bool IsEditOrItsBox(const QObject* watched) const {
    return watched == edit_ || (keysFrom_ != nullptr && watched == keysFrom_);
  }

  void Place() {
    constexpr int kMarginPixels = 4;
    QWidget* window = parentWidget();
    const QRect field(edit_->mapTo(window, QPoint(0, 0)), edit_->size());
    const int widest = std::max(1, window->width() - 2 * kMarginPixels);
    const int width = std::min(sizeHint().width(), widest);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int left = std::clamp(field.left(), kMarginPixels, std::max(kMarginPixels, window->width() - kMarginPixels - width));
    int top = field.bottom() + 3;  // two rows of pixels apart, above or below
    if (top + height > window->height() && field.top() - 2 - height >= 0) {
      top = field.top() - 2 - height;
    }
    setGeometry(left, top, width, height);
  }

  // The note lives in the window, beside the edit; the edit may go first.
  QPointer<QLineEdit> edit_;
  QPointer<QWidget> keysFrom_;
};

// Where a paste takes its text from.
enum class PasteSource { Clipboard, Selection };

class EntryGuard : public QObject {
 public:
  EntryGuard(QLineEdit& edit, QWidget* keysFrom) : QObject(&edit), edit_(edit), keysFrom_(keysFrom) {
    edit.installEventFilter(this);
    if (keysFrom != nullptr) {
      keysFrom->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An edit being destroyed still gets events from ~QWidget, when it is
    // no longer a QLineEdit: there is no text to guard then.
    if (qobject_cast<QLineEdit*>(static_cast<QObject*>(&edit_)) == nullptr || edit_.isReadOnly()) {
      return false;
    }
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPress(*static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod:
        return InputMethod(*static_cast<QInputMethodEvent*>(event));
      case QEvent::ContextMenu:
        return ContextMenu(*static_cast<QContextMenuEvent*>(event));
      case QEvent::Drop:
        return watched == &edit_ && Drop(*static_cast<QDropEvent*>(event));
      case QEvent::MouseButtonRelease:
        return watched == &edit_ && MiddleButtonRelease(*static_cast<QMouseEvent*>(event));
      default:
        return false;
    }
  }

 private:
  // Characters the edit keeps when its selection is replaced.
  qsizetype Kept() const { return CodePoints(edit_.text()) - CodePoints(edit_.selectedText()); }

  // Whether `added` characters in place of the selection go past the bound.
  bool GoesPastTheBound(qsizetype added) const {
    // Most texts are far from the bound in UTF-16 units already, which are
    // never fewer than the code points; the rest are counted.
    if (edit_.text().size() + added <= kFieldMostCharacters) {
      return false;
    }
    return Kept() + added > kFieldMostCharacters;
  }

  // A key that QLineEdit would type: it carries printable text and is no
  // Ctrl or Ctrl+Shift shortcut (Ctrl+Alt stays: AltGr on Windows).
  static bool Types(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty()) {
      return false;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) {
      return true;
    }
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
      return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
  }

  bool KeyPress(QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
      // X11 pastes the selection with Ctrl+Shift+Insert.
      const bool selection = key.key() == Qt::Key_Insert &&
                             key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                             QGuiApplication::clipboard()->supportsSelection();
      Paste(selection ? PasteSource::Selection : PasteSource::Clipboard);
      key.accept();
      return true;
    }
    if (Types(key) && GoesPastTheBound(CodePoints(key.text()))) {
      Beep();
      key.accept();
      return true;
    }
    return false;
  }

  bool InputMethod(QInputMethodEvent& input) {
    const QString commit = input.commitString();
    if (commit.isEmpty()) {
      return false;
    }
    const QString landing = BlanksForTabsAndLineEnds(commit);
    if (GoesPastTheBound(CodePoints(landing) - input.replacementLength())) {
      Beep();
      // The composition ends with nothing committed.
      QInputMethodEvent nothing;
      edit_.event(&nothing);
      input.accept();
      return true;
    }
    if (landing == commit) {
      return false;
    }
    QInputMethodEvent cleaned(input.preeditString(), input.attributes());
    cleaned.setCommitString(landing, input.replacementStart(), input.replacementLength());
    edit_.event(&cleaned);
    input.accept();
    return true;
  }

  // QLineEdit's own menu, its 粘贴 taking the path of Ctrl+V.
  bool ContextMenu(QContextMenuEvent& request) {
    if (edit_.contextMenuPolicy() != Qt::DefaultContextMenu) {
      return false;
    }
    QMenu* menu = edit_.createStandardContextMenu();
    if (menu == nullptr) {
      return false;
    }
    for (QAction* action : menu->actions()) {
      // The action that QLineEdit connected to its paste slot: with a
      // function pointer from Qt 6.5 on, by the slot's name before.
      if (QObject::disconnect(action, &QAction::triggered, &edit_, &QLineEdit::paste) ||
          QObject::disconnect(action, SIGNAL(triggered()), &edit_, SLOT(paste()))) {
        action->setObjectName(QStringLiteral("edit-paste"));  // as Qt 6.5 on names it
        QObject::connect(action, &QAction::triggered, this, [this] { Paste(PasteSource::Clipboard); });
        break;
      }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request.globalPos());
    request.accept();
    return true;
  }

  // On X11 the middle button pastes the selection where it was pressed
  // (QLineEdit moved the caret there on the press).
  bool MiddleButtonRelease(QMouseEvent& release) {
    if (release.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
      return false;
    }
    edit_.deselect();
    Paste(PasteSource::Selection);
    release.accept();
    return true;
  }

  void Paste(PasteSource source) {
    const QString text = QGuiApplication::clipboard()->text(
        source == PasteSource::Clipboard ? QClipboard::Clipboard : QClipboard::Selection);
    if (text.isEmpty() && !edit_.hasSelectedText()) {
      return;  // as QLineEdit's paste: nothing to put in, nothing to replace
    }
    const qsizetype landing = LandingLength(text);
    if (GoesPastTheBound(landing)) {
      Refuse(landing, Kept(), /*dropped=*/false, source == PasteSource::Clipboard);
      return;
    }
    EndUndoStep(edit_);
    edit_.insert(BlanksForTabsAndLineEnds(text));
    EndUndoStep(edit_);
  }

  // A drop inserts where it lands; a drop from outside leaves the edit's
  // text whole (QLineEdit drops the selection, not the selected text).
  bool Drop(QDropEvent& drop) {
    const QMimeData* data = drop.mimeData();
    if (data == nullptr || !data->hasText()) {
      return false;
    }
    const bool fromItself = drop.source() == &edit_;
    if (fromItself && drop.dropAction() == Qt::MoveAction) {
      return false;  // the text moves within the edit: no longer, nothing to clean
    }
    const QString text = data->text();
    const qsizetype landing = LandingLength(text);
    const qsizetype held = CodePoints(edit_.text());
    if (held + landing > kFieldMostCharacters) {
      // QLineEdit showed a caret where the text would land; take it away.
      QDragLeaveEvent leave;
      edit_.event(&leave);
      drop.setDropAction(Qt::IgnoreAction);
      drop.ignore();
      Refuse(landing, held, /*dropped=*/true, /*fromClipboard=*/false);
      return true;
    }
    const QString cleaned = BlanksForTabsAndLineEnds(text);
    std::unique_ptr<QMimeData> cleanedData;
    if (cleaned != text) {
      cleanedData = std::make_unique<QMimeData>();
      cleanedData->setText(cleaned);
    }
    if (!fromItself) {
      edit_.deselect();
      EndUndoStep(edit_);
    }
    QDropEvent landed(drop.position(), drop.possibleActions(), cleanedData ? cleanedData.get() : data,
                      drop.buttons(), drop.modifiers(), drop.type());
    landed.setDropAction(drop.dropAction());
    edit_.event(&landed);
    drop.setDropAction(landed.dropAction());
    drop.setAccepted(landed.isAccepted());
    EndUndoStep(edit_);
    return true;
  }

  void Refuse(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard) {
    if (note_ == nullptr) {
      note_ = new RefusalNote(edit_, keysFrom_);
    }
    note_->Show(RefusalMessage(textCharacters, textCharacters > kFieldMostCharacters ? 0 : held,
                               dropped, fromClipboard));
  }

  QLineEdit& edit_;
  QPointer<QWidget> keysFrom_;
  QPointer<RefusalNote> note_;
};

}  // namespace

void GuardTextEntry(QLineEdit& edit, QWidget* keysFrom) {
  // Twice the bound in UTF-16 units holds any text of the bound's code
  // points; beyond it QLineEdit would cut a text before the validator could
  // refuse it whole.
  edit.setMaxLength(static_cast<int>(2 * kFieldMostCharacters));
  edit.setValidator(new NoLongerThanTheBound(&edit));
  new EntryGuard(edit, keysFrom);
}

}  // namespace veltrane::toolkit
