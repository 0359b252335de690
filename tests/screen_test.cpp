// SPDX-License-Identifier: MIT
// Veltrane: the windows and dialogs open on the screen. Runs on a 1024 x 768
// offscreen screen (tests/small_screen.json), as it is, at a scale factor of
// 2 (512 x 384 pixels, where Qt's print dialog does not fit) and of 3
// (341 x 256, where no window fits at its place).
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/units.h"

namespace veltrane {
namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(KeptOnScreenTest, MovesAWindowInJustFarEnoughAndKeepsItsTopLeftCornerOnTheScreen) {
  const QRect area = Available();
  ASSERT_EQ(area.topLeft(), QPoint(0, 0));
  const int w = area.width();
  const int h = area.height();
  struct Case {
    const char* rule;
    QRect window;
    QRect expected;
  };
  const std::array cases = {
      // clang-format off
      Case{"fits: stays", {10, 20, w / 2, h / 2}, {10, 20, w / 2, h / 2}},
      Case{"fills the area exactly: stays", {0, 0, w, h}, {0, 0, w, h}},
      Case{"past the right edge: moved left to it", {w - 50, 10, 100, 60}, {w - 100, 10, 100, 60}},
      Case{"past the bottom edge: moved up to it", {10, h - 5, 100, 60}, {10, h - 60, 100, 60}},
      Case{"past both: moved into the corner", {w, h, 100, 60}, {w - 100, h - 60, 100, 60}},
      Case{"left of and above the screen: moved in", {-30, -40, 100, 60}, {0, 0, 100, 60}},
      Case{"wider than the screen: left edge on the screen", {50, 10, w + 10, 60}, {0, 10, w + 10, 60}},
      Case{"larger than the screen: top-left corner on it", {50, 70, w + 10, h + 20},
           {0, 0, w + 10, h + 20}},
      // clang-format on
  };
  for (const Case& row : cases) {
    EXPECT_EQ(toolkit::KeptOnScreen(row.window), row.expected) << row.rule;
  }
}

class WindowsOnScreenTest : public testkit::ProgramTest {};

// Each window opens wholly inside the available area when it fits there,
// and at its own place when that place fits.
TEST_F(WindowsOnScreenTest, EveryWindowOpensOnTheScreen) {
  StartProgram();
  Form1& form1 = toolkit::WindowObject<Form1>();
  form1.controls().Bx->trigger();
  form1.controls().关于->trigger();
  struct Window {
    const char* name;
    const toolkit::Window& window;
    QPoint place;  // the client area's top left from its description, in pixels
  };
  const std::array windows = {
      Window{"Form1", form1, {toolkit::TwipsToPixels(4365), toolkit::TwipsToPixels(3180)}},
      Window{"Form4",
             toolkit::WindowObject<Form4>(),
             {toolkit::TwipsToPixels(4980), toolkit::TwipsToPixels(4095)}},
      Window{"Form2",
             toolkit::WindowObject<Form2>(),
             {toolkit::TwipsToPixels(7440), toolkit::TwipsToPixels(1665)}},
  };
  const QRect area = Available();
  for (const Window& row : windows) {
    SCOPED_TRACE(row.name);
    const QMainWindow* form = row.window.form();
    ASSERT_NE(form, nullptr);
    const QRect shown = form->geometry();
    const QPoint clientTopLeft = form->mapToGlobal(form->centralWidget()->geometry().topLeft());
    const bool fitsAtItsPlace =
        area.contains(QRect(row.place - (clientTopLeft - shown.topLeft()), shown.size()));
    if (fitsAtItsPlace) {
      EXPECT_EQ(clientTopLeft, row.place) << "moved although it fits";
    } else {
      // Along each axis: inside the area where it fits, else from its
      // left or top edge (the frame's, where the platform draws one).
      const QRect frame = form->frameGeometry();
      if (shown.width() <= area.width()) {
        EXPECT_TRUE(shown.left() >= area.left() && shown.right() <= area.right()) << "reaches past the side";
        EXPECT_TRUE(shown.left() == row.place.x() || shown.right() == area.right()) << "moved too far";
      } else {
        EXPECT_EQ(frame.left(), area.left());
      }
      if (shown.height() <= area.height()) {
        EXPECT_TRUE(shown.top() >= area.top() && shown.bottom() <= area.bottom())
            << "reaches past the bottom";
      } else {
        EXPECT_EQ(frame.top(), area.top());
      }
    }
  }
}

// Whether the dialog, frame and all, and every button in it lie inside the
// available area, where the mouse reaches them.
::testing::AssertionResult WithinTheArea(const QDialog& dialog) {
  const QRect area = Available();
  if (!area.contains(dialog.frameGeometry())) {
    return ::testing::AssertionFailure() << "the dialog reaches past the area";
  }
  const QRect inside(dialog.mapToGlobal(QPoint(0, 0)), dialog.size());
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (button->isVisible() && !(area.contains(shown) && inside.contains(shown))) {
      return ::testing::AssertionFailure() << "a button out of reach";
    }
  }
  return ::testing::AssertionSuccess();
}

// Every dialog keeps within the screen with its buttons in reach, when it
// is shown and when it grows later (as Qt's print dialog does when its
// options are opened); one that fits stays where and as large as it is.
TEST_F(WindowsOnScreenTest, EveryDialogKeepsWithinTheScreen) {
  StartProgram();
  QWidget* parent = toolkit::WindowObject<Form1>().form();
  const QRect area = Available();
  struct Case {
    const char* rule;
    QSize least;  // the least size of what the dialog holds above its buttons
    QLayout::SizeConstraint constraint;
  };
  const std::array cases = {
      Case{"taller than the area", {area.width() / 3, area.height() + 300}, QLayout::SetDefaultConstraint},
      Case{"wider and taller, its layout holding its least size",
           {area.width() + 200, area.height() + 200},
           QLayout::SetMinimumSize},
      Case{
          "held at a fixed size by its layout", {area.width() / 2, 2 * area.height()}, QLayout::SetFixedSize},
  };
  for (const Case& c : cases) {
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    auto* content = new QWidget(&dialog);
    content->setMinimumSize(c.least);
    layout->addWidget(content);
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
    layout->setSizeConstraint(c.constraint);
    dialog.show();
    EXPECT_TRUE(WithinTheArea(dialog)) << c.rule;
    dialog.resize(2 * area.size());
    EXPECT_TRUE(WithinTheArea(dialog)) << c.rule << ", resized";
  }

  QDialog small(parent);
  small.setGeometry(area.x() + 20, area.y() + 30, area.width() / 4, area.height() / 4);
  small.show();
  EXPECT_EQ(small.geometry(), QRect(area.x() + 20, area.y() + 30, area.width() / 4, area.height() / 4));

#ifndef Q_OS_WIN
  // Qt's own print dialog, grown past the area as with its options shown.
  // (Windows' print dialog is the system's own, which places itself.)
  QPrinter printer;
  const auto print = std::make_unique<QPrintDialog>(&printer, parent);
  print->show();
  EXPECT_TRUE(WithinTheArea(*print));
  print->resize(print->width(), 2 * area.height());
  EXPECT_TRUE(WithinTheArea(*print));
  print->reject();
#endif
}

}  // namespace
}  // namespace veltrane
