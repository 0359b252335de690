// SPDX-License-Identifier: MIT
// Veltrane: the main window, driven as a person does: keys typed into the
// fields, buttons clicked with the mouse.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/stock_rows.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/program.h"

namespace veltrane {
namespace {

using testkit::Click;
using testkit::Control;
using testkit::Fields;
using testkit::Text;
using testkit::TypeOver;

// Fixture for every test below. The reference is bound in the member initializer, which runs
// before StartProgram() in the constructor body, so it names the Form1 object that
// toolkit::WindowObject hands out before the program starts. Later checks on visibility and focus
// then expect that same object to be the window the program shows.
class Form1Test : public testkit::ProgramTest {
 protected:
  Form1Test() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  // A reference, so the fixture never owns or destroys the window object it names.
  Form1& form1;
};

// The map holds exactly the keys Text1 to Text11. Since maps compare on their whole key set,
// Fields(form1) must report those eleven fields and no others. Only the two unit prices start as
// "70".
TEST_F(Form1Test, OpensWithUnitPricesSeventyAndEveryOtherFieldEmpty) {
  std::map<std::string, std::string> expected;
  for (int i = 1; i <= 11; ++i) {
    expected["Text" + std::to_string(i)] = "";
  }
  expected["Text5"] = "70";
  expected["Text10"] = "70";
  EXPECT_EQ(Fields(form1), expected);
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->windowTitle(), "Veltrane1.0");
  EXPECT_EQ(form1.form()->focusWidget(), form1.controls().Text1.data());
}

// Only rows flagged throughWindow are typed. Each pass types over all four inputs, so no value
// carries over from the row before. row.rule names the failing row.
TEST_F(Form1Test, BusbarButtonWritesWeightAndPriceFromTheTypedTexts) {
  for (const testkit::BusbarRow& row : testkit::kBusbarRows) {
    if (!row.throughWindow) continue;
    TypeOver(form1.controls().Text1, QString::fromUtf8(row.length));
    TypeOver(form1.controls().Text2, QString::fromUtf8(row.width));
    TypeOver(form1.controls().Text3, QString::fromUtf8(row.thickness));
    TypeOver(form1.controls().Text5, QString::fromUtf8(row.unitPrice));
    Click(form1.controls().Command1);
    EXPECT_EQ(Text(form1.controls().Text4), row.weight) << row.rule;
    EXPECT_EQ(Text(form1.controls().Text6), row.price) << row.rule;
  }
}

// Rod rows go through their own column: Text7, Text8 and Text10 are inputs, Command3 computes, and
// Text9 and Text11 hold the weight and the price.
TEST_F(Form1Test, RodButtonWritesWeightAndPriceFromTheTypedTexts) {
  for (const testkit::RodRow& row : testkit::kRodRows) {
    if (!row.throughWindow) continue;
    TypeOver(form1.controls().Text7, QString::fromUtf8(row.length));
    TypeOver(form1.controls().Text8, QString::fromUtf8(row.diameter));
    TypeOver(form1.controls().Text10, QString::fromUtf8(row.unitPrice));
    Click(form1.controls().Command3);
    EXPECT_EQ(Text(form1.controls().Text9), row.weight) << row.rule;
    EXPECT_EQ(Text(form1.controls().Text11), row.price) << row.rule;
  }
}

// Worked case with the default unit price 70. The busbar weight is 3.56, and 3.56 × 70 = 249.2,
// shown with a leading space as " 249.2". The rod weight is 2.8, and 2.8 × 70 = 196, shown as "
// 196". Comparing the whole map after each click proves that only the clicked button's two outputs
// changed.
TEST_F(Form1Test, EachButtonTouchesOnlyItsOwnColumn) {
  TypeOver(form1.controls().Text1, "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  TypeOver(form1.controls().Text7, "1000");
  TypeOver(form1.controls().Text8, "20");
  auto before = Fields(form1);

  Click(form1.controls().Command1);
  auto expected = before;
  expected["Text4"] = "3.56";
  expected["Text6"] = " 249.2";
  EXPECT_EQ(Fields(form1), expected);

  Click(form1.controls().Command3);
  expected["Text9"] = "2.8";
  expected["Text11"] = " 196";
  EXPECT_EQ(Fields(form1), expected);
}

// The length changes from 1000 to 2000 and the unit price from 70 to 100, yet the outputs keep
// their old values until Command1 is clicked again. The weight then doubles to 7.12, and 7.12 ×
// 100 = 712 is shown as " 712", with no decimals. Text9 stays empty because Command3 is never
// clicked.
TEST_F(Form1Test, EditingInputsChangesNoOutputUntilTheButtonIsPressed) {
  TypeOver(form1.controls().Text1, "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  Click(form1.controls().Command1);
  TypeOver(form1.controls().Text1, "2000");
  TypeOver(form1.controls().Text5, "100");
  TypeOver(form1.controls().Text8, "5");
  EXPECT_EQ(Text(form1.controls().Text4), "3.56");
  EXPECT_EQ(Text(form1.controls().Text6), " 249.2");
  EXPECT_EQ(Text(form1.controls().Text9), "");
  Click(form1.controls().Command1);
  EXPECT_EQ(Text(form1.controls().Text4), "7.12");
  EXPECT_EQ(Text(form1.controls().Text6), " 712");
}

// The typed 999 does not reach the price: 3.56 × 70 = 249.2. So the button writes the new weight
// first and prices from that value, not from what was typed into the weight field.
TEST_F(Form1Test, TypedWeightIsOverwrittenBeforeThePriceIsComputed) {
  TypeOver(form1.controls().Text1, "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  TypeOver(form1.controls().Text4, "999");
  Click(form1.controls().Command1);
  EXPECT_EQ(Text(form1.controls().Text4), "3.56");
  EXPECT_EQ(Text(form1.controls().Text6), " 249.2");

  TypeOver(form1.controls().Text7, "1000");
  TypeOver(form1.controls().Text8, "20");
  TypeOver(form1.controls().Text9, "999");
  Click(form1.controls().Command3);
  EXPECT_EQ(Text(form1.controls().Text9), "2.8");
  EXPECT_EQ(Text(form1.controls().Text11), " 196");
}

// ---- Layout --------------------------------------------------------------

TEST_F(Form1Test, ClientAreaAndControlsStandWhereTheTableSaysInPixels) {
  // Both the client size and the screen position of its top-left corner are fixed: 399 × 330
  // placed at (291, 212).
  QMainWindow* form = form1.form();
  EXPECT_EQ(form->centralWidget()->geometry().size(), QSize(399, 330));
  EXPECT_EQ(form->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(291, 212));
  struct Place {
    const char* name;
    QRect pixels;
  };
  // Each rectangle is x, y, width and height in pixels, relative to the control's parent.
  // StatusBar1 sits at y = 313, which is 330 − 17, so it fills the bottom 17 pixels across the
  // full client width.
  const std::array places = {
      // clang-format off
      Place{"Label1", {16, 8, 97, 17}},       Place{"Text1", {104, 8, 73, 25}},
      Place{"Text6", {104, 208, 73, 25}},     Place{"Text7", {312, 8, 65, 25}},
      Place{"Command1", {216, 208, 65, 25}},  Place{"Command2", {280, 256, 105, 49}},
      Place{"Picture1", {8, 240, 253, 65}},   Place{"StatusBar1", {0, 313, 399, 17}},
      // clang-format on
  };
  for (const Place& place : places) {
    // Control<QWidget> finds the widget by object name; the name goes into the failure message.
    EXPECT_EQ(Control<QWidget>(form1, place.name)->geometry(), place.pixels) << place.name;
  }
}

// After the resize, Text11 keeps its rectangle while the status bar follows the client's bottom
// edge and width. The last check shows the client widget takes the new window width of 700.
TEST_F(Form1Test, ResizingMovesNothingButTheStatusBar) {
  QMainWindow* form = form1.form();
  const QRect text11 = form1.controls().Text11->geometry();
  form->resize(700, 600);
  EXPECT_EQ(form1.controls().Text11->geometry(), text11);
  const QWidget* client = form->centralWidget();
  EXPECT_EQ(form1.controls().StatusBar1->geometry(), QRect(0, client->height() - 17, client->width(), 17));
  EXPECT_EQ(client->width(), 700);
}

// yellow means the Base palette colour must equal (255, 255, 192); false means it must differ from
// it. A widget that is neither a label nor a push button skips the caption check, so the empty
// captions in the Text rows are never compared.
TEST_F(Form1Test, CaptionsFontsAndColoursAsDesigned) {
  struct Look {
    const char* name;
    const char* caption;
    double points;
    bool yellow;
  };
  const std::array looks = {
      // clang-format off
      Look{"Label1", "铜排长度(mm)", 10.5, false}, Look{"Label5", "单价（元)", 10.5, false},
      Look{"Label6", "价格 (元)", 10.5, false},    Look{"Label9", "铜棒直径(mm)", 10.5, false},
      Look{"Text4", "", 10.5, true},               Look{"Text6", "", 10.5, true},
      Look{"Text9", "", 10.5, false},              Look{"Text11", "", 10.5, true},
      Look{"Command1", "Corvasel", 9, false},      Look{"Command3", "铜棒计算", 9, false},
      // clang-format on
  };
  for (const Look& look : looks) {
    auto* widget = Control<QWidget>(form1, look.name);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text().toStdString(), look.caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text().toStdString(), look.caption);
    }
    // An exact double comparison; 10.5 and 9 are both exactly representable.
    EXPECT_EQ(widget->font().pointSizeF(), look.points) << look.name;
    EXPECT_EQ(testkit::DrawnFace(widget->font()), testkit::kSongFace) << look.name;
    const QColor base = widget->palette().color(QPalette::Base);
    EXPECT_EQ(base == QColor(255, 255, 192), look.yellow) << look.name;
  }
  // The exit button differs from the other controls: two spaces in its caption, the Kai face,
  // 15.75 points and bold.
  EXPECT_EQ(form1.controls().Command2->text(), "退  出");
  EXPECT_EQ(testkit::DrawnFace(form1.controls().Command2->font()), testkit::kKaiFace);
  EXPECT_EQ(form1.controls().Command2->font().pointSizeF(), 15.75);
  EXPECT_TRUE(form1.controls().Command2->font().bold());
  // Neither button may be a default or an auto-default button; both flags must be false.
  EXPECT_FALSE(form1.controls().Command1->isDefault() || form1.controls().Command1->autoDefault());
  EXPECT_FALSE(form1.controls().Command2->isDefault() || form1.controls().Command2->autoDefault());
  EXPECT_EQ(form1.controls().StatusBar1->font().pointSizeF(), 9);
  // The status bar's font must resolve to some real family; only a non-empty name is checked.
  EXPECT_NE(QFontInfo(form1.controls().StatusBar1->font()).family(), "");
}

// Every character of every caption has a glyph in the font the control shows
// it in: no boxes, no fallback.
TEST_F(Form1Test, EveryCaptionCharacterHasAGlyphInItsFont) {
  // Every descendant widget is visited. Widgets that are neither labels nor buttons keep an empty
  // caption, so the inner loop does nothing for them.
  for (QWidget* widget : form1.form()->findChildren<QWidget*>()) {
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) caption = button->text();
    const QFontMetrics metrics(widget->font());
    // toUcs4 yields whole code points, so a character outside the Basic Multilingual Plane is
    // checked once rather than as two surrogate halves. A failure prints its code point in hex.
    for (const char32_t character : caption.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(character))
          << widget->objectName().toStdString() << " U+" << std::hex << unsigned(character);
    }
  }
}

// The window is activated first, since QApplication::focusWidget() needs an active window. The
// list has 16 entries: 15 Tab presses, with the final "Text1" proving that tabbing wraps around.
// Picture1 takes part in the chain.
TEST_F(Form1Test, FocusOrderFollowsTheTabIndices) {
  testkit::ActivateWindow(form1.form());
  const std::array order = {"Text1",    "Text2", "Text3", "Text4", "Command1", "Command2", "Text5",  "Text6",
                            "Picture1", "Text7", "Text8", "Text9", "Command3", "Text10",   "Text11", "Text1"};
  // Every later step presses Tab on whatever has focus, so the test stops if the chain does not
  // start at Text1.
  ASSERT_EQ(QApplication::focusWidget(), form1.controls().Text1.data());
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), order[i]) << "after " << order[i - 1];
  }
}

TEST_F(Form1Test, MenuBarHasItsItemsInOrderAllEnabled) {
  const QList<QAction*> bar = form1.form()->menuBar()->actions();
  // Three top-level items are expected, in order: 文件1, Bx and 关于.
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0], form1.controls().文件1.data());
  EXPECT_EQ(bar[1], form1.controls().Bx.data());
  EXPECT_EQ(bar[2], form1.controls().关于.data());
  EXPECT_EQ(form1.controls().文件1->text(), "文件");
  EXPECT_EQ(form1.controls().Bx->text(), "扁线规表");
  EXPECT_EQ(form1.controls().关于->text(), "关于");
  const QList<QAction*> file = form1.controls().文件1->menu()->actions();
  ASSERT_EQ(file.size(), 2);
  EXPECT_EQ(file[0], form1.controls().打印1.data());
  EXPECT_EQ(file[1], form1.controls().退出1.data());
  EXPECT_EQ(form1.controls().打印1->text(), "打印");
  EXPECT_EQ(form1.controls().退出1->text(), "退出");
  // All five actions must be enabled, visible, not checkable and without a shortcut.
  for (QAction* item :
       {form1.controls().文件1.data(), form1.controls().打印1.data(), form1.controls().退出1.data(),
        form1.controls().Bx.data(), form1.controls().关于.data()}) {
    EXPECT_TRUE(item->isEnabled() && item->isVisible() && !item->isCheckable());
    EXPECT_TRUE(item->shortcut().isEmpty());
  }
  // The checks after this line look for the dialog as a child of the window, so trigger() must
  // return while the dialog or message box is still open.
  form1.controls().打印1->trigger();  // present and enabled; opens the print dialog
  // The print dialog offers printers only: without one the item offers a
  // PDF file instead.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // The message box is found by its object name. Rejecting it must leave the main window open,
    // and the early return skips the printer-dialog checks.
    auto* offer = form1.form()->findChild<QMessageBox*>("NoPrinterMessage");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    offer->reject();
    EXPECT_TRUE(form1.form()->isVisible());
    return;
  }
  // Exactly one print dialog may exist. It must be set to A4 and carry the document name;
  // cancelling it leaves the main window open.
  const QList<QPrintDialog*> dialogs = form1.form()->findChildren<QPrintDialog*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_TRUE(dialogs.front()->isVisible());
  EXPECT_EQ(dialogs.front()->printer()->pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(dialogs.front()->printer()->docName(), "Veltrane计算单");
  dialogs.front()->reject();
  EXPECT_TRUE(form1.form()->isVisible());
}

// EmptyWindowSlots drops the window the fixture created, so StartProgram builds a fresh Form1
// while the fake clock is in place. opened names that new object, not form1.
TEST_F(Form1Test, StatusBarShowsTextDateAndTimePanels) {
  // The panels read the clock as they are made: a window opened under the
  // fake clock shows its date and time.
  toolkit::EmptyWindowSlots();
  // The clock lives until the test ends. The seconds are dropped from the time panel: 11:28:40 is
  // shown as "11:28", and the date as "2007-11-15".
  const testkit::FakeClock clock(QDateTime(QDate(2007, 11, 15), QTime(11, 28, 40)));
  StartProgram();
  Form1& opened = toolkit::WindowObject<Form1>();
  auto* date = opened.controls().StatusBar1->findChild<QLabel*>("Panel2");
  auto* time = opened.controls().StatusBar1->findChild<QLabel*>("Panel3");
  ASSERT_NE(date, nullptr);
  ASSERT_NE(time, nullptr);
  EXPECT_FALSE(opened.controls().StatusBar1->findChild<QLabel*>("Panel1")->text().isEmpty());
  EXPECT_EQ(date->text(), "2007-11-15");
  EXPECT_EQ(time->text(), "11:28");
}

// The banner is 250 × 93, taller than the box, so part of it is cut off. Matching pixels at (0, 0)
// and at offset (100, 40) inside the frame shows it is drawn at scale 1, not stretched.
TEST_F(Form1Test, PictureBoxShowsTheBannerAtItsOwnSizeClipped) {
  const QPixmap banner(":/veltrane/banner.jpg");
  EXPECT_EQ(banner.size(), QSize(250, 93));
  const QImage shown = form1.controls().Picture1->grab().toImage();
  // contentsRect excludes the frame, giving the origin where the banner's first pixel must land.
  const QRect inside = static_cast<QFrame*>(form1.controls().Picture1.data())->contentsRect();
  // The banner's top-left pixel sits at the box's inner top-left corner.
  EXPECT_EQ(shown.pixelColor(inside.topLeft()), banner.toImage().pixelColor(0, 0));
  EXPECT_EQ(shown.pixelColor(inside.topLeft() + QPoint(100, 40)), banner.toImage().pixelColor(100, 40));
}

}  // namespace
}  // namespace veltrane
