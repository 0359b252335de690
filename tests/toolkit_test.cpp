// SPDX-License-Identifier: MIT
// Veltrane: the window toolkit: units, Set text and Change, combo box
// Clicks, the clock panels, fonts, push buttons and their keys.
#include <QApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/statusbar.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/texts.h"
#include "ui/toolkit/units.h"
#include "ui/toolkit/window.h"

namespace veltrane::toolkit {
namespace {

TEST(TwipsToPixels, FifteenTwipsArePixelAtNinetySixDpiAndScaleWithDpi) {
  struct Case {
    const char* rule;
    int twips;
    double dpi;
    int pixels;
  };
  const std::array cases = {
      // clang-format off
      Case{"15 twips are one pixel at 96 dpi", 15, 96, 1},
      Case{"main window width", 5985, 96, 399},
      Case{"status bar height", 255, 96, 17},
      Case{"half a pixel rounds up", 1448, 96, 97},  // 96.53
      Case{"just under half rounds down", 247, 96, 16},  // 16.47
      Case{"an inch at 120 dpi", 1440, 120, 120},
      Case{"twice the dpi, twice the pixels", 5985, 192, 798},
      Case{"zero", 0, 144, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.rule;
  }
}

#ifdef Q_OS_WIN
// Windows resolves the faces through its own font list, which only the windows
// platform reads (the offscreen one reads a folder of font files). Either the
// face itself or the Windows face it maps onto must be found, never the last
// resort, Microsoft YaHei. Under wine its font replacements stand for them.
TEST(Fonts, FacesMapOntoWindowsFaces) {
  if (QGuiApplication::platformName() != QStringLiteral("windows")) {
    GTEST_SKIP() << "the faces resolve through Windows' font list only on the windows "
                    "platform; CTest runs this again there (toolkit_test.windows_platform)";
  }
  struct Case {
    FontLayout font;
    std::vector<std::string> families;  // any of these
  };
  const std::array cases = {
      // clang-format off
      Case{{"宋体", 9}, {"宋体", "SimSun"}},
      Case{{"楷体_GB2312", 15.75, true}, {"楷体_GB2312", "楷体", "KaiTi"}},
      Case{{"仿宋_GB2312", 12}, {"仿宋_GB2312", "仿宋", "FangSong"}},
      Case{{}, {"宋体", "SimSun"}},  // the window default
      // clang-format on
  };
  for (const Case& c : cases) {
    const std::string family = QFontInfo(MakeFont(c.font)).family().toStdString();
    EXPECT_NE(std::find(c.families.begin(), c.families.end(), family), c.families.end())
        << (c.font.face != nullptr ? c.font.face : "(default)") << " resolved to " << family;
  }
}
#else
TEST(Fonts, FacesMapOntoInstalledGb2312Fonts) {
  struct Case {
    FontLayout font;
    const char* family;
  };
  const std::array cases = {
      // clang-format off
      Case{{"宋体", 9}, "AR PL UMing CN"},
      Case{{"楷体_GB2312", 15.75, true}, "AR PL UKai CN"},
      Case{{"仿宋_GB2312", 12}, "AR PL UMing CN"},
      Case{{}, "AR PL UMing CN"},  // the window default
      // clang-format on
  };
  for (const Case& c : cases) {
    const QFont font = MakeFont(c.font);
    EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family) << c.font.face;
  }
  EXPECT_EQ(MakeFont({"宋体", 10.5}).pointSizeF(), 10.5);
  EXPECT_TRUE(MakeFont({"楷体_GB2312", 15.75, true}).bold());
}
#endif

// A field's Edit hands a window the user's changes only: Set text raises
// none, so that no handler runs on a text the program wrote itself, even a
// handler that writes into the field it is told of.
TEST(SetText, RaisesNoEditOnlyTheUsersChangesDo) {
  QLineEdit field;
  std::vector<std::string> edits;
  OnEdit(&field, [&](std::string text) {
    edits.push_back(text);
    if (text == "34") SetText(&field, "35");
  });
  SetText(&field, "12");
  SetText(&field, "");
  QTest::keyClicks(&field, "34");
  EXPECT_EQ(GetText(&field), "35");
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Delete);
  SetText(&field, "5");

  EXPECT_EQ(edits, (std::vector<std::string>{"3", "34", ""}));
  EXPECT_EQ(GetText(&field), "5");
}

TEST(SetText, TextsAreUtf8) {
  QLineEdit field;
  SetText(&field, "溢出");
  EXPECT_EQ(field.text(), QStringLiteral("溢出"));
  EXPECT_EQ(GetText(&field), "溢出");
}

// One control of each kind a test makes, with a window around it.
struct OneOfEach {
  QPointer<QComboBox> Combo2;
  QPointer<QStatusBar> StatusBar1;
};

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() {
    static constexpr std::array kTable = {
        ControlRow<OneOfEach>{
            "Combo2", &OneOfEach::Combo2, ControlKind::ComboBox, "请选择a", {0, 0, 975, 300}, 0},
    };
    EXPECT_TRUE(CreateControls(client, controls, kTable).empty());
    comboBox = controls.Combo2;
    for (const char* entry : {"1.12", "1.18", "1.25"}) {
      AddItem(comboBox, entry);
    }
    OnClick(comboBox, [this] { clicks.push_back(GetText(comboBox)); });
  }

  QWidget client;
  OneOfEach controls;
  QComboBox* comboBox = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ComboBoxTest, OpensWithItsCaptionAndNoEntrySelected) {
  EXPECT_EQ(GetText(comboBox), "请选择a");
  EXPECT_EQ(comboBox->currentIndex(), -1);
  EXPECT_EQ(comboBox->count(), 3);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBoxTest, PickFromListClicksWithTheEntryAsText) {
  testkit::Pick(comboBox, "1.18");
  testkit::Pick(comboBox, "1.18");  // the entry already shown: a Click again
  EXPECT_EQ(clicks, (std::vector<std::string>{"1.18", "1.18"}));
}

TEST_F(ComboBoxTest, ArrowKeyInEditPartPicksTheNextEntry) {
  QTest::keyClick(comboBox, Qt::Key_Down);
  QTest::keyClick(comboBox, Qt::Key_Down);
  EXPECT_EQ(clicks, (std::vector<std::string>{"1.12", "1.18"}));
}

TEST_F(ComboBoxTest, TypingAnEntrysTextClicksNothingEvenWithEnterOrFocusLeaving) {
  QLineEdit other(&client);
  QLineEdit* edit = comboBox->lineEdit();
  testkit::TypeOver(edit, "1.25");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Enter);
  other.setFocus();
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &focusOut);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(GetText(comboBox), "1.25");
  EXPECT_EQ(comboBox->currentIndex(), -1);
  EXPECT_EQ(comboBox->count(), 3) << "typed text is never inserted";
}

TEST_F(ComboBoxTest, WheelPicksOnlyInTheBoxThatHasTheFocus) {
  QLineEdit other(&client);
  client.show();
  testkit::ActivateWindow(&client);
  other.setFocus();
  const auto turnWheelDown = [this] {
    const QPointF inside(5, 5);
    QWheelEvent wheel(inside, comboBox->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(comboBox, &wheel);
  };
  turnWheelDown();
  EXPECT_TRUE(clicks.empty()) << "the wheel over a box without the focus picks nothing";
  EXPECT_EQ(GetText(comboBox), "请选择a");
  EXPECT_TRUE(other.hasFocus()) << "nor does it take the focus";

  comboBox->setFocus();
  ASSERT_TRUE(comboBox->hasFocus());
  turnWheelDown();
  EXPECT_EQ(clicks, (std::vector<std::string>{"1.12"}));
}

TEST_F(ComboBoxTest, TypingCompletesNothing) {
  testkit::TypeOver(comboBox->lineEdit(), "1");
  EXPECT_EQ(GetText(comboBox), "1");
}

using testkit::FakeClock;

// The main window's status bar with its three panels, in a 399 x 330 px
// client area; the panels read the clock as they are made.
constexpr std::array kStatusBarTable = {
    ControlRow<OneOfEach>{
        "StatusBar1", &OneOfEach::StatusBar1, ControlKind::StatusBar, "", {0, 4695, 5985, 255}, 0},
};

// The status bar of kStatusBarTable in `client`.
QStatusBar* MakeStatusBar(QWidget& client) {
  OneOfEach controls;
  EXPECT_TRUE(CreateControls(client, controls, kStatusBarTable).empty());
  return controls.StatusBar1;
}

QStatusBar* MainWindowStatusBar(QWidget& client) {
  client.resize(399, 330);
  static constexpr std::array kPanels = {
      // clang-format off
      PanelRow{PanelKind::Text, 2775, 1440, "fixed"},
      PanelRow{PanelKind::Date, 1440, 1440},
      PanelRow{PanelKind::Time, 1440, 1440},
      // clang-format on
  };
  QStatusBar* statusBar = MakeStatusBar(client);
  SetPanels(*statusBar, kPanels);
  return statusBar;
}

TEST(StatusBarPanels, DateAndTimeFollowTheClockAtEveryFullMinute) {
  FakeClock clock(QDateTime(QDate(2007, 11, 15), QTime(23, 59, 59, 250)));
  QWidget client;
  QStatusBar* statusBar = MainWindowStatusBar(client);
  auto* panel1 = statusBar->findChild<QLabel*>("Panel1");
  auto* date = statusBar->findChild<QLabel*>("Panel2");
  auto* time = statusBar->findChild<QLabel*>("Panel3");
  EXPECT_EQ(panel1->text(), "fixed");
  EXPECT_EQ(date->text(), "2007-11-15");
  EXPECT_EQ(time->text(), "23:59");

  // Each panel waits for the next full minute, 750 ms away.
  for (QLabel* panel : {date, time}) {
    auto* timer = panel->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 750);
  }

  clock.Set(QDateTime(QDate(2007, 11, 16), QTime(0, 0, 0, 4)));
  for (QLabel* panel : {date, time}) {
    auto* timer = panel->findChild<QTimer*>();
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 59'996);
  }
  EXPECT_EQ(date->text(), "2007-11-16");
  EXPECT_EQ(time->text(), "00:00");

  EXPECT_EQ(panel1->sizeHint().width(), TwipsToPixels(2775));
  EXPECT_EQ(date->sizeHint().width(), TwipsToPixels(1440));
  EXPECT_EQ(panel1->minimumSizeHint().width(), TwipsToPixels(1440));
}

TEST(StatusBarPanels, StandAtTheirWidthsFromTheLeftWhateverTheWindowsWidth) {
  QWidget client;
  QStatusBar* statusBar = MainWindowStatusBar(client);
  client.show();
  // 2775 and 1440 twips at 96 dpi, 2 px apart.
  const auto spans = [statusBar] {
    std::vector<std::pair<int, int>> leftAndWidth;
    for (const char* name : {"Panel1", "Panel2", "Panel3"}) {
      const QRect at = statusBar->findChild<QLabel*>(name)->geometry();
      leftAndWidth.emplace_back(at.left(), at.width());
    }
    return leftAndWidth;
  };
  const std::vector<std::pair<int, int>> expected = {{0, 185}, {187, 96}, {285, 96}};
  EXPECT_EQ(spans(), expected);
  client.resize(200, 100);
  EXPECT_EQ(spans(), expected) << "a narrow window cuts panels off, it does not squeeze them";
  client.resize(800, 400);
  EXPECT_EQ(spans(), expected);
}

TEST(StatusBar, KeepsToTheBottomEdgeAtFullWidth) {
  QWidget client;
  client.resize(399, 330);
  QStatusBar* statusBar = MakeStatusBar(client);
  client.show();
  EXPECT_EQ(statusBar->geometry(), QRect(0, 313, 399, 17));
  client.resize(600, 500);
  EXPECT_EQ(statusBar->geometry(), QRect(0, 483, 600, 17));
  client.resize(200, 100);
  EXPECT_EQ(statusBar->geometry(), QRect(0, 83, 200, 17));
}

// A window's tables: a member of the wrong type, a control or menu item left
// without a member, a member given twice, a label or a parent that is not in
// the tables and a name written twice are each reported by name; good tables
// report nothing and leave every member on its control.
struct BoundControls {
  QPointer<QLineEdit> Text1;
  QPointer<QLineEdit> Text2;
  QPointer<QPushButton> Command1;
  QPointer<QAction> 文件1;
  QPointer<QAction> 打印1;
};

using Bound = ControlRow<BoundControls>;
using BoundItem = MenuRow<BoundControls>;
using B = BoundControls;

// The tables of a small window: a label, two fields, a button and a menu.
struct BoundTables {
  std::vector<Bound> controls = {
      // clang-format off
      {"Label1", {}, ControlKind::Label, "长度", {0, 0, 975, 255}, 3},
      {"Text1", &B::Text1, ControlKind::TextField, "", {0, 300, 975, 375}, 0, {"Label1"}},
      {"Text2", &B::Text2, ControlKind::TextField, "", {0, 700, 975, 375}, 1, {nullptr, "宽度"}},
      {"Command1", &B::Command1, ControlKind::PushButton, "确定", {0, 1100, 975, 375}, 2},
      // clang-format on
  };
  std::vector<BoundItem> menu = {
      {"文件1", &B::文件1, "文件"},
      {"打印1", &B::打印1, "打印", "文件1"},
  };
};

TEST(CreateControls, ReportsEveryNameThatDoesNotMatchItsTables) {
  struct Case {
    const char* rule;
    std::function<void(BoundTables&)> spoil;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"every control and item bound once, every label found", [](BoundTables&) {}, {}},
      {"a member of the wrong type",
       [](BoundTables& t) {
         t.controls[1].member = &B::Command1;
         t.controls[3].member = &B::Text1;
       },
       {"Text1: a veltrane::toolkit::Field, but its member holds a QPushButton",
        "Command1: a QPushButton, but its member holds a QLineEdit"}},
      // clang-format off
      {"a control left without a member", [](BoundTables& t) { t.controls[2].member = {}; },
       {"Text2: in the window's tables, bound to no member"}},
      {"a menu item left without a member", [](BoundTables& t) { t.menu[1].member = nullptr; },
       {"打印1: in the window's tables, bound to no member"}},
      {"one member for two controls", [](BoundTables& t) { t.controls[2].member = &B::Text1; },
       {"Text2: its member already holds Text1"}},
      {"a misspelt label", [](BoundTables& t) { t.controls[1].label = {"Lable1"}; },
       {"Text1: its label Lable1 is no label in the window's table"}},
      {"a label that is no label", [](BoundTables& t) { t.controls[1].label = {"Command1"}; },
       {"Text1: its label Command1 is no label in the window's table"}},
      {"a misspelt parent", [](BoundTables& t) { t.menu[1].parent = "文件2"; },
       {"打印1: its parent 文件2 is no menu item before it"}},
      {"a name written twice", [](BoundTables& t) { t.controls[2].name = "Text1"; },
       {"Text1: more than one control or menu item of this name"}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    BoundTables tables;
    c.spoil(tables);
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    BoundControls members;
    EXPECT_EQ(CreateControls(*client, members, tables.controls, tables.menu), c.faults);
    if (!c.faults.empty()) {
      continue;
    }
    ASSERT_NE(members.Text1, nullptr);
    EXPECT_EQ(members.Text1->objectName(), "Text1");
    EXPECT_EQ(LabelOf(members.Text1)->objectName(), "Label1");
    EXPECT_EQ(members.Text1->accessibleName(), "长度") << "the label's caption";
    ASSERT_NE(members.Text2, nullptr);
    EXPECT_EQ(LabelOf(members.Text2), nullptr);
    EXPECT_EQ(members.Text2->accessibleName(), "宽度");
    ASSERT_NE(members.Command1, nullptr);
    EXPECT_EQ(members.Command1->objectName(), "Command1");
    // The drop-down menu shares its name with the action that opens it.
    ASSERT_NE(members.文件1, nullptr);
    EXPECT_EQ(members.文件1->menu<QMenu*>(), window.findChild<QMenu*>("文件1"));
    ASSERT_NE(members.打印1, nullptr);
    EXPECT_EQ(members.打印1->text(), "打印");
    EXPECT_EQ(members.打印1->objectName(), "打印1");
  }
}

// A window whose tables are wrong does not open with a null member or a
// field without its label: the program ends at once, naming the window and
// the fault.
TEST(CreateControlsDeathTest, AWrongTableEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* rule;
    Bound row;
    const char* fault;
  };
  const std::array cases = {
      Case{"a control without its member",
           {"Text1", {}, ControlKind::TextField, "", {0, 0, 975, 375}, 0},
           "Text1: in the window's tables, bound to no member"},
      Case{"a misspelt label",
           {"Text1", &B::Text1, ControlKind::TextField, "", {0, 0, 975, 375}, 0, {"Lable1"}},
           "Text1: its label Lable1 is no label in the window's table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto create = [&c] {
      QWidget client;
      BoundControls members;
      const std::array table = {c.row};
      CreateControlsOrDie("FormX", client, members, table);
    };
#ifdef Q_OS_WIN
    // Qt on Windows sends a fatal message to the debugger, not to a standard
    // error that is not a console: the death is all a test can see there.
    EXPECT_DEATH(create(), "");
#else
    EXPECT_DEATH(create(), std::string("FormX: its controls are bound wrongly:\n  ") + c.fault);
#endif
  }
}

// Return and the keypad's Enter press the push button that has the focus,
// as Space does; on a field they press no button, for no button is a
// default one.
TEST(PushButton, ReturnAndEnterPressOnlyTheButtonTheyAreTypedOn) {
  struct Controls {
    QPointer<QLineEdit> Text1;
    QPointer<QPushButton> Command1;
    QPointer<QPushButton> Command2;
  };
  using Row = ControlRow<Controls>;
  const std::array table = {
      // clang-format off
      Row{"Text1", &Controls::Text1, ControlKind::TextField, "", {0, 0, 975, 375}, 0, {nullptr, "长度"}},
      Row{"Command1", &Controls::Command1, ControlKind::PushButton, "计算", {0, 400, 975, 375}, 1},
      Row{"Command2", &Controls::Command2, ControlKind::PushButton, "退出", {0, 800, 975, 375}, 2},
      // clang-format on
  };
  struct Case {
    const char* rule;
    const char* typedOn;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::array<int, 2> presses;  // of Command1, Command2
  };
  const std::array cases = {
      // clang-format off
      Case{"Return presses the button", "Command1", Qt::Key_Return, Qt::NoModifier, {1, 0}},
      Case{"the keypad's Enter presses the button", "Command2", Qt::Key_Enter, Qt::KeypadModifier, {0, 1}},
      Case{"Space presses the button", "Command1", Qt::Key_Space, Qt::NoModifier, {1, 0}},
      Case{"Return on a field presses nothing", "Text1", Qt::Key_Return, Qt::NoModifier, {0, 0}},
      // clang-format on
      Case{"the keypad's Enter on a field presses nothing",
           "Text1",
           Qt::Key_Enter,
           Qt::KeypadModifier,
           {0, 0}},
      Case{"a letter on a button presses nothing", "Command1", Qt::Key_A, Qt::NoModifier, {0, 0}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    Controls members;
    ASSERT_EQ(CreateControls(*client, members, table), std::vector<std::string>{});
    window.show();
    QSignalSpy command1(members.Command1.data(), &QPushButton::clicked);
    QSignalSpy command2(members.Command2.data(), &QPushButton::clicked);
    auto* typedOn = client->findChild<QWidget*>(row.typedOn);
    typedOn->setFocus();
    QTest::keyClick(typedOn, row.key, row.modifiers);
    EXPECT_EQ(command1.count(), row.presses[0]);
    EXPECT_EQ(command2.count(), row.presses[1]);
    EXPECT_FALSE(members.Command1->isDefault() || members.Command2->isDefault());
  }
}

TEST(Beep, IsCounted) {
  const int before = BeepCount();
  Beep();
  Beep();
  EXPECT_EQ(BeepCount(), before + 2);
}

}  // namespace
}  // namespace veltrane::toolkit
