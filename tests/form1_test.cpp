// Veltrane: the main window, driven as a person does: keys typed into the
// fields, buttons clicked with the mouse.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/program.h"

namespace veltrane {
namespace {

using testing::Click;
using testing::Control;
using testing::Text;
using testing::TypeOver;

class Form1Test : public testing::ProgramTest {
 protected:
  Form1Test() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  // Every field's text, by name.
  std::map<std::string, std::string> Fields() const {
    std::map<std::string, std::string> texts;
    for (int i = 1; i <= 11; ++i) {
      const std::string name = "Text" + std::to_string(i);
      texts[name] = Text(Control<QLineEdit>(form1, name.c_str()));
    }
    return texts;
  }

  Form1& form1;
};

TEST_F(Form1Test, OpensWithUnitPricesSeventyAndEveryOtherFieldEmpty) {
  std::map<std::string, std::string> expected;
  for (int i = 1; i <= 11; ++i) {
    expected["Text" + std::to_string(i)] = "";
  }
  expected["Text5"] = "70";
  expected["Text10"] = "70";
  EXPECT_EQ(Fields(), expected);
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->windowTitle(), "Veltrane1.0");
  EXPECT_EQ(form1.form()->focusWidget(), form1.Text1.data());
}

struct BusbarRow {
  const char* rule;
  QString length, width, thickness, unitPrice;
  std::string weight, price;
};

TEST_F(Form1Test, BusbarButtonWritesWeightAndPriceFromTheTypedTexts) {
  const std::array rows = {
      BusbarRow{"worked example", "1000", "40", "10", "70", "3.56", " 249.2"},
      BusbarRow{"", "2000", "60", "6", "70", "6.41", " 448.7"},
      BusbarRow{"whole weight", "1000", "100", "10", "70", "8.9", " 623"},
      BusbarRow{"tie goes to the even cent", "1000", "50", "5", "70", "2.22", " 155.4"},
      BusbarRow{"", "500", "30", "5", "70", "0.67", " 46.9"},
      BusbarRow{"price below one has no leading zero", "10", "10", "10", "70", "0.01", " .7"},
      BusbarRow{"decimal unit price", "1000", "40", "10", "68.5", "3.56", " 243.86"},
      BusbarRow{"price as precise as the product", "3000", "120", "10", "72.3", "32.04", " 2316.492"},
      BusbarRow{"empty fields read as zero", "", "", "", "70", "0", " 0"},
      BusbarRow{"empty unit price", "1000", "40", "10", "", "3.56", " 0"},
      BusbarRow{"negative length", "-1000", "40", "10", "70", "-3.56", "-249.2"},
      BusbarRow{"units and blanks are ignored", "1000mm", " 40 ", "10", "70", "3.56", " 249.2"},
      BusbarRow{"blank inside, comma ends the number", "1 000", "40,5", "10", "70", "3.56", " 249.2"},
      BusbarRow{"full-width digits", "１０００", "４０", "１０", "７０", "3.56", " 249.2"},
      BusbarRow{"overflowing volume", "1e200", "1e200", "1", "70", "溢出", "溢出"},
      BusbarRow{"overflowing price", "1000", "40", "10", "1e308", "3.56", "溢出"},
  };
  for (const BusbarRow& row : rows) {
    TypeOver(form1.Text1, row.length);
    TypeOver(form1.Text2, row.width);
    TypeOver(form1.Text3, row.thickness);
    TypeOver(form1.Text5, row.unitPrice);
    Click(form1.Command1);
    EXPECT_EQ(Text(form1.Text4), row.weight) << row.rule << " " << row.length.toStdString();
    EXPECT_EQ(Text(form1.Text6), row.price) << row.rule << " " << row.length.toStdString();
  }
}

struct RodRow {
  const char* rule;
  QString length, diameter, unitPrice;
  std::string weight, price;
};

TEST_F(Form1Test, RodButtonWritesWeightAndPriceFromTheTypedTexts) {
  const std::array rows = {
      RodRow{"worked example", "1000", "20", "70", "2.8", " 196"},
      RodRow{"volume cut to 15 digits", "100", "10", "70", "0.07", " 4.9"},
      RodRow{"", "500", "30", "68.5", "3.15", " 215.775"},
      RodRow{"", "1000", "50", "70", "17.48", " 1223.6"},
      RodRow{"", "2000", "16", "70", "3.58", " 250.6"},
      RodRow{"empty diameter", "1000", "", "70", "0", " 0"},
      RodRow{"negative diameter squares away", "1000", "-20", "70", "2.8", " 196"},
      RodRow{"negative length", "-1000", "20", "70", "-2.8", "-196"},
      RodRow{"junk reads as zero", "abc", "20", "元", "0", " 0"},
      RodRow{"overflowing volume", "1e300", "1e300", "70", "溢出", "溢出"},
  };
  for (const RodRow& row : rows) {
    TypeOver(form1.Text7, row.length);
    TypeOver(form1.Text8, row.diameter);
    TypeOver(form1.Text10, row.unitPrice);
    Click(form1.Command3);
    EXPECT_EQ(Text(form1.Text9), row.weight) << row.rule << " " << row.length.toStdString();
    EXPECT_EQ(Text(form1.Text11), row.price) << row.rule << " " << row.length.toStdString();
  }
}

TEST_F(Form1Test, EachButtonTouchesOnlyItsOwnColumn) {
  TypeOver(form1.Text1, "1000");
  TypeOver(form1.Text2, "40");
  TypeOver(form1.Text3, "10");
  TypeOver(form1.Text7, "1000");
  TypeOver(form1.Text8, "20");
  auto before = Fields();

  Click(form1.Command1);
  auto expected = before;
  expected["Text4"] = "3.56";
  expected["Text6"] = " 249.2";
  EXPECT_EQ(Fields(), expected);

  Click(form1.Command3);
  expected["Text9"] = "2.8";
  expected["Text11"] = " 196";
  EXPECT_EQ(Fields(), expected);
}

TEST_F(Form1Test, EditingInputsChangesNoOutputUntilTheButtonIsPressed) {
  TypeOver(form1.Text1, "1000");
  TypeOver(form1.Text2, "40");
  TypeOver(form1.Text3, "10");
  Click(form1.Command1);
  TypeOver(form1.Text1, "2000");
  TypeOver(form1.Text5, "100");
  TypeOver(form1.Text8, "5");
  EXPECT_EQ(Text(form1.Text4), "3.56");
  EXPECT_EQ(Text(form1.Text6), " 249.2");
  EXPECT_EQ(Text(form1.Text9), "");
  Click(form1.Command1);
  EXPECT_EQ(Text(form1.Text4), "7.12");
  EXPECT_EQ(Text(form1.Text6), " 712");
}

TEST_F(Form1Test, TypedWeightIsOverwrittenBeforeThePriceIsComputed) {
  TypeOver(form1.Text1, "1000");
  TypeOver(form1.Text2, "40");
  TypeOver(form1.Text3, "10");
  TypeOver(form1.Text4, "999");
  Click(form1.Command1);
  EXPECT_EQ(Text(form1.Text4), "3.56");
  EXPECT_EQ(Text(form1.Text6), " 249.2");

  TypeOver(form1.Text7, "1000");
  TypeOver(form1.Text8, "20");
  TypeOver(form1.Text9, "999");
  Click(form1.Command3);
  EXPECT_EQ(Text(form1.Text9), "2.8");
  EXPECT_EQ(Text(form1.Text11), " 196");
}

// ---- Layout --------------------------------------------------------------

TEST_F(Form1Test, ClientAreaAndControlsStandWhereTheTableSaysInPixels) {
  QMainWindow* form = form1.form();
  EXPECT_EQ(form->centralWidget()->geometry().size(), QSize(399, 330));
  EXPECT_EQ(form->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(291, 212));
  struct Place {
    const char* name;
    QRect pixels;
  };
  const std::array places = {
      Place{"Label1", {16, 8, 97, 17}},       Place{"Text1", {104, 8, 73, 25}},
      Place{"Text6", {104, 208, 73, 25}},     Place{"Text7", {312, 8, 65, 25}},
      Place{"Command1", {216, 208, 65, 25}},  Place{"Command2", {280, 256, 105, 49}},
      Place{"Picture1", {8, 240, 253, 65}},   Place{"StatusBar1", {0, 313, 399, 17}},
  };
  for (const Place& place : places) {
    EXPECT_EQ(Control<QWidget>(form1, place.name)->geometry(), place.pixels) << place.name;
  }
}

TEST_F(Form1Test, ResizingMovesNothingButTheStatusBar) {
  QMainWindow* form = form1.form();
  const QRect text11 = form1.Text11->geometry();
  form->resize(700, 600);
  EXPECT_EQ(form1.Text11->geometry(), text11);
  const QWidget* client = form->centralWidget();
  EXPECT_EQ(form1.StatusBar1->geometry(), QRect(0, client->height() - 17, client->width(), 17));
  EXPECT_EQ(client->width(), 700);
}

TEST_F(Form1Test, CaptionsFontsAndColoursAsDesigned) {
  struct Look {
    const char* name;
    const char* caption;
    double points;
    bool yellow;
  };
  const std::array looks = {
      Look{"Label1", "铜排长度(mm)", 10.5, false}, Look{"Label5", "单价（元)", 10.5, false},
      Look{"Label6", "价格 (元)", 10.5, false},    Look{"Label9", "铜棒直径(mm)", 10.5, false},
      Look{"Text4", "", 10.5, true},               Look{"Text6", "", 10.5, true},
      Look{"Text9", "", 10.5, false},              Look{"Text11", "", 10.5, true},
      Look{"Command1", "Corvasel", 9, false},      Look{"Command3", "铜棒计算", 9, false},
  };
  for (const Look& look : looks) {
    auto* widget = Control<QWidget>(form1, look.name);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text().toStdString(), look.caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text().toStdString(), look.caption);
    }
    EXPECT_EQ(widget->font().pointSizeF(), look.points) << look.name;
    EXPECT_EQ(testing::DrawnFace(widget->font()), testing::kSongFace) << look.name;
    const QColor base = widget->palette().color(QPalette::Base);
    EXPECT_EQ(base == QColor(255, 255, 192), look.yellow) << look.name;
  }
  EXPECT_EQ(form1.Command2->text(), "退  出");
  EXPECT_EQ(testing::DrawnFace(form1.Command2->font()), testing::kKaiFace);
  EXPECT_EQ(form1.Command2->font().pointSizeF(), 15.75);
  EXPECT_TRUE(form1.Command2->font().bold());
  EXPECT_FALSE(form1.Command1->isDefault() || form1.Command1->autoDefault());
  EXPECT_FALSE(form1.Command2->isDefault() || form1.Command2->autoDefault());
  EXPECT_EQ(form1.StatusBar1->font().pointSizeF(), 9);
  EXPECT_NE(QFontInfo(form1.StatusBar1->font()).family(), "");
}

// Every character of every caption has a glyph in the font the control shows
// it in: no boxes, no fallback.
TEST_F(Form1Test, EveryCaptionCharacterHasAGlyphInItsFont) {
  for (QWidget* widget : form1.form()->findChildren<QWidget*>()) {
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) caption = button->text();
    const QFontMetrics metrics(widget->font());
    for (const char32_t character : caption.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(character))
          << widget->objectName().toStdString() << " U+" << std::hex << unsigned(character);
    }
  }
}

TEST_F(Form1Test, FocusOrderFollowsTheTabIndices) {
  QApplication::setActiveWindow(form1.form());
  const std::array order = {"Text1", "Text2",  "Text3",  "Text4",    "Command1",
                            "Command2", "Text5", "Text6", "Picture1", "Text7",
                            "Text8",  "Text9",  "Command3", "Text10", "Text11",
                            "Text1"};
  ASSERT_EQ(QApplication::focusWidget(), form1.Text1.data());
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), order[i])
        << "after " << order[i - 1];
  }
}

TEST_F(Form1Test, MenuBarHasItsItemsInOrderAllEnabled) {
  const QList<QAction*> bar = form1.form()->menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0], form1.文件1.data());
  EXPECT_EQ(bar[1], form1.Bx.data());
  EXPECT_EQ(bar[2], form1.关于.data());
  EXPECT_EQ(form1.文件1->text(), "文件");
  EXPECT_EQ(form1.Bx->text(), "扁线规表");
  EXPECT_EQ(form1.关于->text(), "关于");
  const QList<QAction*> file = form1.文件1->menu()->actions();
  ASSERT_EQ(file.size(), 2);
  EXPECT_EQ(file[0], form1.打印1.data());
  EXPECT_EQ(file[1], form1.退出1.data());
  EXPECT_EQ(form1.打印1->text(), "打印");
  EXPECT_EQ(form1.退出1->text(), "退出");
  for (QAction* item : {form1.文件1.data(), form1.打印1.data(), form1.退出1.data(),
                        form1.Bx.data(), form1.关于.data()}) {
    EXPECT_TRUE(item->isEnabled() && item->isVisible() && !item->isCheckable());
    EXPECT_TRUE(item->shortcut().isEmpty());
  }
  form1.打印1->trigger();  // present and enabled; opens the print dialog
  EXPECT_TRUE(form1.form()->isVisible());
}

TEST_F(Form1Test, StatusBarShowsTextDateAndTimePanels) {
  const QDateTime now = QDateTime::currentDateTime();
  auto* date = form1.StatusBar1->findChild<QLabel*>("Panel2");
  auto* time = form1.StatusBar1->findChild<QLabel*>("Panel3");
  ASSERT_NE(date, nullptr);
  ASSERT_NE(time, nullptr);
  EXPECT_FALSE(form1.StatusBar1->findChild<QLabel*>("Panel1")->text().isEmpty());
  // The minute may turn between the two readings of the clock.
  EXPECT_TRUE(date->text() == now.toString("yyyy-MM-dd") ||
              date->text() == now.addSecs(60).toString("yyyy-MM-dd"));
  EXPECT_TRUE(time->text() == now.toString("HH:mm") ||
              time->text() == now.addSecs(60).toString("HH:mm"));
}

TEST_F(Form1Test, PictureBoxShowsTheBannerAtItsOwnSizeClipped) {
  const QPixmap banner(":/veltrane/banner.jpg");
  EXPECT_EQ(banner.size(), QSize(250, 93));
  const QImage shown = form1.Picture1->grab().toImage();
  const QRect inside = static_cast<QFrame*>(form1.Picture1.data())->contentsRect();
  // The banner's top-left pixel sits at the box's inner top-left corner.
  EXPECT_EQ(shown.pixelColor(inside.topLeft()), banner.toImage().pixelColor(0, 0));
  EXPECT_EQ(shown.pixelColor(inside.topLeft() + QPoint(100, 40)),
            banner.toImage().pixelColor(100, 40));
}

}  // namespace
}  // namespace veltrane
