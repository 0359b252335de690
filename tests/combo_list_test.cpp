// SPDX-License-Identifier: MIT
// Veltrane: a combo box's list opens with no entry highlighted until a
// pick, so that Enter and Escape pick nothing.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/field_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/combobox.h"

namespace veltrane {
namespace {

using testkit::Pick;
using testkit::Text;

class ComboListTest : public testkit::FieldWindowsTest {};

// Pixels of the list drawn in the highlight colour.
int HighlightedPixels(QAbstractItemView* list) {
  const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb highlight = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      count += image.pixel(x, y) == highlight ? 1 : 0;
    }
  }
  return count;
}

// A list with no pick yet opens with no entry highlighted: Enter and Escape
// close it and pick nothing. After a pick it opens on that entry.
TEST_F(ComboListTest, AListWithNoPickOpensWithNoEntryHighlighted) {
  Form4& form4 = OpenForm4();
  struct Case {
    const char* rule;
    QComboBox* comboBox;
    Qt::Key key;
  };
  const std::array cases = {
      // clang-format off
      Case{"Enter on the thickness list", form4.controls().Combo2, Qt::Key_Return},
      Case{"Escape on the thickness list", form4.controls().Combo2, Qt::Key_Escape},
      Case{"Enter on the width list", form4.controls().Combo1, Qt::Key_Return},
      Case{"Enter on the material list", form4.controls().Combo3, Qt::Key_Return},
      Case{"Escape on the material list", form4.controls().Combo3, Qt::Key_Escape},
      // clang-format on
  };
  for (const Case& c : cases) {
    const std::string opening = Text(c.comboBox);
    const QSignalSpy picks(c.comboBox, &QComboBox::activated);
    c.comboBox->setFocus();
    c.comboBox->showPopup();
    QAbstractItemView* list = c.comboBox->view();
    ASSERT_TRUE(list->isVisible()) << c.rule;
    EXPECT_FALSE(list->currentIndex().isValid()) << c.rule;
    EXPECT_EQ(HighlightedPixels(list), 0) << c.rule;
    QTest::keyClick(list, c.key);
    EXPECT_FALSE(list->isVisible()) << c.rule;
    EXPECT_EQ(picks.count(), 0) << c.rule;
    EXPECT_EQ(Text(c.comboBox), opening) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text1), "") << c.rule;
  }
  // The arrow keys still move into the list from nowhere: Down reaches the
  // first entry.
  form4.controls().Combo2->showPopup();
  QTest::keyClick(form4.controls().Combo2->view(), Qt::Key_Down);
  EXPECT_EQ(form4.controls().Combo2->view()->currentIndex().row(), 0);
  QTest::keyClick(form4.controls().Combo2->view(), Qt::Key_Escape);

  Pick(form4.controls().Combo2, "1.40");
  form4.controls().Combo2->showPopup();
  QAbstractItemView* list = form4.controls().Combo2->view();
  EXPECT_EQ(list->currentIndex().data().toString(), "1.40");
  EXPECT_GT(HighlightedPixels(list), 0);
  QTest::keyClick(list, Qt::Key_Escape);
}

// A pick by mouse closes the list under a still pointer, over the window
// below the box: the box must not go on looking as if under the pointer
// beside the field that has the focus, as it did until the pointer passed
// over a box again. It looks as it does once the pointer has truly moved
// away from it; a box that the list closes over keeps its hover.
TEST_F(ComboListTest, ABoxPickedByMouseLooksAtRestOnceItsListHasClosed) {
  Form4& form4 = OpenForm4();
  QComboBox* box = form4.controls().Combo2;
  // On the drop-down button, at the box's right edge.
  const QRect arrow(box->width() - toolkit::kCompactComboArrowPixels, 0, toolkit::kCompactComboArrowPixels,
                    box->height());
  const auto pointAt = [](QWidget* widget, QPoint at) {
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseMove(widget, at);
  };
  const auto openAndPick = [&](const QString& entry) {
    pointAt(box, arrow.center());
    ASSERT_TRUE(box->underMouse());
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    const QPoint onEntry = list->visualRect(box->model()->index(box->findText(entry), 0)).center();
    pointAt(list->viewport(), onEntry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onEntry);
    ASSERT_FALSE(list->isVisible());
    QCoreApplication::processEvents();
  };

  openAndPick("1.40");
  ASSERT_EQ(Text(box), "1.40");
  ASSERT_FALSE(box->rect().contains(box->mapFromGlobal(QCursor::pos())));
  EXPECT_FALSE(box->underMouse());
  // The user clicks into the length field, where the pointer is.
  QLineEdit* length = form4.controls().Text2;
  const QPoint inLength(5, 5);
  pointAt(length, inLength);
  QTest::mouseClick(length, Qt::LeftButton, {}, inLength);
  ASSERT_TRUE(length->hasFocus());
  const QImage afterPick = box->grab().toImage();
  // Over the box it shows the hover; once the pointer has left it again it
  // looks as it did after the pick.
  pointAt(box, arrow.center());
  EXPECT_TRUE(box->underMouse());
  EXPECT_NE(box->grab().toImage(), afterPick) << "the hover look is drawn";
  pointAt(length, inLength);
  EXPECT_FALSE(box->underMouse());
  EXPECT_EQ(box->grab().toImage(), afterPick);
}

}  // namespace
}  // namespace veltrane
