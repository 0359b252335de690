// Veltrane: controls as data. A window describes its controls in a table
// (name, kind, caption, twips rectangle, tab index, font, colours) and its
// menu in another; this layer turns the rows into widgets, stands each
// field's label beside it, fills combo box lists and finds a control by name.
#pragma once

#include <QWidget>

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "ui/toolkit/units.h"

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;

namespace veltrane::toolkit {

enum class ControlKind {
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
struct ControlRow {
  const char* name;     // objectName, the name the documents use
  ControlKind kind;
  const char* caption;  // label or button caption, combo edit text, picture
                        // resource; fields start empty whatever it says
  TwipsRect rect;       // in the client area
  int tabIndex;
  FontLayout font = {};   // no face: the window's default font
  BgrColor backColor = kSystemColor;
  BgrColor foreColor = kSystemColor;
};

// One menu item. Items whose parent is null stand on the menu bar; an item
// that is some other item's parent opens a drop-down menu of those items.
// The item's action carries its name as objectName.
struct MenuRow {
  const char* name;
  const char* caption;
  const char* parent = nullptr;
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
Controls CreateControls(QWidget& client, std::span<const ControlRow> table);

// Which label stands beside a field, and the name a screen reader announces
// for the field. The label becomes the field's buddy (its captions carry no
// '&', so no access key comes with it, and nothing of the focus order
// changes). The accessible name is the label's caption unless the row gives
// one: two fields whose labels read alike get names that tell them apart, and
// a field with no label beside it gets one all the same.
struct FieldLabelRow {
  const char* field;
  const char* label;                     // null: no label stands beside it
  const char* accessibleName = nullptr;  // null: the label's caption
};
void LabelFields(const Controls& controls, std::span<const FieldLabelRow> table);

// The label whose buddy the field is, or null.
QLabel* LabelOf(const QWidget* field);

// Appends an entry to a combo box's list, as the window fills it before it is
// shown: the edit text stays and no entry becomes selected; nothing is raised
// that the window acts on.
void AddItem(QComboBox* comboBox, std::string_view entry);

// Builds the menu bar of a window from its items, in table order.
void CreateMenu(QMainWindow& form, std::span<const MenuRow> table);
QAction* MenuItem(QMainWindow& form, const char* name);

}  // namespace veltrane::toolkit
