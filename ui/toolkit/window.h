// SPDX-License-Identifier: MIT
// Veltrane: windows and their slots: a window object per window class that
// outlives its widgets, Show window and Close window, where a window opens
// on the screen, End program, the program icon and Beep.
#pragma once

#include <QPointer>
#include <QRect>

#include <memory>

#include "ui/toolkit/units.h"

class QIcon;
class QMainWindow;
class QWidget;

namespace veltrane::toolkit {

// A window's own row: its name, caption, icons and where its client area
// stands on the screen.
struct WindowLayout {
  const char* name;  // objectName of the window
  const char* caption;
  const char* icon;  // resource paths of the 32 and 64 pixel icons
  const char* largeIcon;
  TwipsRect clientArea;  // on the screen
};

// Where a window opens: at `window` (in pixels, the client area with its menu
// bar) where it lies wholly inside the available area of the screen it is on,
// else moved in just far enough that it does; a window larger than that area
// keeps its top-left corner there. On an 800 x 600 screen:
//   (291, 192, 399, 350) -> unchanged    (600, 400, 399, 350) -> (401, 250, 399, 350)
//   (291, 192, 900, 700) -> (0, 0, 900, 700)
QRect KeptOnScreen(const QRect& window);

// Every dialog the program opens (its message boxes, Qt's print dialog with
// its options shown, the printer properties that dialog opens) keeps within
// the available area of its screen, so that its buttons stay in the mouse's
// reach on a small screen or at a large scale: each time one is shown or
// resized, one larger than the area is made as large as the area, its
// minimum size lowered to that where it was more, and one that reaches past
// the area is moved in, frame and all. A dialog that fits stays as it is.
// Window::Show starts the watch; calling it again changes nothing.
//   on a 512 x 384 area: a dialog of 406 x 564 -> 406 x 384, its top at the area's top
void KeepDialogsOnScreen();

// A window object: one per window class, living in its class's slot from the
// first opening until the program ends. Its controls exist only while the
// window is loaded; the object and the members of the class stay.
class Window {
 public:
  explicit Window(const WindowLayout& windowLayout);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Show window, modeless and without owner: loads the window if it is not
  // loaded (its Load runs before it is first drawn), shows and activates it.
  // An already visible window is only activated. Returns at once.
  void Show();
  // Close window: the window leaves the screen and its controls are
  // destroyed; this object stays. The program ends when no window is open.
  void Close();

  bool IsLoaded() const;
  // The top-level widget (menu bar and client area); null while not loaded.
  QMainWindow* form() const;

 protected:
  // Creates, places, binds and wires the controls in the client area (and
  // the menu bar on the form, the window's top-level widget).
  virtual void Build(QMainWindow& form, QWidget& client) = 0;
  // Runs each time the window is loaded, after its controls are created.
  virtual void Load() {}

 private:
  const WindowLayout& layout_;
  QPointer<QMainWindow> form_;
};

namespace detail {
// Hands a new window object to the program's slots, which own it until
// EmptyWindowSlots; `forget` clears its class's pointer to it then.
void RegisterSlot(std::unique_ptr<Window> object, void (*forget)());
}  // namespace detail

// The window object of class W in its program-wide slot, created the first
// time it is asked for. The function-local pointer does not own the object:
// the slots do, and they are emptied while the application still stands (when
// it leaves its event loop or is destroyed). A static that owned a window
// would delete widgets after Qt's own statics, when a lost display ends the
// program through exit().
template <class W>
W& WindowObject() {
  static W* slot = nullptr;
  if (slot == nullptr) {
    auto object = std::make_unique<W>();
    slot = object.get();
    detail::RegisterSlot(std::move(object), [] { slot = nullptr; });
  }
  return *slot;
}

template <class W>
void ShowWindow() {
  WindowObject<W>().Show();
}

// The program's own icon at every size it is drawn in (16 to 256 pixels):
// what the desktop shows for the program where no window icon applies, such
// as on the print dialog and on the program's group in a task switcher.
QIcon ProgramIcon();

// End program: closes every window at once and leaves the event loop.
void EndProgram();

// Destroys every window object and empties the slots: when the application
// leaves its event loop or is destroyed, whichever comes first, and between
// tests. Never from a static destructor.
void EmptyWindowSlots();

// Beep: the system's default sound.
void Beep();

}  // namespace veltrane::toolkit
