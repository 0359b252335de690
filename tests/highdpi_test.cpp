// SPDX-License-Identifier: MIT
// Veltrane: the windows on a screen with two device pixels to the pixel
// (run with QT_SCALE_FACTOR=2): the same layout, text drawn at the device's
// resolution, and icons and banner from pictures with twice the pixels.
#include <QAction>
#include <QFontInfo>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <array>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/units.h"

namespace veltrane {
namespace {

using testkit::Control;

// Same size and colours, whatever the format and the device pixel ratio;
// premultiplied, as a pixmap keeps them, so that fully transparent pixels
// of any colour are alike.
bool SamePixels(const QImage& shown, const QImage& picture) {
  const QImage x = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (x.size() != y.size()) {
    return false;
  }
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column) {
      if (x.pixel(column, row) != y.pixel(column, row)) {
        return false;
      }
    }
  }
  return true;
}

class HighDpiTest : public testkit::ProgramTest {
 protected:
  HighDpiTest() : form1(toolkit::WindowObject<Form1>()) {
    StartProgram();
    form1.controls().Bx->trigger();
    form1.controls().关于->trigger();
  }

  Form1& form1;
  Form4& form4 = toolkit::WindowObject<Form4>();
  Form2& form2 = toolkit::WindowObject<Form2>();
};

TEST_F(HighDpiTest, EveryWindowKeepsItsLayoutInPixels) {
  ASSERT_EQ(form1.form()->devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
  // Twips still become pixels at 96 dpi; each pixel is two device pixels.
  EXPECT_EQ(toolkit::TwipsToPixels(5985), 399);
  struct Place {
    const toolkit::Window* window;
    const char* name;
    QRect pixels;
  };
  const std::array places = {
      // clang-format off
      Place{&form1, "Text1", {104, 8, 73, 25}},       Place{&form1, "Command2", {280, 256, 105, 49}},
      Place{&form1, "Picture1", {8, 240, 253, 65}},   Place{&form1, "StatusBar1", {0, 313, 399, 17}},
      Place{&form4, "Combo2", {16, 40, 65, 20}},      Place{&form4, "Label5", {296, 40, 9, 17}},
      Place{&form4, "Command1", {112, 152, 65, 17}},  Place{&form2, "Command1", {104, 176, 65, 25}},
      // clang-format on
  };
  for (const Place& place : places) {
    EXPECT_EQ(Control<QWidget>(*place.window, place.name)->geometry(), place.pixels) << place.name;
  }
  EXPECT_EQ(form1.form()->centralWidget()->size(), QSize(399, 330));
  EXPECT_EQ(form4.form()->centralWidget()->size(), QSize(310, 179));
  EXPECT_EQ(form2.form()->centralWidget()->size(), QSize(286, 206));
  // 10.5 pt at 96 dpi: 14 pixels, as on an ordinary screen.
  EXPECT_EQ(QFontInfo(Control<QLabel>(form1, "Label1")->font()).pixelSize(), 14);
}

TEST_F(HighDpiTest, TextIsDrawnAtTheDevicesResolution) {
  for (const toolkit::Window* window :
       {static_cast<const toolkit::Window*>(&form1), static_cast<const toolkit::Window*>(&form4),
        static_cast<const toolkit::Window*>(&form2)}) {
    auto* label = Control<QLabel>(*window, "Label1");
    const QPixmap shown = label->grab();
    EXPECT_EQ(shown.devicePixelRatio(), 2);
    EXPECT_EQ(shown.size(), label->size() * 2) << window->form()->objectName().toStdString();
  }
}

TEST_F(HighDpiTest, WindowIconsComeFromPicturesOfTwiceThePixels) {
  struct Case {
    const toolkit::Window* window;
    const char* small;
    const char* large;
  };
  const std::array cases = {
      // clang-format off
      Case{&form1, ":/veltrane/form1.png", ":/veltrane/form1-64.png"},
      Case{&form4, ":/veltrane/form4.png", ":/veltrane/form4-64.png"},
      Case{&form2, ":/veltrane/form2.png", ":/veltrane/form2-64.png"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const QIcon icon = c.window->form()->windowIcon();
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(sharp.size(), QSize(64, 64)) << c.large;
    EXPECT_TRUE(SamePixels(sharp.toImage(), QImage(c.large)))
        << c.large << " as drawn, not the 32 pixel icon enlarged";
    EXPECT_TRUE(SamePixels(icon.pixmap(QSize(32, 32), 1.0).toImage(), QImage(c.small))) << c.small;
  }
  const QList<QSize> programSizes = toolkit::ProgramIcon().availableSizes();
  for (const int pixels : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(programSizes.contains(QSize(pixels, pixels))) << pixels;
  }
}

TEST_F(HighDpiTest, BannerIsDrawnFromItsTwinOfTwiceThePixels) {
  const QImage twin(":/veltrane/banner@2x.jpg");
  ASSERT_EQ(twin.size(), QSize(500, 186));
  const QImage shown = form1.controls().Picture1->grab().toImage();
  const QPoint inside = static_cast<QFrame*>(form1.controls().Picture1.data())->contentsRect().topLeft() * 2;
  // The twin's pixels one to one from the box's inner top-left corner, as far
  // as the box shows them.
  for (const QPoint at : {QPoint(0, 0), QPoint(200, 80), QPoint(330, 100), QPoint(101, 33)}) {
    EXPECT_EQ(shown.pixelColor(inside + at), twin.pixelColor(at)) << at.x() << "," << at.y();
  }
}

}  // namespace
}  // namespace veltrane
