// Veltrane: the window toolkit over Qt Widgets.
#include "ui/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
#ifdef Q_OS_WIN
    // Windows has "宋体" (SimSun) itself. Its GB2312 editions of Kai and
    // FangSong are gone since Windows 8; "楷体" (KaiTi) and "仿宋" (FangSong),
    // which every Windows 10 and 11 has, are the same faces with the full
    // character set. Microsoft YaHei comes last, so that no Chinese text
    // falls back to a Latin font.
    const QString yaHei = QStringLiteral("Microsoft YaHei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("SimSun"), yaHei});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                               {QStringLiteral("楷体"), QStringLiteral("KaiTi"), yaHei});
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"),
                               {QStringLiteral("仿宋"), QStringLiteral("FangSong"), yaHei});
#else
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString heiFallback = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, heiFallback});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {kai, heiFallback});
    // FangSong is a Song face with the slant and strokes of Kai; no free
    // FangSong is packaged, and Ming is the nearer of the two in weight.
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"), {ming, kai, heiFallback});
#endif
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
  QStringList installed = QFont::substitutes(face);
#ifdef Q_OS_WIN
  // Windows looks the face up in its own font list without that cost, and a
  // machine that still has the GB2312 edition of a face gets it.
  installed.prepend(face);
#endif
  if (!installed.isEmpty()) {
    font.setFamilies(installed);
  }
  font.setPointSizeF(resolved.points);
  font.setBold(resolved.bold);
  return font;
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

QWidget* NewControl(QWidget& client, const ControlSpec& controlSpec) {
  const QString caption = QString::fromUtf8(controlSpec.caption);
  switch (controlSpec.kind) {
    case Kind::Label: {
      auto* label = new QLabel(caption, &client);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      return label;
    }
    case Kind::TextField:
      return new QLineEdit(&client);
    case Kind::ComboBox: {
      auto* comboBox = new QComboBox(&client);
      comboBox->setEditable(true);
      comboBox->setInsertPolicy(QComboBox::NoInsert);
      // Neither completion nor matching of typed text: only a pick from the
      // list selects an entry. QComboBox selects (and reports as activated)
      // an entry whose text the user typed when editing finishes; cut that
      // path off.
      comboBox->setCompleter(nullptr);
      QObject::disconnect(comboBox->lineEdit(), &QLineEdit::editingFinished, comboBox, nullptr);
      // A narrow box shows the start of its text, not the end where the
      // caret would stand.
      QLineEdit* edit = comboBox->lineEdit();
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

#ifdef Q_OS_WIN
// Asks, in a save dialog modal to `parent`, where to keep the page as a PDF
// (in the Documents folder, named after the job, unless the user says
// otherwise); draws it there when the user saves, nothing when they cancel.
void SaveAsPdf(QWidget& parent, std::unique_ptr<QPrinter> printer,
               std::function<void(QPrinter&)> draw) {
  auto* dialog = new QFileDialog(&parent, QStringLiteral("没有安装打印机 — 将打印内容保存为 PDF 文件"),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                 QStringLiteral("PDF 文件 (*.pdf)"));
  dialog->setObjectName(QStringLiteral("SaveAsPdfDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("pdf"));
  dialog->selectFile(printer->docName() + QStringLiteral(".pdf"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [printer = std::shared_ptr<QPrinter>(std::move(printer)),
                    draw = std::move(draw)](const QString& file) {
                     printer->setOutputFormat(QPrinter::PdfFormat);
                     printer->setOutputFileName(file);
                     draw(*printer);
                   });
  dialog->open();
}
#endif

}  // namespace

void Print(QWidget& parent, std::string_view jobName, std::function<void(QPrinter&)> draw) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setDocName(FromUtf8(jobName));
  if (const PrintDialogStandIn& standIn = CurrentPrintDialogStandIn()) {
    if (standIn(*printer)) {
      draw(*printer);
    }
    return;
  }
#ifdef Q_OS_WIN
  // Windows' print dialog can only print to an installed printer and does
  // nothing without one; then the sheet can still be kept as a PDF.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    SaveAsPdf(parent, std::move(printer), std::move(draw));
    return;
  }
#endif
  // open(), not exec(): no event loop of its own, so the handler that asked
  // for printing returns at once and the window waits, blocked, for the
  // answer. The printer lives as long as the dialog.
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QObject::destroyed, [printer = printer.release()] { delete printer; });
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog, draw = std::move(draw)](int result) {
                     if (result == QDialog::Accepted) {
                       draw(*dialog->printer());
                     }
                   });
  dialog->open();
}

PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn) {
  return std::exchange(CurrentPrintDialogStandIn(), std::move(standIn));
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
  std::function<void()> empty;
  std::function<void()> close;
};

std::vector<Slot>& Slots() {
  static std::vector<Slot> windowSlots;
  return windowSlots;
}

int beepCount = 0;

}  // namespace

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
    form->setGeometry(clientArea.adjusted(0, -menuHeight, 0, 0));

    Load();
  }
  if (!form_->isVisible()) {
    form_->show();
  }
  form_->raise();
  form_->activateWindow();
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
void RegisterSlot(std::function<void()> empty, std::function<void()> close) {
  Slots().push_back({std::move(empty), std::move(close)});
}
}  // namespace detail

QIcon ProgramIcon() {
  InitPictures();
  QIcon icon;
  for (const int pixels : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/veltrane/app-icon-%1.png").arg(pixels), QSize(pixels, pixels));
  }
  return icon;
}

void EndProgram() {
  for (const Slot& slot : Slots()) {
    slot.close();
  }
  QCoreApplication::exit(0);
}

void EmptyWindowSlots() {
  const std::vector<Slot> emptied = std::exchange(Slots(), {});
  for (const Slot& slot : emptied) {
    slot.empty();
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
