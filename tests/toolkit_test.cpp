// SPDX-License-Identifier: MIT
// Veltrane: the window toolkit: units, Set text and Change, combo box
// Clicks, the clock panels, fonts.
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
#include <memory>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/statusbar.h"
#include "ui/toolkit/testing.h"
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
      Case{"15 twips are one pixel at 96 dpi", 15, 96, 1},
      Case{"main window width", 5985, 96, 399},
      Case{"status bar height", 255, 96, 17},
      Case{"half a pixel rounds up", 1448, 96, 97},  // 96.53
      Case{"just under half rounds down", 247, 96, 16},  // 16.47
      Case{"an inch at 120 dpi", 1440, 120, 120},
      Case{"twice the dpi, twice the pixels", 5985, 192, 798},
      Case{"zero", 0, 144, 0},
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
      Case{{"宋体", 9}, {"宋体", "SimSun"}},
      Case{{"楷体_GB2312", 15.75, true}, {"楷体_GB2312", "楷体", "KaiTi"}},
      Case{{"仿宋_GB2312", 12}, {"仿宋_GB2312", "仿宋", "FangSong"}},
      Case{{}, {"宋体", "SimSun"}},  // the window default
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
      Case{{"宋体", 9}, "AR PL UMing CN"},
      Case{{"楷体_GB2312", 15.75, true}, "AR PL UKai CN"},
      Case{{"仿宋_GB2312", 12}, "AR PL UMing CN"},
      Case{{}, "AR PL UMing CN"},  // the window default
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

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() {
    static constexpr std::array kTable = {
        ControlRow{"Combo2", ControlKind::ComboBox, "请选择a", {0, 0, 975, 300}, 0},
    };
    controls = CreateControls(client, kTable);
    comboBox = controls.get<QComboBox>("Combo2");
    for (const char* entry : {"1.12", "1.18", "1.25"}) {
      AddItem(comboBox, entry);
    }
    OnClick(comboBox, [this] { clicks.push_back(GetText(comboBox)); });
  }

  QWidget client;
  ControlsByName controls;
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
  testing::Pick(comboBox, "1.18");
  testing::Pick(comboBox, "1.18");  // the entry already shown: a Click again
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
  testing::TypeOver(edit, "1.25");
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
  testing::ActivateWindow(&client);
  other.setFocus();
  const auto turnWheelDown = [this] {
    const QPointF inside(5, 5);
    QWheelEvent wheel(inside, comboBox->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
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
  testing::TypeOver(comboBox->lineEdit(), "1");
  EXPECT_EQ(GetText(comboBox), "1");
}

using testing::FakeClock;

// The main window's status bar with its three panels, in a 399 x 330 px
// client area; the panels read the clock as they are made.
QStatusBar* MainWindowStatusBar(QWidget& client) {
  client.resize(399, 330);
  static constexpr std::array kTable = {
      ControlRow{"StatusBar1", ControlKind::StatusBar, "", {0, 4695, 5985, 255}, 0},
  };
  static constexpr std::array kPanels = {
      PanelRow{PanelKind::Text, 2775, 1440, "fixed"},
      PanelRow{PanelKind::Date, 1440, 1440},
      PanelRow{PanelKind::Time, 1440, 1440},
  };
  auto* statusBar = CreateControls(client, kTable).get<QStatusBar>("StatusBar1");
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
  static constexpr std::array kTable = {
      ControlRow{"StatusBar1", ControlKind::StatusBar, "", {0, 4695, 5985, 255}, 0},
  };
  const ControlsByName controls = CreateControls(client, kTable);
  auto* statusBar = controls.get<QStatusBar>("StatusBar1");
  client.show();
  EXPECT_EQ(statusBar->geometry(), QRect(0, 313, 399, 17));
  client.resize(600, 500);
  EXPECT_EQ(statusBar->geometry(), QRect(0, 483, 600, 17));
  client.resize(200, 100);
  EXPECT_EQ(statusBar->geometry(), QRect(0, 83, 200, 17));
}

// A window's members bound to its tables: a misspelt name, a member of the
// wrong type, a control or menu item left without a member and a name bound
// twice are each reported by name; a good binding reports nothing and
// leaves every member on its control.
struct BoundControls {
  QPointer<QLineEdit> Text1;
  QPointer<QPushButton> Command1;
  QPointer<QAction> 文件1;
  QPointer<QAction> 打印1;
};

TEST(BindControls, ReportsEveryNameThatDoesNotMatchItsTables) {
  static constexpr std::array kTable = {
      ControlRow{"Label1", ControlKind::Label, "长度", {0, 0, 975, 255}, 2},
      ControlRow{"Text1", ControlKind::TextField, "", {0, 300, 975, 375}, 0},
      ControlRow{"Command1", ControlKind::PushButton, "确定", {0, 700, 975, 375}, 1},
  };
  static constexpr std::array kMenu = {
      MenuRow{"文件1", "文件"},
      MenuRow{"打印1", "打印", "文件1"},
  };
  using Binding = BindingRow<BoundControls>;
  using C = BoundControls;
  struct Case {
    const char* rule;
    std::vector<Binding> bindings;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"every control and item bound once",
       {{"Text1", &C::Text1}, {"Command1", &C::Command1}, {"文件1", &C::文件1}, {"打印1", &C::打印1}},
       {}},
      {"a misspelt name",
       {{"Txet1", &C::Text1}, {"Command1", &C::Command1}, {"文件1", &C::文件1}, {"打印1", &C::打印1}},
       {"Txet1: no control of this name", "Text1: in the window's tables, bound to no member"}},
      {"a member of the wrong type",
       {{"Text1", &C::Command1}, {"Command1", &C::Text1}, {"文件1", &C::文件1}, {"打印1", &C::打印1}},
       {"Text1: no QPushButton of this name", "Command1: no QLineEdit of this name"}},
      {"a menu item left without a member",
       {{"Text1", &C::Text1}, {"Command1", &C::Command1}, {"文件1", &C::文件1}},
       {"打印1: in the window's tables, bound to no member"}},
      {"a name bound twice",
       {{"Text1", &C::Text1}, {"Command1", &C::Command1}, {"文件1", &C::文件1}, {"打印1", &C::打印1},
        {"Text1", &C::Text1}},
       {"Text1: bound more than once"}},
  };
  for (const Case& c : cases) {
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    CreateControls(*client, kTable);
    CreateMenu(window, kMenu);
    BoundControls members;
    EXPECT_EQ(BindControls(window, members, c.bindings, kTable, kMenu), c.faults) << c.rule;
    if (c.faults.empty()) {
      ASSERT_NE(members.Text1, nullptr);
      EXPECT_EQ(members.Text1->objectName(), "Text1");
      ASSERT_NE(members.Command1, nullptr);
      EXPECT_EQ(members.Command1->objectName(), "Command1");
      // The drop-down menu shares its name with the action that opens it.
      ASSERT_NE(members.文件1, nullptr);
      EXPECT_EQ(members.文件1->menu<QMenu*>(), window.findChild<QMenu*>("文件1"));
      ASSERT_NE(members.打印1, nullptr);
      EXPECT_EQ(members.打印1->text(), "打印");
    } else if (std::string(c.rule) == "a misspelt name") {
      EXPECT_EQ(members.Text1, nullptr) << "a member whose control is missing stays null";
    }
  }
}

// A window whose binding is wrong does not open with a null member: the
// program ends at once, naming the window and the fault.
TEST(BindControlsDeathTest, AWrongNameEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static constexpr std::array kTable = {
      ControlRow{"Text1", ControlKind::TextField, "", {0, 0, 975, 375}, 0},
  };
  using Binding = BindingRow<BoundControls>;
  static constexpr std::array kMisspelt = {Binding{"Txet1", &BoundControls::Text1}};
  const auto bind = [] {
    QMainWindow window;
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    CreateControls(*client, kTable);
    BoundControls members;
    BindControlsOrDie("FormX", window, members, kMisspelt, kTable);
  };
#ifdef Q_OS_WIN
  // Qt on Windows sends a fatal message to the debugger, not to a standard
  // error that is not a console: the death is all a test can see there.
  EXPECT_DEATH(bind(), "");
#else
  EXPECT_DEATH(bind(), "FormX: its controls are bound wrongly:\n  Txet1: no control of this name");
#endif
}

TEST(Beep, IsCounted) {
  const int before = BeepCount();
  Beep();
  Beep();
  EXPECT_EQ(BeepCount(), before + 2);
}

}  // namespace
}  // namespace veltrane::toolkit
