// SPDX-License-Identifier: MIT
// Veltrane: controls as data. A window describes its controls in a table
// (name, member, kind, caption, twips rectangle, tab index, label, font,
// colours) and its menu in another; this layer turns the rows into widgets,
// sets the window's members to them, stands each field's label beside it
// and fills combo box lists, checking every name when the window is built.
#pragma once

// Complete types for the tables' members.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ui/toolkit/units.h"

class QMenu;

namespace veltrane::toolkit {

enum class ControlKind {
  Label,       // QLabel, wraps at its width, takes no focus
  TextField,   // a Field (field.h): single line, left aligned, up to
               // kFieldMostCharacters characters
  ComboBox,    // editable QComboBox, a Field its edit part; its list
               // comes from the window
  PushButton,  // QPushButton, never a default button; Space, Return and
               // Enter press it while it has the focus
  PictureBox,  // a framed box showing a picture from its top-left corner;
               // on a high-dpi screen its "@2x" twin, at the same size
  StatusBar,   // a status bar that keeps to the bottom edge at full width
};

// ---- A window's controls as tables ---------------------------------------
//
// A window holds its controls in a struct of QPointer members named as its
// tables name the controls, and each row of its tables carries the member
// that holds its control, and for a field the label beside it:
//   using C = Form4::Controls;
//   constexpr std::array kControls = {
//       ControlRow<C>{"Text1", &C::Text1, ControlKind::TextField, "", {...}, 4, {"Label3"}},
//       ControlRow<C>{"Label3", {}, ControlKind::Label, "导线截面", {...}, 16}, ...};
//   CreateControlsOrDie("Form4", client, controls_, kControls);
// Every name, member and label is checked when the window is built, so that
// a misspelt name cannot leave a member null or a field without its label
// and its accessible name, and a field that never shows its figures, without
// a word.

// A member that holds a control of one of the kinds a table makes; none
// ({}) for a control the window does not reach, such as a label.
template <class Members>
using ControlMember =
    std::variant<std::monostate, QPointer<QLineEdit> Members::*, QPointer<QComboBox> Members::*,
                 QPointer<QPushButton> Members::*, QPointer<QLabel> Members::*,
                 QPointer<QStatusBar> Members::*, QPointer<QWidget> Members::*>;

// Which label stands beside a field, and the name a screen reader announces
// for the field. The label becomes the field's buddy (its captions carry no
// '&', so no access key comes with it, and nothing of the focus order
// changes). The accessible name is the label's caption unless the row gives
// one: two fields whose labels read alike get names that tell them apart, and
// a field with no label beside it gets one all the same.
struct FieldLabel {
  const char* label = nullptr;           // a Label row of the same table; null: none
  const char* accessibleName = nullptr;  // null: the label's caption
};

// One row of a window's control table. Tab indices order the focus chain;
// the control with the lowest index that takes the focus has it at opening.
template <class Members>
struct ControlRow {
  const char* name;  // objectName, the name the documents use
  ControlMember<Members> member;
  ControlKind kind;
  const char* caption;  // label or button caption, combo edit text, picture
                        // resource; fields start empty whatever it says
  TwipsRect rect;       // in the client area
  int tabIndex;
  FieldLabel label = {};
  FontLayout font = {};  // no face: the window's default font
  BgrColor backColor = kSystemColor;
  BgrColor foreColor = kSystemColor;
};

// One menu item. Items whose parent is null stand on the menu bar; an item
// that is some other item's parent opens a drop-down menu of those items,
// and comes before them. The item's action carries its name as objectName,
// and so does the drop-down menu it opens.
template <class Members>
struct MenuRow {
  const char* name;
  QPointer<QAction> Members::*member;
  const char* caption;
  const char* parent = nullptr;
};

// The label whose buddy the field is, or null.
QLabel* LabelOf(const QWidget* field);

// Appends an entry to a combo box's list, as the window fills it before it is
// shown: the edit text stays and no entry becomes selected; nothing is raised
// that the window acts on.
void AddItem(QComboBox* comboBox, std::string_view entry);

namespace detail {

// A control row without its member.
struct ControlParts {
  const char* name;
  ControlKind kind;
  const char* caption;
  TwipsRect rect;
  int tabIndex;
  FieldLabel label;
  FontLayout font;
  BgrColor backColor;
  BgrColor foreColor;
};

// Makes a window's controls and menu items row by row, and gathers what is
// wrong with its tables, one fault a line.
class ControlsMaker {
 public:
  explicit ControlsMaker(QWidget& client);
  ControlsMaker(const ControlsMaker&) = delete;
  ControlsMaker& operator=(const ControlsMaker&) = delete;

  QWidget* MakeControl(const ControlParts& row);
  // `opensMenu`: some item of the table has this one as its parent.
  QAction* MakeMenuItem(const char* name, const char* caption, const char* parent, bool opensMenu);
  void Fault(const char* name, const std::string& what);

  // Stands each label beside its field, orders the focus chain, gives the
  // first control the focus; returns the faults.
  std::vector<std::string> Finish();

 private:
  // Adds a fault when a control or menu item of this name was made before.
  void CheckNameIsNew(const char* name);

  QWidget& client_;
  std::vector<std::pair<ControlParts, QWidget*>> controls_;  // in table order
  std::map<std::string, QMenu*, std::less<>> menus_;         // by parent name
  std::vector<std::string> names_;
  std::vector<std::string> faults_;
};

// Ends the program with the window's faults, one a line (qFatal).
[[noreturn]] void FailBinding(const char* window, const std::vector<std::string>& faults);

template <class Pointer>
struct PointerTarget;
template <class Widget>
struct PointerTarget<QPointer<Widget>> {
  using type = Widget;
};

// Sets `member` of `members` to `control` when the member can hold it.
template <class Members, class Member>
void Hold(Members& members, Member member, QObject* control, const char* name, ControlsMaker& maker) {
  using Widget = typename PointerTarget<std::remove_cvref_t<decltype(members.*member)>>::type;
  if (auto* held = qobject_cast<Widget*>(control)) {
    members.*member = held;
  } else {
    maker.Fault(name, std::string("a ") + control->metaObject()->className() + ", but its member holds a " +
                          Widget::staticMetaObject.className());
  }
}

}  // namespace detail

// Creates the table's controls in the client area (names, captions, places,
// fonts, colours, labels beside fields, accessible names, focus chain and
// initial focus) and the menu on the QMainWindow whose client area it is,
// and sets each row's member to the control or action it made. Returns what
// is wrong with the tables, one fault a line, empty when nothing is:
//   "Text3: in the window's tables, bound to no member"
//   "Text1: a veltrane::toolkit::Field, but its member holds a QPushButton"
//   "Text2: its member already holds Text1"
//   "Text1: its label Label33 is no label in the window's table"
//   "Text1: more than one control or menu item of this name"
//   "打印1: its parent 文件2 is no menu item before it"
// A member whose control is of another type is left null.
template <class Members>
std::vector<std::string> CreateControls(QWidget& client, Members& members,
                                        std::type_identity_t<std::span<const ControlRow<Members>>> controls,
                                        std::type_identity_t<std::span<const MenuRow<Members>>> menu = {}) {
  detail::ControlsMaker maker(client);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlRow<Members>& row = controls[i];
    QWidget* widget = maker.MakeControl({row.name, row.kind, row.caption, row.rect, row.tabIndex, row.label,
                                         row.font, row.backColor, row.foreColor});
    if (std::holds_alternative<std::monostate>(row.member)) {
      if (row.kind != ControlKind::Label) {
        maker.Fault(row.name, "in the window's tables, bound to no member");
      }
      continue;
    }
    std::visit(
        [&](auto member) {
          if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
            detail::Hold(members, member, widget, row.name, maker);
          }
        },
        row.member);
    for (std::size_t earlier = 0; earlier < i; ++earlier) {
      if (controls[earlier].member == row.member) {
        maker.Fault(row.name, std::string("its member already holds ") + controls[earlier].name);
      }
    }
  }
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const MenuRow<Members>& row = menu[i];
    const bool opensMenu = std::any_of(menu.begin(), menu.end(), [&row](const MenuRow<Members>& item) {
      return item.parent != nullptr && std::string_view(item.parent) == row.name;
    });
    QAction* action = maker.MakeMenuItem(row.name, row.caption, row.parent, opensMenu);
    if (row.member == nullptr) {
      maker.Fault(row.name, "in the window's tables, bound to no member");
      continue;
    }
    members.*row.member = action;
    for (std::size_t earlier = 0; earlier < i; ++earlier) {
      if (menu[earlier].member == row.member) {
        maker.Fault(row.name, std::string("its member already holds ") + menu[earlier].name);
      }
    }
  }
  return maker.Finish();
}

// CreateControls, ending the program with the faults when there are any: a
// wrong table is a fault of the program, found the first time the window
// opens in any test.
template <class Members>
void CreateControlsOrDie(const char* windowName, QWidget& client, Members& members,
                         std::type_identity_t<std::span<const ControlRow<Members>>> controls,
                         std::type_identity_t<std::span<const MenuRow<Members>>> menu = {}) {
  const std::vector<std::string> faults = CreateControls(client, members, controls, menu);
  if (!faults.empty()) {
    detail::FailBinding(windowName, faults);
  }
}

}  // namespace veltrane::toolkit
