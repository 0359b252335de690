// SPDX-License-Identifier: MIT
// Veltrane: windows and their slots.
#include "ui/toolkit/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ui/toolkit/test_hooks.h"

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

namespace {

// A window class's slot: its window object, and how to clear the class's
// pointer to it when the slot is emptied.
struct WindowSlot {
  std::unique_ptr<Window> object;
  void (*forget)();
};

struct WindowSlots {
  // The window objects, in the order they were first asked for. Filled by
  // RegisterSlot, emptied by EmptyWindowSlots.
  std::vector<WindowSlot> filled;
  // The application whose end empties the slots, hooked once by the first
  // RegisterSlot after it was made.
  QPointer<QCoreApplication> emptiedWith;
};

// Allocated once and never destroyed: when a lost display ends the program
// through exit(), the QApplication is never destroyed, and the windows must
// not be either, from a static destructor after Qt's font cache is gone.
WindowSlots& Slots() {
  static auto* const windowSlots = new WindowSlots;
  return *windowSlots;
}

// How often Beep sounded; Beep alone counts it, tests read it.
int beepCount = 0;

// The top-level widget of a loaded window: the QMainWindow that holds its
// menu bar and client area. It tells its window object when it is closed:
// from then on the window is not loaded, although Qt deletes the widgets a
// moment later.
class LoadedWindowWidget : public QMainWindow {
 public:
  explicit LoadedWindowWidget(std::function<void()> onClosed) : onClosed_(std::move(onClosed)) {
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

// Windows that the program takes down as it ends are not a user closing the
// last window. Qt 6.5 and later answer that by posting a Quit event, which
// would end the next event loop run (a test's) or, delivered in the same batch
// of posted events, override the exit code the loop was ended with; Qt 6.4
// quit at once. While this lives, closing the last window does neither.
class QuitOnLastWindowClosedOff {
 public:
  QuitOnLastWindowClosedOff() : before_(QGuiApplication::quitOnLastWindowClosed()) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
  }
  ~QuitOnLastWindowClosedOff() { QGuiApplication::setQuitOnLastWindowClosed(before_); }
  QuitOnLastWindowClosedOff(const QuitOnLastWindowClosedOff&) = delete;
  QuitOnLastWindowClosedOff& operator=(const QuitOnLastWindowClosedOff&) = delete;

 private:
  bool before_;
};

// Empties the window slots when it is destroyed, which is how the emptying
// waits for the event loop to have ended (below).
class SlotEmptier : public QObject {
 public:
  ~SlotEmptier() override { EmptyWindowSlots(); }
};

// Empties the slots while the application that the windows belong to still
// stands: once it has left its event loop, or from its destructor (before it
// takes down its widgets) when it is destroyed without having run one.
//
// Qt 6.4 emits aboutToQuit after the loop has ended; Qt 6.5 and later emit it
// from QCoreApplication::exit(), while the loop is still in the middle of a
// batch of posted events. Taking the windows down there would deliver events
// that were queued after the exit (their deletion sends the posted deferred
// deletes, which widens the batch). So inside a loop the emptying is posted
// as a deferred delete, which exec() delivers once its loop has ended.
void EmptySlotsWithApplication() {
  QPointer<QCoreApplication>& hooked = Slots().emptiedWith;
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || hooked == application) {
    return;
  }
  hooked = application;
  QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
    if (QThread::currentThread()->loopLevel() == 0) {
      EmptyWindowSlots();
    } else {
      (new SlotEmptier)->deleteLater();
    }
  });
  qAddPostRoutine([] { EmptyWindowSlots(); });
}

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

// Fits `dialog` with its frame into the available area of its screen.
void FitIntoScreen(QDialog& dialog) {
  const QScreen* screen = dialog.screen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  const QRect frame = dialog.frameGeometry();
  const QRect inside = dialog.geometry();
  // The window manager's frame round the dialog (none before it is mapped,
  // and none on the offscreen platform).
  const QMargins frameMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                              frame.right() - inside.right(), frame.bottom() - inside.bottom());
  const QSize most = area.size().shrunkBy(frameMargins).expandedTo(QSize(1, 1));
  if (dialog.minimumWidth() > most.width() || dialog.minimumHeight() > most.height()) {
    // A layout that holds its widget at least at its own minimum would put
    // the size back at once; the dialog's own minimum, lowered, holds.
    if (QLayout* layout = dialog.layout();
        layout != nullptr && (layout->sizeConstraint() == QLayout::SetMinimumSize ||
                              layout->sizeConstraint() == QLayout::SetFixedSize ||
                              layout->sizeConstraint() == QLayout::SetMinAndMaxSize)) {
      layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(most));
  }
  if (dialog.width() > most.width() || dialog.height() > most.height()) {
    dialog.resize(dialog.size().boundedTo(most));
  }
  const QRect framed = QRect(dialog.pos(), dialog.size().grownBy(frameMargins));
  if (!area.contains(framed)) {
    QPoint topLeft = framed.topLeft();
    topLeft.setX(std::max(std::min(topLeft.x(), area.x() + area.width() - framed.width()), area.x()));
    topLeft.setY(std::max(std::min(topLeft.y(), area.y() + area.height() - framed.height()), area.y()));
    dialog.move(topLeft);  // move() places the frame's top left
  }
}

// The watch of KeepDialogsOnScreen, on the application: Qt opens its own
// dialogs (the print dialog's printer properties) where no window of the
// program can reach them but through their events.
class DialogsOnScreen : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && watched->isWidgetType()) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      // A resize before the dialog is shown is fitted when it shows.
      if (dialog != nullptr && dialog->isWindow() && !fitting_ &&
          (event->type() == QEvent::Show || dialog->isVisible())) {
        // Resizing and moving raise events of their own, which find it fitted.
        fitting_ = true;
        FitIntoScreen(*dialog);
        fitting_ = false;
      }
    }
    return false;
  }

 private:
  bool fitting_ = false;
};

}  // namespace

void KeepDialogsOnScreen() {
  // One watch for the application, which deletes it (and a later
  // application gets its own).
  static QPointer<DialogsOnScreen> watch;
  if (qApp != nullptr && watch == nullptr) {
    watch = new DialogsOnScreen(qApp);
    qApp->installEventFilter(watch);
  }
}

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

Window::Window(const WindowLayout& windowLayout) : layout_(windowLayout) {}

Window::~Window() { delete form_.data(); }

void Window::Show() {
  KeepDialogsOnScreen();
  if (form_ == nullptr) {
    InitPictures();
    auto* form = new LoadedWindowWidget([this] { form_ = nullptr; });
    form_ = form;
    form->setObjectName(QString::fromUtf8(layout_.name));
    form->setWindowTitle(QString::fromUtf8(layout_.caption));
    QIcon icon(QString::fromUtf8(layout_.icon));
    icon.addFile(QString::fromUtf8(layout_.largeIcon));
    form->setWindowIcon(icon);
    form->setFont(MakeFont(kWindowDefaultFont));
    auto* client = new QWidget(form);
    form->setCentralWidget(client);

    Build(*form, *client);

    // The window's description places the client area; a menu bar stands above it.
    // Its height is the one the window's layout gives it, for the window's
    // width: heightForWidth, not sizeHint, which leaves out the style's space
    // below the menu bar (1 px in the Windows styles, none in Fusion).
    const QRect clientArea = ToPixels(layout_.clientArea);
    const int menuHeight =
        form->menuWidget() != nullptr ? form->menuWidget()->heightForWidth(clientArea.width()) : 0;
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

bool Window::IsLoaded() const { return form_ != nullptr; }

QMainWindow* Window::form() const { return form_.data(); }

namespace detail {
void RegisterSlot(std::unique_ptr<Window> object, void (*forget)()) {
  EmptySlotsWithApplication();
  Slots().filled.push_back({std::move(object), forget});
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
  const QuitOnLastWindowClosedOff ending;
  for (const WindowSlot& slot : Slots().filled) {
    slot.object->Close();
  }
  QCoreApplication::exit(0);
}

void EmptyWindowSlots() {
  const QuitOnLastWindowClosedOff ending;
  // Taken out first: a window's destruction must not find itself in a slot.
  std::vector<WindowSlot> emptied = std::exchange(Slots().filled, {});
  for (WindowSlot& slot : emptied) {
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

// ---- ui/toolkit/test_hooks.h ------------------------------------------------

int BeepCount() { return beepCount; }

}  // namespace veltrane::toolkit
