// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window's mark on a length or cross-section it
// cannot read: the text in the warning colour, the reason in the tooltip,
// and no figure changed.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "tests/field_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

using testkit::HoverTip;
using testkit::PasteOver;
using testkit::Text;
using testkit::TypeAtEnd;
using testkit::TypeOver;
using testkit::WiderThanTheField;

// Pixels of a red hue: the warning colour's glyphs and their anti-aliased
// edges; black or grey text, white and light yellow have none.
int RedPixels(QLineEdit* field) {
  const QImage image = field->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      count += pixel.red() - std::max(pixel.green(), pixel.blue()) > 60 ? 1 : 0;
    }
  }
  return count;
}

// Selects the whole text of the field and puts the text in its place in one
// go, so that no readable beginning of it is read first.
void InsertOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  field->insert(text);
}

class FieldWarningTest : public testkit::FieldWindowsTest {};

TEST_F(FieldWarningTest, UnreadableLengthIsMarkedAndNoFigureChanges) {
  Form4& form4 = Form4WithLength100();
  const QColor normalText = form4.controls().Text2->palette().color(QPalette::Text);
  const int beeps = toolkit::BeepCount();
  struct Case {
    const char* rule;
    std::function<void(QLineEdit*, const QString&)> enter;
    QString text;
    std::string shown;
  };
  const std::array cases = {
      // clang-format off
      Case{"comma as the decimal point", InsertOver, "12,5", "12,5"},
      Case{"beyond the Single range, pasted", PasteOver, "3.5e38", "3.5e38"},
      Case{"two numbers from two cells", PasteOver, "2\t3", "2 3"},
      Case{"a lone minus while typing a number", TypeOver, "-", "-"},
      // clang-format on
  };
  for (const Case& c : cases) {
    c.enter(form4.controls().Text2, c.text);
    EXPECT_EQ(Text(form4.controls().Text2), c.shown) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text1), "6.785") << c.rule;
    EXPECT_EQ(Text(form4.controls().Text3), "6.039") << c.rule;
    EXPECT_EQ(Text(form4.controls().Text4), "0.31466") << c.rule;
    EXPECT_EQ(form4.state().wireLength, 100.0f) << c.rule;
    EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), QColor(192, 0, 0)) << c.rule;
    EXPECT_GT(RedPixels(form4.controls().Text2), 0) << c.rule;
    EXPECT_EQ(HoverTip(form4.controls().Text2), "无法识别为数字；结果仍按 100 计算") << c.rule;
    EXPECT_EQ(form4.controls().Text2->accessibleDescription(), "无法识别为数字；结果仍按 100 计算") << c.rule;
  }
  EXPECT_EQ(toolkit::BeepCount(), beeps);

  // Typed key by key, "12" is read before the comma comes: the figures stay
  // those of 12, and the mark says so.
  TypeOver(form4.controls().Text2, "12");
  const std::string weight12 = Text(form4.controls().Text3);
  TypeAtEnd(form4.controls().Text2, ",5");
  EXPECT_EQ(Text(form4.controls().Text3), weight12);
  EXPECT_EQ(HoverTip(form4.controls().Text2), "无法识别为数字；结果仍按 12 计算");

  // The mark goes as soon as the text reads, and the figures follow it.
  form4.controls().Text2->backspace();
  form4.controls().Text2->backspace();
  TypeAtEnd(form4.controls().Text2, ".5");
  EXPECT_EQ(Text(form4.controls().Text2), "12.5");
  EXPECT_NE(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), normalText);
  EXPECT_EQ(RedPixels(form4.controls().Text2), 0);
  EXPECT_EQ(HoverTip(form4.controls().Text2), "");
  EXPECT_EQ(form4.controls().Text2->accessibleDescription(), "");

  // ... and when the field is emptied, which recomputes nothing.
  TypeOver(form4.controls().Text2, "abc");
  EXPECT_EQ(HoverTip(form4.controls().Text2), "无法识别为数字；结果仍按 12.5 计算");
  TypeOver(form4.controls().Text2, "");
  EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), normalText);
  EXPECT_EQ(HoverTip(form4.controls().Text2), "");
}

TEST_F(FieldWarningTest, UnreadableCrossSectionIsMarkedUntilTheProgramWritesItAgain) {
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text1, "abc");
  EXPECT_EQ(Text(form4.controls().Text1), "abc");
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(form4.state().area, 6.785f);
  EXPECT_EQ(HoverTip(form4.controls().Text1), "无法识别为数字；结果仍按 6.785 计算");
  EXPECT_GT(RedPixels(form4.controls().Text1), 0);

  TypeAtEnd(form4.controls().Text2, "0");  // 1000 m: main writes the cross-section again
  EXPECT_EQ(Text(form4.controls().Text1), "6.785");
  EXPECT_EQ(HoverTip(form4.controls().Text1), "");
  EXPECT_EQ(RedPixels(form4.controls().Text1), 0);
}

TEST_F(FieldWarningTest, OneTooltipSaysTheWholeTextAndTheMark) {
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text2, "一百二十五米");
  ASSERT_TRUE(WiderThanTheField(form4.controls().Text2));
  EXPECT_EQ(HoverTip(form4.controls().Text2), "一百二十五米\n无法识别为数字；结果仍按 100 计算");
}

}  // namespace
}  // namespace veltrane
