// SPDX-License-Identifier: MIT
// Veltrane: what a screen reader announces for each field and list of the
// windows: a name taken from the label beside it, with that label as the
// field's buddy.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/controls.h"

namespace veltrane {
namespace {

using testkit::Control;

struct Announced {
  std::string name;   // the accessible name
  const char* label;  // the label beside the field, its buddy; null: none
};
using Fields = std::map<std::string, Announced>;  // by the field's name

// Every text field and combo box of the window by its name, the edit parts
// of the combo boxes left out.
std::set<std::string> FieldsOf(const toolkit::Window& window) {
  std::set<std::string> names;
  for (const QWidget* widget : window.form()->findChildren<QWidget*>()) {
    const bool editPart = qobject_cast<const QComboBox*>(widget->parentWidget()) != nullptr;
    if ((qobject_cast<const QLineEdit*>(widget) != nullptr && !editPart) ||
        qobject_cast<const QComboBox*>(widget) != nullptr) {
      names.insert(widget->objectName().toStdString());
    }
  }
  return names;
}

void ExpectAnnounced(const toolkit::Window& window, const Fields& expected) {
  std::set<std::string> expectedNames;
  for (const auto& [field, announced] : expected) {
    expectedNames.insert(field);
  }
  EXPECT_EQ(FieldsOf(window), expectedNames) << "every field and list is in the table";

  std::set<std::string> names;
  for (const auto& [fieldName, announced] : expected) {
    auto* field = Control<QWidget>(window, fieldName.c_str());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName().toStdString(), announced.name) << fieldName;
    EXPECT_FALSE(announced.name.empty()) << fieldName;
    EXPECT_TRUE(names.insert(announced.name).second) << "two fields named " << announced.name;
    // What an assistive technology reads through Qt's accessibility bridge.
    // On Linux Qt gives a combo box's text as its name there; screen readers
    // find what the list is for through the label (below).
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    if (qobject_cast<QComboBox*>(field) == nullptr) {
      EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), announced.name) << fieldName;
    }

    const QLabel* label = toolkit::LabelOf(field);
    if (announced.label == nullptr) {
      EXPECT_EQ(label, nullptr) << fieldName << " has no label beside it";
      continue;
    }
    ASSERT_NE(label, nullptr) << fieldName;
    EXPECT_EQ(label->objectName().toStdString(), announced.label) << fieldName;
    EXPECT_TRUE(field->accessibleName().endsWith(label->text()))
        << fieldName << ": the name is taken from the label " << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(u'&')) << "a buddy brings no access key";
    // The field is labelled by the label, for a screen reader too.
    const auto labels = accessible->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << fieldName;
    EXPECT_EQ(labels.front().first->object(), label) << fieldName;
  }
}

class AccessibilityTest : public testkit::ProgramTest {
 protected:
  AccessibilityTest() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }
  Form1& form1;
};

TEST_F(AccessibilityTest, MainWindowFieldsAreNamedByTheirLabels) {
  // The weight, unit price and price labels read alike in both columns; the
  // names lead with the column's subject as the length labels do.
  ExpectAnnounced(form1, {
                             // clang-format off
                             {"Text1", {"铜排长度(mm)", "Label1"}},
                             {"Text2", {"铜排宽度(mm)", "Label2"}},
                             {"Text3", {"铜排厚度(mm)", "Label3"}},
                             {"Text4", {"铜排重量(kg)", "Label4"}},
                             {"Text5", {"铜排单价（元)", "Label5"}},
                             {"Text6", {"铜排价格 (元)", "Label6"}},
                             {"Text7", {"铜棒长度(mm)", "Label8"}},
                             {"Text8", {"铜棒直径(mm)", "Label9"}},
                             {"Text9", {"铜棒重量(kg)", "Label10"}},
                             {"Text10", {"铜棒单价（元)", "Label11"}},
                             {"Text11", {"铜棒价格 (元)", "Label12"}},
                             // clang-format on
                         });
  // The banner takes the focus in its turn, so it is named too.
  EXPECT_FALSE(form1.controls().Picture1->accessibleName().isEmpty());
}

TEST_F(AccessibilityTest, FlatWireFieldsAndListsAreNamedByTheirLabels) {
  form1.controls().Bx->trigger();
  ExpectAnnounced(toolkit::WindowObject<Form4>(),
                  {
                      // clang-format off
                      {"Combo2", {"导线厚度a", nullptr}},  // only "×" stands beside the two
                      {"Combo1", {"导线宽度b", nullptr}},
                      {"Combo3", {"线材选择", "Label12"}},
                      {"Text1", {"导线截面", "Label3"}},
                      {"Text2", {"导线长度", "Label7"}},
                      {"Text3", {"导线重量", "Label6"}},
                      {"Text4", {"75℃电阻", "Label8"}},
                      // clang-format on
                  });
}

TEST_F(AccessibilityTest, AboutWindowHasNoFields) {
  form1.controls().关于->trigger();
  ExpectAnnounced(toolkit::WindowObject<Form2>(), {});
}

// Names and buddies come with every load, not only the first.
TEST_F(AccessibilityTest, ReopenedWindowIsNamedAgain) {
  form1.controls().Bx->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  form4.Close();
  form1.controls().Bx->trigger();
  ASSERT_TRUE(form4.IsLoaded());
  EXPECT_EQ(form4.controls().Text2->accessibleName().toStdString(), "导线长度");
  EXPECT_EQ(toolkit::LabelOf(form4.controls().Text2)->objectName(), "Label7");
}

}  // namespace
}  // namespace veltrane
