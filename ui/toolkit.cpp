// Veltrane: the window toolkit over Qt Widgets.
#include "ui/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ui/combostyle.h"

// The pictures are built into this static library; a program linking it
// registers them before the first window needs one.
static void InitPictures() {
  static const bool initialised = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)initialised;
}

namespace veltrane::toolkit {

// ---- Units ---------------------------------------------------------------

int TwipsToPixels(int twips, double logicalDpi) {
  constexpr double kTwipsPerInch = 1440;
  return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

int TwipsToPixels(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsToPixels(twips, screen != nullptr ? screen->logicalDotsPerInch() : 96.0);
}

namespace {

QRect ToPixels(const TwipsRect& rect) {
  return QRect(TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
               TwipsToPixels(rect.height));
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- Fonts and colours ---------------------------------------------------

void InstallFontSubstitutions() {
  static const bool installed = [] {
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString heiFallback = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, heiFallback});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {kai, heiFallback});
    // FangSong is a Song face with the slant and strokes of Kai; no free
    // FangSong is packaged, and Ming is the nearer of the two in weight.
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"), {ming, kai, heiFallback});
    return true;
  }();
  (void)installed;
}

QColor FromBgr(BgrColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace

QFont MakeFont(const FontSpec& fontSpec) {
  InstallFontSubstitutions();
  const FontSpec& resolved = fontSpec.face != nullptr ? fontSpec : kWindowDefaultFont;
  const QString face = QString::fromUtf8(resolved.face);
  QFont font(face);
  // Ask for the installed faces the face maps onto, not for the face itself:
  // the same font is chosen either way, but a face that is not installed
  // first makes Qt ask fontconfig for a sorted list of fallback fonts for it,
  // once per face, style and script, which is a good part of the start-up.
  const QStringList installed = QFont::substitutes(face);
  if (!installed.isEmpty()) {
    font.setFamilies(installed);
  }
  font.setPointSizeF(resolved.points);
  font.setBold(resolved.bold);
  return font;
}

// ---- How fields show and take text ---------------------------------------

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

void ApplyFieldBehaviour(QWidget& widget) {
  if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
    TakeAnyText(*field);
    new FieldBehaviour(*field);
  } else if (auto* comboBox = qobject_cast<QComboBox*>(&widget)) {
    TakeAnyText(*comboBox->lineEdit());
  }
}

// After a program write: the field the user is not typing into shows the
// start of its text (setText leaves the caret, and so the view, at the end).
void ShowStartUnlessTyping(QLineEdit& field) {
  if (!field.hasFocus()) {
    field.setCursorPosition(0);
  }
}

}  // namespace

void SetFieldWarning(QLineEdit* field, std::string_view message) {
  if (field == nullptr) {
    return;
  }
  if (FieldBehaviour* behaviour = FieldBehaviour::Of(*field)) {
    behaviour->SetWarning(FromUtf8(message));
  }
}

// ---- Controls ------------------------------------------------------------

namespace {

// A picture at its own size from the top-left corner of the box, clipped to
// the inside of the border; never scaled or centred. Where the device has
// more than one pixel to the logical pixel, the picture's "@2x" twin (twice
// the pixels, same logical size) is drawn instead, so that it stays sharp.
class PictureBox : public QFrame {
 public:
  PictureBox(QWidget* parent, const QString& resource)
      : QFrame(parent), resource_(resource), picture_(resource) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    bool sharp = false;
    if (painter.device()->devicePixelRatioF() > 1) {
      // Decoded the first time it is needed: most screens never need it.
      if (!sharpPictureLoaded_) {
        sharpPicture_ = HighResolutionTwin(resource_);
        sharpPictureLoaded_ = true;
      }
      sharp = !sharpPicture_.isNull();
    }
    painter.drawPixmap(contentsRect().topLeft(), sharp ? sharpPicture_ : picture_);
  }

 private:
  // "banner.jpg" -> "banner@2x.jpg", if there is one.
  static QPixmap HighResolutionTwin(QString resource) {
    const qsizetype dot = resource.lastIndexOf(u'.');
    resource.insert(dot >= 0 ? dot : resource.size(), QStringLiteral("@2x"));
    QPixmap twin;
    if (QFile::exists(resource) && twin.load(resource)) {
      twin.setDevicePixelRatio(2);
    }
    return twin;
  }

  QString resource_;
  QPixmap picture_;
  QPixmap sharpPicture_;
  bool sharpPictureLoaded_ = false;
};

// Keeps a status bar on the bottom edge of its parent at the full width.
class BottomEdgeAnchor : public QObject {
 public:
  BottomEdgeAnchor(QWidget& parent, QWidget& bar) : QObject(&parent), bar_(&bar) {
    parent.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && bar_ != nullptr) {
      const QWidget* parent = static_cast<QWidget*>(watched);
      const int height = bar_->height();
      bar_->setGeometry(0, parent->height() - height, parent->width(), height);
    }
    return false;
  }

 private:
  QPointer<QWidget> bar_;
};

// Swallows wheel events of a widget that does not have the focus.
class WheelOnlyWithFocus : public QObject {
 public:
  explicit WheelOnlyWithFocus(QWidget* widget) : QObject(widget) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus();
  }
};

// A GB2312 face draws the symbols of the character set's first row, such as
// the multiplication sign, in a full-width cell like a Chinese character;
// the Ming face that stands in for "宋体" draws "×" half-width, 4 px across
// and faint at 9 pt. A label showing the sign alone takes it from the Hei
// face, whose sign has the size and strokes of a full-width one, at the
// label's size, and centres its ink in the label's box, which may be smaller
// than a line: the "×" between the size lists stands in a 9 px square.
class FullWidthSignLabel : public QLabel {
 public:
  FullWidthSignLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

  static bool Shows(const QString& caption) { return caption == QString(QChar(0x00D7)); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QFont sign = font();
    sign.setFamilies(QStringList{QStringLiteral("WenQuanYi Zen Hei")} + sign.families());
    const QRect ink = QFontMetrics(sign).tightBoundingRect(text());
    const QRect box = contentsRect();
    // The ink's top left relative to the pen position (on the baseline).
    const QPoint pen(box.left() + (box.width() - ink.width()) / 2 - ink.left(),
                     box.top() + (box.height() - ink.height()) / 2 - ink.top());
    QPainter painter(this);
    painter.setFont(sign);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(pen, text());
  }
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

// A button that has the focus when its window opens shows the focus mark,
// as the platform draws it, so that the user sees which button Space
// presses. Qt draws a button's focus mark only once the focus has moved by
// keyboard in its window, and forgets that whenever the window is shown;
// so the window is marked as such each time it is shown with a button
// holding the focus.
class ButtonFocusShown : public QObject {
 public:
  explicit ButtonFocusShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show &&
        qobject_cast<QPushButton*>(window->focusWidget()) != nullptr) {
      window->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return false;
  }
};

void ShowFocusOfButton(QWidget& focused) {
  if (qobject_cast<QPushButton*>(&focused) != nullptr) {
    new ButtonFocusShown(focused.window());
  }
}

QWidget* NewControl(QWidget& client, const ControlSpec& controlSpec) {
  const QString caption = QString::fromUtf8(controlSpec.caption);
  switch (controlSpec.kind) {
    case Kind::Label: {
      auto* label = FullWidthSignLabel::Shows(caption) ? new FullWidthSignLabel(caption, &client)
                                                       : new QLabel(caption, &client);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      return label;
    }
    case Kind::TextField: {
      auto* field = new QLineEdit(&client);
      new NoAltTyping(field);
      return field;
    }
    case Kind::ComboBox: {
      auto* comboBox = new QComboBox(&client);
      // The platform's drop-down button and margins are too wide for the
      // layout's narrow boxes; see CompactComboStyle.
      comboBox->setStyle(CompactComboStyle());
      comboBox->setEditable(true);
      comboBox->setInsertPolicy(QComboBox::NoInsert);
      // Neither completion nor matching of typed text: only a pick from the
      // list selects an entry. QComboBox selects (and reports as activated)
      // an entry whose text the user typed when editing finishes; cut that
      // path off.
      comboBox->setCompleter(nullptr);
      QObject::disconnect(comboBox->lineEdit(), &QLineEdit::editingFinished, comboBox, nullptr);
      QLineEdit* edit = comboBox->lineEdit();
      // The box holds the focus and hands its keys to the edit part.
      new NoAltTyping(comboBox);
      new NoAltTyping(edit);
      // A narrow box shows the start of its text, not the end where the
      // caret would stand.
      QObject::connect(comboBox, &QComboBox::currentIndexChanged, edit,
                       [edit] { edit->setCursorPosition(0); });
      comboBox->setEditText(caption);
      edit->setCursorPosition(0);
      // The wheel steps through the list (a pick, so a Click) only in the box
      // that has the focus; turning it over another box must not change a
      // size behind the user's back, nor take the focus.
      comboBox->setFocusPolicy(Qt::StrongFocus);
      comboBox->installEventFilter(new WheelOnlyWithFocus(comboBox));
      return comboBox;
    }
    case Kind::PushButton: {
      auto* button = new QPushButton(caption, &client);
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case Kind::PictureBox:
      return new PictureBox(&client, caption);
    case Kind::StatusBar: {
      auto* statusBar = new QStatusBar(&client);
      new BottomEdgeAnchor(client, *statusBar);
      return statusBar;
    }
  }
  return nullptr;
}

}  // namespace

QWidget* Controls::find(const char* name) const {
  const auto found = byName_.find(std::string_view(name));
  return found != byName_.end() ? found->second : nullptr;
}

Controls CreateControls(QWidget& client, std::span<const ControlSpec> table) {
  Controls controls;
  std::vector<std::pair<int, QWidget*>> focusChain;
  for (const ControlSpec& controlSpec : table) {
    QWidget* widget = NewControl(client, controlSpec);
    ApplyFieldBehaviour(*widget);
    widget->setObjectName(QString::fromUtf8(controlSpec.name));
    widget->setGeometry(ToPixels(controlSpec.rect));
    if (controlSpec.font.face != nullptr) {
      widget->setFont(MakeFont(controlSpec.font));
    }
    if (controlSpec.backColor != kSystemColor || controlSpec.foreColor != kSystemColor) {
      QPalette palette = widget->palette();
      if (controlSpec.backColor != kSystemColor) {
        palette.setColor(widget->backgroundRole(), FromBgr(controlSpec.backColor));
      }
      if (controlSpec.foreColor != kSystemColor) {
        palette.setColor(widget->foregroundRole(), FromBgr(controlSpec.foreColor));
      }
      widget->setPalette(palette);
    }
    if (widget->focusPolicy() != Qt::NoFocus) {
      focusChain.emplace_back(controlSpec.tabIndex, widget);
    }
    controls.add(controlSpec.name, widget);
  }
  std::stable_sort(focusChain.begin(), focusChain.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 1; i < focusChain.size(); ++i) {
    QWidget::setTabOrder(focusChain[i - 1].second, focusChain[i].second);
  }
  if (!focusChain.empty()) {
    focusChain.front().second->setFocus(Qt::OtherFocusReason);
    ShowFocusOfButton(*focusChain.front().second);
  }
  return controls;
}

void LabelFields(const Controls& controls, std::span<const FieldLabelSpec> table) {
  for (const FieldLabelSpec& row : table) {
    QWidget* field = controls.get<QWidget>(row.field);
    auto* label = row.label != nullptr ? controls.get<QLabel>(row.label) : nullptr;
    if (label != nullptr) {
      label->setBuddy(field);
    }
    if (row.accessibleName != nullptr) {
      field->setAccessibleName(QString::fromUtf8(row.accessibleName));
    } else if (label != nullptr) {
      field->setAccessibleName(label->text());
    }
  }
}

QLabel* LabelOf(const QWidget* field) {
  if (field == nullptr || field->parentWidget() == nullptr) {
    return nullptr;
  }
  for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == field) {
      return label;
    }
  }
  return nullptr;
}

void AddItem(QComboBox* comboBox, std::string_view entry) {
  const QString editText = comboBox->currentText();
  const int selected = comboBox->currentIndex();
  comboBox->addItem(FromUtf8(entry));
  // Adding to an empty list selects the entry; take that back.
  comboBox->setCurrentIndex(selected);
  comboBox->setEditText(editText);
  comboBox->lineEdit()->setCursorPosition(0);
}

void CreateMenu(QMainWindow& form, std::span<const MenuSpec> table) {
  QMenuBar* menuBar = form.menuBar();
  menuBar->setNativeMenuBar(false);
  std::map<std::string, QMenu*, std::less<>> menus;
  const auto isParent = [&table](const char* name) {
    return std::any_of(table.begin(), table.end(), [name](const MenuSpec& item) {
      return item.parent != nullptr && std::string_view(item.parent) == name;
    });
  };
  for (const MenuSpec& item : table) {
    const QString caption = QString::fromUtf8(item.caption);
    QAction* action = nullptr;
    if (isParent(item.name)) {
      QMenu* menu = menuBar->addMenu(caption);
      menu->setObjectName(QString::fromUtf8(item.name));
      menus.emplace(item.name, menu);
      action = menu->menuAction();
    } else if (item.parent == nullptr) {
      action = menuBar->addAction(caption);
    } else {
      action = menus.at(item.parent)->addAction(caption);
    }
    action->setObjectName(QString::fromUtf8(item.name));
  }
}

QAction* MenuItem(QMainWindow& form, const char* name) {
  return form.findChild<QAction*>(QString::fromUtf8(name));
}

// ---- Status bar panels ---------------------------------------------------

namespace {

Clock& CurrentClock() {
  static Clock clock = [] { return QDateTime::currentDateTime(); };
  return clock;
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm");

class Panel : public QLabel {
 public:
  Panel(QWidget* parent, const PanelSpec& panelSpec)
      : QLabel(parent),
        widthPixels_(TwipsToPixels(panelSpec.widthTwips)),
        minWidthPixels_(TwipsToPixels(panelSpec.minWidthTwips)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(2);
  }
  // Panels keep their own width whatever the width of the bar: a narrow
  // window cuts the last panels off at its edge rather than squeezing them.
  int widthPixels() const { return widthPixels_; }
  QSize sizeHint() const override { return {widthPixels_, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override {
    return {minWidthPixels_, QLabel::minimumSizeHint().height()};
  }

 private:
  int widthPixels_;
  int minWidthPixels_;
};

// Shows the clock's date or time and renews it at every full minute, the
// moment the text can change (the date changes at midnight, a full minute).
class ClockPanel : public Panel {
 public:
  ClockPanel(QWidget* parent, const PanelSpec& panelSpec, QString format)
      : Panel(parent, panelSpec), format_(std::move(format)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Renew(); });
    Renew();
  }

 private:
  void Renew() {
    const QDateTime now = CurrentClock()();
    setText(now.toString(format_));
    constexpr int kMillisecondsPerMinute = 60'000;
    const int intoMinute = now.time().msecsSinceStartOfDay() % kMillisecondsPerMinute;
    timer_.start(kMillisecondsPerMinute - intoMinute);
  }

  QString format_;
  QTimer timer_{this};
};

}  // namespace

void SetPanels(QWidget& statusBar, std::span<const PanelSpec> panels) {
  auto* bar = qobject_cast<QStatusBar*>(&statusBar);
  // The panels stand at their own widths from the left edge, 2 px apart, and
  // are not handed to the status bar's layout: that layout spends spacing and
  // the size grip's room out of the panels' widths, so the first panel would
  // come out narrower than its width, and all of them below their minimum
  // widths in a narrow window. The size grip keeps its corner.
  constexpr int kPanelGapPixels = 2;
  const int top = kPanelGapPixels;
  const int height = bar->height() - kPanelGapPixels;
  int left = 0;
  int number = 0;
  for (const PanelSpec& panelSpec : panels) {
    Panel* panel = nullptr;
    switch (panelSpec.kind) {
      case PanelKind::Text:
        panel = new Panel(bar, panelSpec);
        panel->setText(QString::fromUtf8(panelSpec.text));
        break;
      case PanelKind::Date:
        panel = new ClockPanel(bar, panelSpec, kDateFormat);
        break;
      case PanelKind::Time:
        panel = new ClockPanel(bar, panelSpec, kTimeFormat);
        break;
    }
    panel->setObjectName(QStringLiteral("Panel%1").arg(++number));
    panel->setGeometry(left, top, panel->widthPixels(), height);
    left += panel->widthPixels() + kPanelGapPixels;
  }
}

Clock SetClock(Clock clock) {
  return std::exchange(CurrentClock(), std::move(clock));
}

std::string DateText() {
  return CurrentClock()().toString(kDateFormat).toStdString();
}

std::string TimeText() {
  return CurrentClock()().toString(kTimeFormat).toStdString();
}

// ---- Texts ---------------------------------------------------------------

namespace {
SetTextObserver& CurrentSetTextObserver() {
  static SetTextObserver observer;
  return observer;
}
int setTextDepth = 0;
}  // namespace

std::string GetText(const QLineEdit* field) {
  return field->text().toStdString();
}

std::string GetText(const QComboBox* comboBox) {
  return comboBox->currentText().toStdString();
}

std::string GetText(const QLabel* label) {
  return label != nullptr ? label->text().toStdString() : std::string();
}

void SetText(QLineEdit* field, std::string_view text) {
  if (field == nullptr) {
    return;  // the window is closed: there is no field to show the text
  }
  const QString newText = FromUtf8(text);
  ++setTextDepth;
  if (const SetTextObserver& observer = CurrentSetTextObserver()) {
    observer(*field, newText, setTextDepth, newText != field->text());
  }
  field->setText(newText);
  ShowStartUnlessTyping(*field);
  --setTextDepth;
}

SetTextObserver SetSetTextObserver(SetTextObserver observer) {
  return std::exchange(CurrentSetTextObserver(), std::move(observer));
}

// ---- Events --------------------------------------------------------------

void OnClick(QPushButton* button, std::function<void()> handler) {
  QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(handler)] { handler(); });
}

void OnClick(QAction* item, std::function<void()> handler) {
  QObject::connect(item, &QAction::triggered, item, [handler = std::move(handler)] { handler(); });
}

void OnChange(QLineEdit* field, std::function<void()> handler) {
  QObject::connect(field, &QLineEdit::textChanged, field, [handler = std::move(handler)] { handler(); });
}

void OnClick(QComboBox* comboBox, std::function<void()> handler) {
  QObject::connect(comboBox, &QComboBox::activated, comboBox,
                   [handler = std::move(handler)] { handler(); });
}

// ---- Printing ------------------------------------------------------------

namespace {

PrintDialogStandIn& CurrentPrintDialogStandIn() {
  static PrintDialogStandIn standIn;
  return standIn;
}

// Only Qt's own dialog (X11, Wayland) offers printing to a PDF file when no
// printer is installed; the Windows dialog refuses to open without one.
#if defined(Q_OS_WIN)
bool offerPdfWithoutPrinter = true;
#else
bool offerPdfWithoutPrinter = false;
#endif

// Whether `file` holds a whole PDF: one that a full disk left empty or cut
// short lacks the end-of-file mark that closes every PDF.
bool IsWholePdf(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly) || pdf.size() == 0) {
    return false;
  }
  constexpr qint64 kTailBytes = 1024;
  pdf.seek(std::max<qint64>(0, pdf.size() - kTailBytes));
  return pdf.read(kTailBytes).contains("%%EOF");
}

// Paints the pages and finishes the job; the reason it failed, or empty.
QString PrintPages(QPrinter& printer, const DrawPages& draw) {
  const QString file = printer.outputFileName();
  const QString target = file.isEmpty() ? QStringLiteral("打印机“%1”").arg(printer.printerName())
                                        : QStringLiteral("文件“%1”").arg(QDir::toNativeSeparators(file));
  QPainter painter;
  if (!painter.begin(&printer)) {
    return file.isEmpty() ? target + QStringLiteral("无法开始打印。")
                          : target + QStringLiteral("无法写入：请检查文件夹是否存在、能否写入。");
  }
  draw(painter, printer);
  const bool ended = painter.end();
  if (!ended || printer.printerState() == QPrinter::Error ||
      printer.printerState() == QPrinter::Aborted) {
    return target + QStringLiteral("没有完成打印。");
  }
  if (!file.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat && !IsWholePdf(file)) {
    return target + QStringLiteral("没有完整写入，磁盘可能已满。");
  }
  return {};
}

// A message over `parent`, modal to it, that does not wait for its answer.
QMessageBox* OpenMessage(QWidget& parent, const char* name, QMessageBox::Icon icon,
                         const QString& text, const QString& reason) {
  auto* message = new QMessageBox(icon, QStringLiteral("打印"), text, QMessageBox::NoButton, &parent);
  message->setObjectName(QString::fromUtf8(name));
  message->setInformativeText(reason);
  message->setWindowModality(Qt::WindowModal);
  message->setAttribute(Qt::WA_DeleteOnClose);
  return message;
}

void PrintAndReport(QWidget& parent, QPrinter& printer, const DrawPages& draw) {
  const QString failure = PrintPages(printer, draw);
  if (failure.isEmpty()) {
    return;
  }
  QMessageBox* message = OpenMessage(parent, "PrintFailedMessage", QMessageBox::Warning,
                                     QStringLiteral("打印失败，计算单没有打印出来。"), failure);
  message->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  message->open();
}

// No printer, and a system dialog that needs one: offer a PDF file, then ask
// where to save it. The printer lives until the last of these dialogs goes.
void OfferPdf(QWidget& parent, std::unique_ptr<QPrinter> owned, DrawPages draw) {
  QMessageBox* question =
      OpenMessage(parent, "NoPrinterMessage", QMessageBox::Question,
                  QStringLiteral("没有可用的打印机。"), QStringLiteral("可以把计算单保存为 PDF 文件。"));
  QPushButton* save = question->addButton(QStringLiteral("保存为 PDF…"), QMessageBox::AcceptRole);
  question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  QPrinter* printer = owned.release();
  QPointer<QWidget> window(&parent);
  QObject::connect(question, &QMessageBox::finished, question, [=, draw = std::move(draw)] {
    if (question->clickedButton() != save || window == nullptr) {
      delete printer;
      return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* saveDialog = new QFileDialog(window, QStringLiteral("保存为 PDF"),
                                       QDir(folder).filePath(printer->docName() + QStringLiteral(".pdf")),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
    saveDialog->setObjectName(QStringLiteral("SavePdfDialog"));
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setDefaultSuffix(QStringLiteral("pdf"));
    saveDialog->setWindowModality(Qt::WindowModal);
    saveDialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(saveDialog, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(saveDialog, &QFileDialog::fileSelected, saveDialog,
                     [window, printer, draw](const QString& file) {
                       printer->setOutputFormat(QPrinter::PdfFormat);
                       printer->setOutputFileName(file);
                       if (window != nullptr) {
                         PrintAndReport(*window, *printer, draw);
                       }
                     });
    saveDialog->open();
  });
  question->open();
}

}  // namespace

void Print(QWidget& parent, std::string_view jobName, DrawPages draw) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setDocName(FromUtf8(jobName));
  if (const PrintDialogStandIn& standIn = CurrentPrintDialogStandIn()) {
    if (standIn(*printer)) {
      PrintAndReport(parent, *printer, draw);
    }
    return;
  }
  // Without a printer QPrinter falls back to PDF output.
  if (offerPdfWithoutPrinter && printer->outputFormat() != QPrinter::NativeFormat) {
    OfferPdf(parent, std::move(printer), std::move(draw));
    return;
  }
  // open(), not exec(): no event loop of its own, so the handler that asked
  // for printing returns at once and the window waits, blocked, for the
  // answer. The printer lives as long as the dialog.
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QObject::destroyed, [printer = printer.release()] { delete printer; });
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog, window = QPointer<QWidget>(&parent), draw = std::move(draw)](int result) {
                     if (result == QDialog::Accepted && window != nullptr) {
                       PrintAndReport(*window, *dialog->printer(), draw);
                     }
                   });
  dialog->open();
}

bool SetOfferPdfWithoutPrinter(bool offer) {
  return std::exchange(offerPdfWithoutPrinter, offer);
}

PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn) {
  return std::exchange(CurrentPrintDialogStandIn(), std::move(standIn));
}

// ---- Language ------------------------------------------------------------

namespace {

std::unique_ptr<QTranslator>& InstalledQtTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

QStringList QtTranslationFolders() {
  return {QStringLiteral(":/veltrane/translations"),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool UseChineseInterface(const QStringList& folders) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  if (std::unique_ptr<QTranslator>& installed = InstalledQtTranslator()) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  for (const QString& folder : folders) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator.get());
      InstalledQtTranslator() = std::move(translator);
      return true;
    }
  }
  return false;
}

bool UseChineseInterface() {
  return UseChineseInterface(QtTranslationFolders());
}

// ---- Windows -------------------------------------------------------------

namespace {

// The form tells its window object when it is closed: from then on the
// window is not loaded, although Qt deletes the widgets a moment later.
class Form : public QMainWindow {
 public:
  explicit Form(std::function<void()> onClosed) : onClosed_(std::move(onClosed)) {
    setAttribute(Qt::WA_DeleteOnClose);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
      onClosed_();
    }
  }

 private:
  std::function<void()> onClosed_;
};

struct Slot {
  std::unique_ptr<Window> object;
  void (*forget)();
};

// Allocated once and never destroyed: when a lost display ends the program
// through exit(), the QApplication is never destroyed, and the windows must
// not be either, from a static destructor after Qt's font cache is gone.
std::vector<Slot>& Slots() {
  static auto* const windowSlots = new std::vector<Slot>;
  return *windowSlots;
}

// Empties the slots while the application that the windows belong to still
// stands: when it leaves its event loop, or from its destructor (before it
// takes down its widgets) when it is destroyed without having run one.
void EmptySlotsWithApplication() {
  static QPointer<QCoreApplication> hooked;
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || hooked == application) {
    return;
  }
  hooked = application;
  QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                   [] { EmptyWindowSlots(); });
  qAddPostRoutine([] { EmptyWindowSlots(); });
}

int beepCount = 0;

// Activating a window the user has minimised must bring it back: raising
// and activating alone leave it an icon. It comes back in the state it had
// before (normal or maximised), which Qt keeps beside the minimised flag.
void BringToFront(QWidget& window) {
  if (window.isMinimized()) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  }
  window.raise();
  window.activateWindow();
}

}  // namespace

QRect KeptOnScreen(const QRect& window) {
  const QScreen* screen = QGuiApplication::screenAt(window.topLeft());
  if (screen == nullptr) {
    screen = QGuiApplication::primaryScreen();
  }
  if (screen == nullptr) {
    return window;
  }
  const QRect area = screen->availableGeometry();
  QPoint topLeft = window.topLeft();
  // Right and bottom edges in first, then the left and top edges: a window
  // larger than the area keeps its top-left corner on the screen.
  topLeft.setX(std::max(std::min(topLeft.x(), area.x() + area.width() - window.width()), area.x()));
  topLeft.setY(std::max(std::min(topLeft.y(), area.y() + area.height() - window.height()), area.y()));
  return QRect(topLeft, window.size());
}

Window::Window(const WindowSpec& windowSpec) : spec_(windowSpec) {}

Window::~Window() {
  delete form_.data();
}

void Window::Show() {
  if (form_ == nullptr) {
    InitPictures();
    auto* form = new Form([this] { form_ = nullptr; });
    form_ = form;
    form->setObjectName(QString::fromUtf8(spec_.name));
    form->setWindowTitle(QString::fromUtf8(spec_.caption));
    QIcon icon(QString::fromUtf8(spec_.icon));
    icon.addFile(QString::fromUtf8(spec_.largeIcon));
    form->setWindowIcon(icon);
    form->setFont(MakeFont(kWindowDefaultFont));
    auto* client = new QWidget(form);
    form->setCentralWidget(client);

    Build(*form, *client);

    // The window's description places the client area; a menu bar stands above it.
    const QRect clientArea = ToPixels(spec_.clientArea);
    const int menuHeight = form->menuWidget() != nullptr ? form->menuWidget()->sizeHint().height() : 0;
    form->setGeometry(KeptOnScreen(clientArea.adjusted(0, -menuHeight, 0, 0)));

    Load();
  }
  if (!form_->isVisible()) {
    form_->show();
  }
  BringToFront(*form_);
}

void Window::Close() {
  if (form_ != nullptr) {
    form_->close();
  }
}

bool Window::IsLoaded() const {
  return form_ != nullptr;
}

QMainWindow* Window::form() const {
  return form_.data();
}

namespace detail {
void RegisterSlot(std::unique_ptr<Window> object, void (*forget)()) {
  EmptySlotsWithApplication();
  Slots().push_back({std::move(object), forget});
}
}  // namespace detail

QIcon ProgramIcon() {
  InitPictures();
  QIcon icon;
  for (const int pixels : {VELTRANE_ICON_SIZES}) {
    icon.addFile(QStringLiteral(":/veltrane/app-icon-%1.png").arg(pixels), QSize(pixels, pixels));
  }
  return icon;
}

void EndProgram() {
  for (const Slot& slot : Slots()) {
    slot.object->Close();
  }
  QCoreApplication::exit(0);
}

void EmptyWindowSlots() {
  // Taken out first: a window's destruction must not find itself in a slot.
  std::vector<Slot> emptied = std::exchange(Slots(), {});
  for (Slot& slot : emptied) {
    slot.forget();
    slot.object.reset();
  }
  // Windows closed earlier are still waiting for Qt to delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Beep() {
  ++beepCount;
  QApplication::beep();
}

int BeepCount() {
  return beepCount;
}

}  // namespace veltrane::toolkit
