// SPDX-License-Identifier: MIT
// Veltrane: controls as data. A window describes its controls in a table
// (name, kind, caption, twips rectangle, tab index, font, colours) and its
// menu in another; this layer turns the rows into widgets, stands each
// field's label beside it, fills combo box lists, and binds the window's
// members to its tables, checking the names when the window is built.
#pragma once

// Complete types for the binding's members.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ui/toolkit/units.h"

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
class ControlsByName {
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
ControlsByName CreateControls(QWidget& client, std::span<const ControlRow> table);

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
void LabelFields(const ControlsByName& controls, std::span<const FieldLabelRow> table);

// The label whose buddy the field is, or null.
QLabel* LabelOf(const QWidget* field);

// Appends an entry to a combo box's list, as the window fills it before it is
// shown: the edit text stays and no entry becomes selected; nothing is raised
// that the window acts on.
void AddItem(QComboBox* comboBox, std::string_view entry);

// Builds the menu bar of a window from its items, in table order.
void CreateMenu(QMainWindow& form, std::span<const MenuRow> table);

// ---- Binding a window's members to its tables ----------------------------
//
// A window holds its controls in a struct of QPointer members named as its
// tables name the controls, and binds them in one table of its own:
//   constexpr std::array kBindings = {
//       Binding{"Text1", &Form1::Controls::Text1},
//       Binding{"打印1", &Form1::Controls::打印1}, ...};
//   BindControlsOrDie("Form1", form, controls_, kBindings, kControls, kMenu);
// The window's tables and its bindings are checked against each other each
// time it is built, so that a misspelt name cannot leave a member null, and
// a field that never shows its figures, without a word.

// A member that holds a control of one of the kinds a table makes, or a
// menu item's action.
template <class Members>
using ControlMember =
    std::variant<QPointer<QLineEdit> Members::*, QPointer<QComboBox> Members::*,
                 QPointer<QPushButton> Members::*, QPointer<QLabel> Members::*,
                 QPointer<QStatusBar> Members::*, QPointer<QWidget> Members::*,
                 QPointer<QAction> Members::*>;

// One row of a window's binding table: the name of a control (or menu item)
// in the window's tables and the member that holds it.
template <class Members>
struct BindingRow {
  const char* name;
  ControlMember<Members> member;
};

namespace detail {
// The object named `name` under `window` that is a `type`, or null with a
// fault added: no object of that name, or none of that name is a `type`.
QObject* FindBound(const QWidget& window, const char* name, const QMetaObject& type,
                   std::vector<std::string>& faults);
// Adds a fault for every control row (but labels, which windows reach
// through LabelOf) and every menu row whose name is not in `bound`, and for
// every name bound more than once.
void CheckAllBound(std::span<const ControlRow> controls, std::span<const MenuRow> menu,
                   const std::vector<std::string_view>& bound, std::vector<std::string>& faults);
// Ends the program with the window's faults, one a line (qFatal).
[[noreturn]] void FailBinding(const char* window, const std::vector<std::string>& faults);

template <class Pointer>
struct PointerTarget;
template <class Widget>
struct PointerTarget<QPointer<Widget>> {
  using type = Widget;
};
}  // namespace detail

// Sets each bound member to its control under `window` (the window's
// QMainWindow, which holds the client area's controls and the menu's
// actions) and returns what is wrong, one fault a line, empty when nothing
// is:
//   "Text12: no control of this name"
//   "Text1: no QPushButton of this name"        (the member's type is wrong)
//   "Text3: in the window's tables, bound to no member"
//   "Text1: bound more than once"
// A member whose control is missing or of another type is left null.
template <class Members>
std::vector<std::string> BindControls(const QWidget& window, Members& members,
                                      std::type_identity_t<std::span<const BindingRow<Members>>> bindings,
                                      std::span<const ControlRow> controls,
                                      std::span<const MenuRow> menu = {}) {
  std::vector<std::string> faults;
  std::vector<std::string_view> bound;
  for (const BindingRow<Members>& row : bindings) {
    std::visit(
        [&](auto member) {
          using Widget = typename detail::PointerTarget<
              std::remove_cvref_t<decltype(members.*member)>>::type;
          QObject* found = detail::FindBound(window, row.name, Widget::staticMetaObject, faults);
          members.*member = static_cast<Widget*>(found);
        },
        row.member);
    bound.push_back(row.name);
  }
  detail::CheckAllBound(controls, menu, bound, faults);
  return faults;
}

// BindControls, ending the program with the faults when there are any: a
// wrong binding is a fault of the program, found the first time the window
// opens in any test.
template <class Members>
void BindControlsOrDie(const char* windowName, const QWidget& window, Members& members,
                       std::type_identity_t<std::span<const BindingRow<Members>>> bindings,
                       std::span<const ControlRow> controls, std::span<const MenuRow> menu = {}) {
  const std::vector<std::string> faults = BindControls(window, members, bindings, controls, menu);
  if (!faults.empty()) {
    detail::FailBinding(windowName, faults);
  }
}

}  // namespace veltrane::toolkit
