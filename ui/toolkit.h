// Veltrane: the window toolkit the three windows are built on, a thin layer
// over Qt Widgets. Windows describe themselves as data (a window description, a table
// of controls, a table of menu items); this layer turns the data into widgets
// and gives the windows the operations they call: Show window, Close window,
// End program, Beep, Get text and Set text.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class QAction;
class QComboBox;
class QFont;
class QIcon;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPrinter;
class QPushButton;
class QWidget;

namespace veltrane::toolkit {

// ---- Units ---------------------------------------------------------------

// Twips (1/1440 inch) to device-independent pixels at the given logical dpi,
// to the nearest pixel: at 96 dpi 15 twips are 1 pixel. The one place where
// twips become pixels; the default dpi is the primary screen's logical dpi.
//   (15, 96) -> 1   (5985, 96) -> 399   (255, 96) -> 17   (1440, 120) -> 120
int TwipsToPixels(int twips, double logicalDpi);
int TwipsToPixels(int twips);

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

// ---- Fonts and colours ---------------------------------------------------

// A GB2312 font as the windows name it: face, size in points, bold. A font
// without a face stands for the window's default font, "宋体" 9 pt.
struct FontSpec {
  const char* face = nullptr;
  double points = 0;
  bool bold = false;
};

inline constexpr FontSpec kWindowDefaultFont{"宋体", 9};

// The QFont for a font description. The faces "宋体", "楷体_GB2312" and "仿宋_GB2312" are
// mapped onto installed fonts that cover GB2312 (Ming, Kai, and Ming again for
// FangSong, of which no free font is packaged), each falling back to
// WenQuanYi Zen Hei, so that no Chinese text falls back to a Latin font.
// On Windows the face is asked for as it is, then "宋体" falls back to SimSun,
// "楷体_GB2312" to "楷体"/KaiTi and "仿宋_GB2312" to "仿宋"/FangSong, each last
// to Microsoft YaHei.
QFont MakeFont(const FontSpec& font);

// A colour written &H00BBGGRR: blue in the high byte, red in the low byte.
//   0x00C0FFFF -> RGB(255, 255, 192) light yellow   0x00FF0000 -> RGB(0, 0, 255)
using BgrColor = std::uint32_t;
inline constexpr BgrColor kSystemColor = 0xFFFFFFFF;  // the toolkit's default

// ---- Controls as data ----------------------------------------------------

enum class Kind {
  Label,       // QLabel, wraps at its width, takes no focus
  TextField,   // QLineEdit: single line, left aligned, no length limit
  ComboBox,    // editable QComboBox; its list comes from the window
  PushButton,  // QPushButton, never a default button
  PictureBox,  // a framed box showing a picture from its top-left corner;
               // on a high-dpi screen its "@2x" twin, at the same size
  StatusBar,   // a status bar that keeps to the bottom edge at full width
};

// One row of a window's control table. Tab indices order the focus chain;
// the control with the lowest index that takes the focus has it at opening.
struct ControlSpec {
  const char* name;     // objectName, the name the documents use
  Kind kind;
  const char* caption;  // label or button caption, combo edit text, picture
                        // resource; fields start empty whatever it says
  TwipsRect rect;       // in the client area
  int tabIndex;
  FontSpec font = {};   // no face: the window's default font
  BgrColor backColor = kSystemColor;
  BgrColor foreColor = kSystemColor;
};

// One menu item. Items whose parent is null stand on the menu bar; an item
// that is some other item's parent opens a drop-down menu of those items.
// The item's action carries its name as objectName.
struct MenuSpec {
  const char* name;
  const char* caption;
  const char* parent = nullptr;
};

// Status bar panels, left to right.
enum class PanelKind { Text, Date, Time };
struct PanelSpec {
  PanelKind kind;
  int widthTwips;
  int minWidthTwips;
  const char* text = "";  // for PanelKind::Text
};

// The controls a table made, by name.
class Controls {
 public:
  template <class Widget>
  Widget* get(const char* name) const {
    return qobject_cast<Widget*>(find(name));
  }
  void add(const char* name, QWidget* widget) { byName_[name] = widget; }

 private:
  QWidget* find(const char* name) const;
  std::map<std::string, QWidget*, std::less<>> byName_;
};

// Creates the table's controls in the client area: names, captions, places,
// fonts, colours, focus chain and initial focus.
Controls CreateControls(QWidget& client, std::span<const ControlSpec> table);

// Which label stands beside a field, and the name a screen reader announces
// for the field. The label becomes the field's buddy (its captions carry no
// '&', so no access key comes with it, and nothing of the focus order
// changes). The accessible name is the label's caption unless the row gives
// one: two fields whose labels read alike get names that tell them apart, and
// a field with no label beside it gets one all the same.
struct FieldLabelSpec {
  const char* field;
  const char* label;                     // null: no label stands beside it
  const char* accessibleName = nullptr;  // null: the label's caption
};
void LabelFields(const Controls& controls, std::span<const FieldLabelSpec> table);

// The label whose buddy the field is, or null.
QLabel* LabelOf(const QWidget* field);

// Appends an entry to a combo box's list, as the window fills it before it is
// shown: the edit text stays and no entry becomes selected; nothing is raised
// that the window acts on.
void AddItem(QComboBox* comboBox, std::string_view entry);

// Builds the menu bar of a window from its items, in table order.
void CreateMenu(QMainWindow& form, std::span<const MenuSpec> table);
QAction* MenuItem(QMainWindow& form, const char* name);

// Fills a status bar control with its panels. Date panels show "yyyy-MM-dd",
// time panels "HH:mm"; both renew themselves at every full minute.
void SetPanels(QWidget& statusBar, std::span<const PanelSpec> panels);

// Where date and time panels read the time. Tests replace it (restoring the
// previous one afterwards); the program uses the system clock.
using Clock = std::function<QDateTime()>;
Clock SetClock(Clock clock);  // returns the previous clock

// The date and the time as the date and time panels show them now, from the
// same clock: "2007-11-15" and "11:28".
std::string DateText();
std::string TimeText();

// ---- Texts ---------------------------------------------------------------

// Get text: the UTF-8 text a field or a combo box shows now.
std::string GetText(const QLineEdit* field);
std::string GetText(const QComboBox* comboBox);
std::string GetText(const QLabel* label);  // its caption; empty for null

// Set text: the field shows the new text. When it differs from the old one,
// QLineEdit raises textChanged, and so the field's Change runs, before this
// returns; an unchanged text raises nothing.
void SetText(QLineEdit* field, std::string_view text);

// Observes every Set text before it writes: the field, the new text, the
// nesting depth (1 = not inside another Set text) and whether the text is new.
// For tests; returns the previous observer.
using SetTextObserver =
    std::function<void(const QLineEdit& field, const QString& text, int depth, bool isNew)>;
SetTextObserver SetSetTextObserver(SetTextObserver observer);

// ---- Events --------------------------------------------------------------

// Click of a button or a menu item; Change of a text field (every change of
// its text, typed or set); Click of a combo box (the user picked an entry from
// its list, by mouse or arrow key; typing into the edit part, even a list
// entry's text followed by Enter, raises none).
void OnClick(QPushButton* button, std::function<void()> handler);
void OnClick(QAction* item, std::function<void()> handler);
void OnChange(QLineEdit* field, std::function<void()> handler);
void OnClick(QComboBox* comboBox, std::function<void()> handler);

// ---- Printing ------------------------------------------------------------

// Print: opens the system print dialog over `parent`, modal to that window,
// and returns at once. The printer starts on A4 paper with `jobName` as the
// document's name. When the user accepts the dialog, `draw` runs with the
// printer as the dialog set it up, and the job is finished when it returns;
// when the user cancels, nothing runs and nothing is printed. On Windows with
// no printer installed, where the system dialog cannot print at all, a save
// dialog ("SaveAsPdfDialog") asks for a PDF file instead and `draw` prints
// into the file the user saves.
void Print(QWidget& parent, std::string_view jobName, std::function<void(QPrinter&)> draw);

// Stands in for the user at the print dialog (for tests): it gets the printer
// as the dialog would show it, sets it up, and tells whether the user
// accepted. While one is set, Print asks it instead of opening the dialog and
// draws before it returns. Returns the previous stand-in; an empty one brings
// the system dialog back.
using PrintDialogStandIn = std::function<bool(QPrinter& printer)>;
PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn);

// ---- Windows -------------------------------------------------------------

struct WindowSpec {
  const char* name;       // objectName of the window
  const char* caption;
  const char* icon;       // resource paths of the 32 and 64 pixel icons
  const char* largeIcon;
  TwipsRect clientArea;   // on the screen
};

// A window object: one per window class, living in its class's slot from the
// first opening until the program ends. Its controls exist only while the
// window is loaded; the object and the members of the class stay.
class Window {
 public:
  explicit Window(const WindowSpec& windowSpec);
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
  QMainWindow* form() const;  // null while not loaded

 protected:
  // Creates, places and wires the controls in the client area (and the
  // menu bar on the form).
  virtual void Build(QMainWindow& form, QWidget& client) = 0;
  // Runs each time the window is loaded, after its controls are created.
  virtual void Load() {}

 private:
  const WindowSpec& spec_;
  QPointer<QMainWindow> form_;
};

namespace detail {
void RegisterSlot(std::function<void()> empty, std::function<void()> close);
}

// The window object of class W in its program-wide slot, created the first
// time it is asked for.
template <class W>
W& WindowObject() {
  static std::unique_ptr<W> slot;
  if (!slot) {
    slot = std::make_unique<W>();
    detail::RegisterSlot([] { slot.reset(); },
                         [] { if (slot) slot->Close(); });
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

// Destroys every window object and empties the slots (at the end of the
// program, and between tests).
void EmptyWindowSlots();

// Beep: the system's default sound. BeepCount tells how often it sounded.
void Beep();
int BeepCount();

}  // namespace veltrane::toolkit
