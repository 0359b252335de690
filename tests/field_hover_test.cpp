// SPDX-License-Identifier: MIT
// Veltrane: a field shows its whole text in a tooltip when the mouse rests
// on it and the text is wider than the field, in a window behind another
// too.
#include <QApplication>
#include <QProxyStyle>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/field_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/texts.h"

namespace veltrane {
namespace {

using testkit::HideTooltips;
using testkit::HoverTip;
using testkit::kBound;
using testkit::ShownTip;
using testkit::TypeOver;

// Qt's tooltip timers as the platform's mouse starts them, their delays
// made nil for the test: the wait before a tooltip shows, and the time after
// one in which the next shows sooner.
class NoTooltipDelay : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay || hint == SH_ToolTip_FallAsleepDelay) {
      return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// The mouse moved onto the field by the platform and left there: Qt itself
// decides whether a tooltip shows, as it does for a user.
QString RestingMouseTip(QLineEdit* field) {
  HideTooltips();
  NoTooltipDelay noDelay;
  field->setStyle(&noDelay);
  QWidget* window = field->window();
  // From outside the field: Qt takes no notice of a mouse that did not move.
  QTest::mouseMove(window->windowHandle(), field->mapTo(window, QPoint(-2, -2)));
  QTest::mouseMove(window->windowHandle(), field->mapTo(window, QPoint(4, field->height() / 2)));
  for (int round = 0; round < 10 && !QToolTip::isVisible(); ++round) {
    QCoreApplication::processEvents();
  }
  const QString tip = ShownTip();
  QCoreApplication::processEvents();  // the tooltip's time after falls asleep at once
  field->setStyle(nullptr);
  return tip;
}

class FieldHoverTest : public testkit::FieldWindowsTest {};

TEST_F(FieldHoverTest, HoverShowsTheWholeTextOnlyWhenItIsWiderThanTheField) {
  Form1& form1 = OpenForm1();
  const auto inLines = [](const std::vector<QString>& characters) {
    QString tip;
    for (std::size_t i = 0; i < std::min<std::size_t>(characters.size(), 800); ++i) {
      tip += (i > 0 && i % 80 == 0 ? "\n" : "") + characters[i];
    }
    return characters.size() > 800 ? tip + "…" : tip;
  };
  const auto repeated = [](const QString& character, std::size_t count) {
    return std::vector<QString>(count, character);
  };
  const auto joined = [](const std::vector<QString>& characters) {
    QString text;
    for (const QString& character : characters) {
      text += character;
    }
    return text;
  };
  std::vector<QString> thousand = repeated("7", 999);
  thousand.emplace_back("8");
  const QString extensionB = QString::fromUcs4(U"\U00020000");  // 𠀀, two UTF-16 units
  const QString accented = QString::fromUtf8("e\xCC\x81");      // e and a combining acute
  struct Case {
    const char* rule;
    QString text;
    QString tip;
  };
  const std::array cases = {
      // clang-format off
      Case{"a figure that fits has no tooltip", "301.97", ""},
      Case{"an empty field has no tooltip", "", ""},
      Case{"a wider figure shows whole, its blank too", " 21175.04231", " 21175.04231"},
      Case{"the text is not read as markup", "<b>12345678901</b>", "<b>12345678901</b>"},
      Case{"a long text in lines of 80, its first 800 characters", joined(thousand), inLines(thousand)},
      // clang-format on
      Case{"a CJK Extension B character is one, never split", joined(repeated(extensionB, 100)),
           inLines(repeated(extensionB, 100))},
      Case{"a letter and its accent are one", joined(repeated(accented, 170)),
           inLines(repeated(accented, 170))},
      Case{"the first 800 of them", joined(repeated(extensionB, 900)), inLines(repeated(extensionB, 900))},
  };
  for (const Case& c : cases) {
    toolkit::SetText(form1.controls().Text11, c.text.toStdString());
    const QString tip = HoverTip(form1.controls().Text11);
    EXPECT_EQ(tip, c.tip) << c.rule;
    EXPECT_TRUE(tip.isValidUtf16()) << c.rule;
  }
}

// Qt's text widths overflow past 2^25 pixels, where a text would seem to
// fit; the tooltip counts characters before it measures.
TEST_F(FieldHoverTest, HoverShowsATextTooWideForQtToMeasure) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = form1.controls().Text11;
  const QString text(2 * kBound, QChar(0xFF18));  // full-width 8, one em wide
  // The text 1.5 × 2^25 px wide, which Qt's fixed point width turns into a
  // negative number.
  QFont huge = price->font();
  huge.setPixelSize(static_cast<int>(3 * (1 << 24) / text.size()));
  price->setFont(huge);
  toolkit::SetText(price, text.toStdString());
  ASSERT_EQ(price->text(), text);
  QString expected;
  for (int line = 0; line < 10; ++line) {
    expected += text.mid(line * 80, 80) + (line < 9 ? "\n" : "…");
  }
  EXPECT_EQ(HoverTip(price), expected);
}

// Qt shows tooltips in the active window only, unless told otherwise: the
// whole text and the flat wire window's mark show when the mouse rests on a
// field of a window behind another too.
TEST_F(FieldHoverTest, TooltipsShowInAWindowBehindAnother) {
  Form1& form1 = OpenForm1();
  toolkit::SetText(form1.controls().Text11, " 21175.04231");
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text2, "abc");
  struct Case {
    const char* rule;
    QWidget* front;
    QLineEdit* field;
    QString tip;
  };
  const std::array cases = {
      Case{"the whole price behind the flat wire window", form4.form(), form1.controls().Text11,
           " 21175.04231"},
      Case{"the mark on the length behind the main window", form1.form(), form4.controls().Text2,
           "无法识别为数字；结果仍按 100 计算"},
      Case{"the price in its own window, as before", form1.form(), form1.controls().Text11, " 21175.04231"},
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(c.front);
    EXPECT_EQ(RestingMouseTip(c.field), c.tip) << c.rule;
    EXPECT_EQ(QApplication::activeWindow(), c.front) << c.rule;
  }
}

}  // namespace
}  // namespace veltrane
