// SPDX-License-Identifier: MIT
// Veltrane: a field shows the start of a long text however it is reached;
// without the focus a figure too wide for it rounded to what fits, and any
// other text cut with a mark of a digit's width; with the focus a mark at
// the edge where the text goes on. Drawn against a plain QLineEdit showing
// the same glyphs, at 1 and 2 device pixels a pixel; the caret a click or
// typing puts.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/field_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/figure_fit.h"
#include "ui/toolkit/texts.h"

namespace veltrane {
namespace {

using testkit::Click;
using testkit::ClipboardText;
using testkit::Control;
using testkit::HoverTip;
using testkit::Pick;
using testkit::Pixels;
using testkit::Text;
using testkit::TypeAtEnd;
using testkit::TypeOver;
using testkit::WiderThanTheField;

// A plain QLineEdit, without the focus, of the same size, font and colours
// as `field`, showing `text` from its first character.
std::unique_ptr<QLineEdit> Reference(const QLineEdit* field, const QString& text) {
  auto reference = std::make_unique<QLineEdit>();
  reference->setFont(field->font());
  reference->setPalette(field->palette());
  reference->resize(field->size());
  reference->setMaxLength(field->maxLength());
  reference->setText(text);
  reference->setCursorPosition(0);
  return reference;
}

// Whether a plain QLineEdit of the field's size shows `text` whole: seen
// from its start and from its end, it looks the same.
bool ShowsWhole(const QLineEdit* field, const QString& text) {
  const std::unique_ptr<QLineEdit> reference = Reference(field, text);
  const QImage fromStart = Pixels(*reference);
  reference->end(false);
  return Pixels(*reference) == fromStart;
}

// What a field without the focus draws: `head`, then, when `cut`, the cut
// mark in the place of one digit and `tail`.
struct Shown {
  QString head;
  QString tail;
  bool cut = false;
  std::string ToString() const { return (cut ? head + QStringLiteral("[mark]") + tail : head).toStdString(); }
};

// The mark takes a digit's place: a plain QLineEdit showing this text has
// every glyph of the head and tail where the field draws it.
QString WithDigitForMark(const Shown& shown) {
  return shown.cut ? shown.head + u'0' + shown.tail : shown.head;
}

// What a field without the focus should draw: its text when a QLineEdit of
// its size shows it whole; a figure as FitFigure fits it into what a plain
// QLineEdit shows whole; any other text, the longest start that shows whole
// with the mark (a digit's width) and the exponent that ends the text after
// it, or, when even the mark and the exponent leave no room, the longest
// start with the mark alone.
Shown ShortenedAsExpected(const QLineEdit* field) {
  const QString text = field->text();
  if (ShowsWhole(field, text)) {
    return {text, {}, false};
  }
  const std::optional<std::string> figure =
      toolkit::FitFigure(text.toStdString(), [field](std::string_view candidate) {
        return ShowsWhole(field,
                          QString::fromUtf8(candidate.data(), static_cast<qsizetype>(candidate.size())));
      });
  if (figure) {
    return {QString::fromStdString(*figure), {}, false};
  }
  static const QRegularExpression kExponent(QStringLiteral("(?<=[0-9.])[Ee][+-]?[0-9]+$"));
  const QString exponent = kExponent.match(text).captured();
  for (const QString& tail : {exponent, QString()}) {
    const QString head = text.left(text.size() - tail.size());
    for (qsizetype length = head.size(); length >= 0; --length) {
      const Shown shown{head.left(length), tail, true};
      if (ShowsWhole(field, WithDigitForMark(shown))) {
        return shown;
      }
    }
  }
  return {};
}

// Whether `shown`, read as a person reads a number, is `figure` itself or
// the figure rounded at the last digit shown: within half a unit of that
// digit, of the figure's sign, not zero for a figure that is not, and with
// nothing in it but a sign, digits, one point and one exponent.
::testing::AssertionResult ReadsAsTheFigure(const QString& figure, const QString& shown) {
  static const QRegularExpression kNumber(QStringLiteral("^ *[+-]?[0-9]+(\\.[0-9]*)?(E[+-][0-9]+)?$"));
  if (shown == figure) {
    return ::testing::AssertionSuccess();
  }
  if (!kNumber.match(shown).hasMatch()) {
    return ::testing::AssertionFailure() << '"' << shown.toStdString() << "\" is no figure";
  }
  const double value = std::strtod(figure.toStdString().c_str(), nullptr);
  const std::string text = shown.toStdString();
  const double read = std::strtod(text.c_str(), nullptr);
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int power = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const double unit = std::pow(10.0, power - decimals);
  if (std::fabs(read - value) > unit / 2 * (1 + 1e-9) || std::signbit(read) != std::signbit(value) ||
      (read == 0) != (value == 0)) {
    return ::testing::AssertionFailure() << '"' << text << "\" does not read as " << figure.toStdString();
  }
  return ::testing::AssertionSuccess();
}

// The runs of consecutive indices in `inked`, as [first, last] pairs.
std::vector<std::pair<int, int>> Runs(const std::vector<bool>& inked) {
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
    if (inked[i] && (i == 0 || !inked[i - 1])) {
      runs.emplace_back(i, i);
    }
    if (inked[i]) {
      runs.back().second = i;
    }
  }
  return runs;
}

// Ink: far from the field's ground, in the text colour or its blend with
// the ground at a glyph's thin edges.
bool Inked(const QImage& image, int x, int y, const QColor& ground) {
  const QColor pixel(image.pixel(x, y));
  return std::max({std::abs(pixel.red() - ground.red()), std::abs(pixel.green() - ground.green()),
                   std::abs(pixel.blue() - ground.blue())}) >= 96;
}

// Whether the ink of `image` in the columns [first, last] is the mark: a
// solid triangle in `color` pointing the given way, each column one run of
// rows one pixel shorter at each end than the one before it down to a
// single pixel at the tip, at least half a digit high (never a minus sign
// or a point) and within the digit's rows `digitTop` to `digitBottom`.
::testing::AssertionResult IsTriangle(const QImage& image, int first, int last, const QColor& ground,
                                      const QColor& color, bool pointingRight, int digitTop,
                                      int digitBottom) {
  std::vector<std::pair<int, int>> columns;  // each inked column's rows
  std::vector<bool> inkedColumns(image.width());
  // Only the digit's rows: the frame above and below (which shows the focus
  // in some styles) is none of the mark's.
  for (int x = first; x <= last; ++x) {
    std::vector<bool> rows(image.height());
    for (int y = digitTop; y <= digitBottom; ++y) {
      if (Inked(image, x, y, ground)) {
        if (QColor(image.pixel(x, y)) != color) {
          return ::testing::AssertionFailure() << "the mark is not in the text colour";
        }
        rows[y] = true;
      }
    }
    const auto runs = Runs(rows);
    if (runs.size() > 1) {
      return ::testing::AssertionFailure() << "a column of the mark in " << runs.size() << " pieces";
    }
    if (runs.size() == 1) {
      inkedColumns[x] = true;
      columns.push_back(runs[0]);
    }
  }
  if (Runs(inkedColumns).size() != 1 || columns.size() < 3) {
    return ::testing::AssertionFailure()
           << "a mark of " << columns.size() << " columns in " << Runs(inkedColumns).size() << " pieces";
  }
  if (!pointingRight) {
    std::reverse(columns.begin(), columns.end());
  }
  for (std::size_t i = 1; i < columns.size(); ++i) {
    if (columns[i].first != columns[i - 1].first + 1 || columns[i].second != columns[i - 1].second - 1) {
      return ::testing::AssertionFailure() << "not a triangle at its column " << i;
    }
  }
  const int height = columns.front().second - columns.front().first + 1;
  if (columns.back().first != columns.back().second || 2 * height < digitBottom - digitTop + 1 ||
      columns.front().first < digitTop || columns.front().second > digitBottom) {
    return ::testing::AssertionFailure()
           << "the mark on rows " << columns.front().first << " to " << columns.front().second
           << ", the digit on " << digitTop << " to " << digitBottom;
  }
  return ::testing::AssertionSuccess();
}

// Whether `image` (the field's pixels, at `scale` device pixels a pixel)
// draws `shown`. Uncut: the pixels of a plain QLineEdit showing the text.
// Cut: the pixels of a plain QLineEdit showing the head, a digit and the
// tail, but for the columns of that digit, where the mark stands.
::testing::AssertionResult DrawsImage(const QImage& image, const QImage& reference, const Shown& shown,
                                      const QLineEdit* field, qreal scale) {
  if (!shown.cut) {
    return image == reference ? ::testing::AssertionSuccess()
                              : ::testing::AssertionFailure() << "not drawn as " << shown.ToString();
  }
  if (image.size() != reference.size()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  // The columns where the field and the reference differ: the digit's place.
  int first = image.width();
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) != reference.pixel(x, y)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  const qreal digitDevice = QFontMetricsF(field->font()).horizontalAdvance(u'0') * scale;
  if (last < first || last - first + 1 > std::ceil(digitDevice)) {
    return ::testing::AssertionFailure() << shown.ToString() << ": columns " << first << " to " << last
                                         << " differ from the reference, more than a digit's " << digitDevice;
  }
  // The digit's rows in the reference.
  const QColor ground = field->palette().base().color();
  std::vector<bool> digitRows(image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = first; x <= last; ++x) {
      digitRows[y] = digitRows[y] || Inked(reference, x, y, ground);
    }
  }
  const auto digit = Runs(digitRows);
  if (digit.empty()) {
    return ::testing::AssertionFailure() << shown.ToString() << ": no digit in the reference";
  }
  ::testing::AssertionResult triangle =
      IsTriangle(image, first, last, ground, field->palette().text().color(),
                 /*pointingRight=*/true, digit.front().first, digit.back().second);
  if (!triangle) {
    return ::testing::AssertionFailure() << shown.ToString() << ": " << triangle.message();
  }
  return ::testing::AssertionSuccess();
}

// Whether the field draws `shown` as seen on the screen.
::testing::AssertionResult Draws(QLineEdit* field, const Shown& shown) {
  return DrawsImage(Pixels(*field), Pixels(*Reference(field, WithDigitForMark(shown))), shown, field, 1);
}

// A widget's pixels on a screen of `scale` device pixels a pixel.
QImage PixelsAtScale(QWidget& widget, int scale) {
  QImage image(widget.size() * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

// The caret's rectangle as the field tells input methods, after a paint
// (QLineEdit scrolls its text to the caret when it paints).
QRect CaretRect(QLineEdit* field) {
  field->grab();
  return field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// Whether the field shows its text from the start, wherever its caret is:
// the caret stands as far from the left as in a field never scrolled.
bool ViewStartsAtTheText(QLineEdit* field) {
  const std::unique_ptr<QLineEdit> reference = Reference(field, field->text());
  reference->setCursorPosition(field->cursorPosition());
  return CaretRect(field).x() == reference->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

class FieldDisplayTest : public testkit::FieldWindowsTest {};

TEST_F(FieldDisplayTest, RodPriceWiderThanItsFieldReadsToTheFen) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = LongRodPrice(form1);
  ASSERT_EQ(Text(price), " 21175.04231");
  ASSERT_TRUE(WiderThanTheField(price));
  const Shown shown = ShortenedAsExpected(price);
  // The song face's digits and "." are 7 px wide: the price's 59 px of room
  // hold eight of them, without the blank before the figure.
  EXPECT_EQ(shown.head, "21175.04");
  EXPECT_FALSE(shown.cut) << shown.ToString();
  EXPECT_TRUE(Draws(price, shown));
}

// A text that is no figure (a comma for the decimal point, as typed on a
// European keyboard) is cut, and the mark takes no more room than a digit:
// a field just wide enough for a start, a digit and the exponent shows that
// start; a pixel narrower, one character less. The same at 200 %, where the
// mark stays whole device pixels.
TEST_F(FieldDisplayTest, TheCutMarkTakesTheRoomOfOneDigit) {
  Form1& form1 = OpenForm1();
  form1.controls().Command1->setFocus();
  QLineEdit* weight = form1.controls().Text9;
  // The width of the narrowest plain field that shows `text` whole.
  const auto fitting = [weight](const QString& text) {
    const std::unique_ptr<QLineEdit> plain = Reference(weight, text);
    plain->resize(4 * weight->width(), weight->height());
    EXPECT_TRUE(ShowsWhole(plain.get(), text)) << text.toStdString();
    while (ShowsWhole(plain.get(), text)) {
      plain->resize(plain->width() - 1, plain->height());
    }
    return plain->width() + 1;
  };
  // Room for "1,3185", a digit and "E+297"; for "-19,135" and a digit.
  // Measured, not taken as the field's: the widths of the sign, the comma
  // and the letters differ with the font engine's hinting.
  const int exponentRoom = fitting("1,31850E+297");
  const int negativeRoom = fitting("-19,1350");
  struct Case {
    const char* rule;
    QString text;
    int width;
    Shown expected;
  };
  const QString exponent = "1,31851850665185E+297";
  const QString negative = "-19,135,000.318";
  const std::array cases = {
      // clang-format off
      Case{"room for the start, the mark and the exponent", exponent, exponentRoom, {"1,3185", "E+297", true}},
      Case{"a pixel less: one digit less", exponent, exponentRoom - 1, {"1,318", "E+297", true}},
      Case{"a negative text: room for its start and the mark", negative, negativeRoom, {"-19,135", "", true}},
      Case{"a negative text a pixel narrower", negative, negativeRoom - 1, {"-19,13", "", true}},
      // clang-format on
  };
  for (const Case& c : cases) {
    toolkit::SetText(weight, c.text.toStdString());
    weight->resize(c.width, weight->height());
    const Shown shown = ShortenedAsExpected(weight);
    EXPECT_EQ(shown.head, c.expected.head) << c.rule;
    EXPECT_EQ(shown.tail, c.expected.tail) << c.rule;
    EXPECT_TRUE(Draws(weight, shown)) << c.rule;
    const std::unique_ptr<QLineEdit> reference = Reference(weight, WithDigitForMark(shown));
    EXPECT_TRUE(DrawsImage(PixelsAtScale(*weight, 2), PixelsAtScale(*reference, 2), shown, weight, 2))
        << c.rule << " at 200 %";
  }
}

// The figures people meet and the extremes, in every field's own room:
// drawn as a plain field draws the figure rounded to what fits, which reads
// as the figure (never a cut integer, never a mark), at 100 % and 200 %.
TEST_F(FieldDisplayTest, EveryFigureReadsRightInEveryFieldsRoom) {
  Form1& form1 = OpenForm1();
  form1.controls().Command1->setFocus();
  std::vector<QLineEdit*> fields;
  for (int i = 1; i <= 11; ++i) {
    fields.push_back(Control<QLineEdit>(form1, ("Text" + std::to_string(i)).c_str()));
  }
  Form4& form4 = OpenForm4();
  form4.controls().Command1->setFocus();
  for (QLineEdit* field : {form4.controls().Text1.data(), form4.controls().Text2.data(),
                           form4.controls().Text3.data(), form4.controls().Text4.data()}) {
    fields.push_back(field);
  }
  const std::array<QString, 8> figures = {" 21175.04231", "1.31851850665185E+297", "-19135000.318",
                                          "1778932.933",  "-9.930232E+08",         " 9.22962954656295E+298",
                                          "2000001",      "0.000012345678901e-5"};
  for (QLineEdit* field : fields) {
    for (const QString& figure : figures) {
      const std::string rule = field->window()->objectName().toStdString() + "." +
                               field->objectName().toStdString() + " \"" + figure.toStdString() + "\"";
      toolkit::SetText(field, figure.toStdString());
      const Shown shown = ShortenedAsExpected(field);
      EXPECT_FALSE(shown.cut) << rule;
      EXPECT_TRUE(ReadsAsTheFigure(figure, shown.head)) << rule;
      EXPECT_TRUE(Draws(field, shown)) << rule;
      const std::unique_ptr<QLineEdit> reference = Reference(field, shown.head);
      EXPECT_TRUE(DrawsImage(PixelsAtScale(*field, 2), PixelsAtScale(*reference, 2), shown, field, 2))
          << rule << " at 200 %";
    }
  }
#ifndef Q_OS_WIN
  // What a person reads in the rooms people meet. How many glyphs fill a
  // room is measured with the Linux build's faces; the Windows build's font
  // engine sets the same figures with other advances, so there a room may
  // take a glyph more or less, and the rules above are what holds.
  struct Case {
    const char* rule;
    QLineEdit* field;
    QString text;
    QString read;
  };
  const std::array cases = {
      // clang-format off
      Case{"重量(kg): the exponent kept", form1.controls().Text9, "1.31851850665185E+297", "1.3E+297"},
      Case{"导线重量: rounded to the kilogram", form4.controls().Text3, "1778932.933", "1778933"},
      Case{"导线长度: the exponent form, not a cut integer", form4.controls().Text2, "2000001", "2E+06"},
      // clang-format on
      Case{"a negative figure keeps its sign and its integer digits", form1.controls().Text4, "-19135000.318",
           "-19135000"},
      Case{"a negative figure too wide for its integer digits", form4.controls().Text3, "-19135000.318",
           "-2E+07"},
  };
  for (const Case& c : cases) {
    toolkit::SetText(c.field, c.text.toStdString());
    const Shown shown = ShortenedAsExpected(c.field);
    EXPECT_EQ(shown.head, c.read) << c.rule;
    EXPECT_TRUE(Draws(c.field, shown)) << c.rule;
  }
#endif
}

// Long sizes and prices typed into every input, the focus going on to the
// next field and at last to the button: every field, typed into or written
// by the program, shows its text from the start and where it is cut.
TEST_F(FieldDisplayTest, EveryMainWindowFieldShowsItsStartOnceTheFocusIsElsewhere) {
  Form1& form1 = OpenForm1();
  const std::array<std::pair<QLineEdit*, QString>, 7> typed = {{
      // clang-format off
      {form1.controls().Text1, "123456789.000001"},
      {form1.controls().Text2, "1234.56789012345"},
      {form1.controls().Text3, "123.456789012345"},
      {form1.controls().Text5, "70.1230000000001"},
      {form1.controls().Text7, "9876543210.00001"},
      {form1.controls().Text8, "120.000000000001"},
      {form1.controls().Text10, "70.1230000000001"},
      // clang-format on
  }};
  for (const auto& [field, text] : typed) {
    TypeOver(field, text);
  }
  Click(form1.controls().Command1);
  Click(form1.controls().Command3);
  for (int i = 1; i <= 11; ++i) {
    const std::string name = "Text" + std::to_string(i);
    auto* field = Control<QLineEdit>(form1, name.c_str());
    ASSERT_TRUE(WiderThanTheField(field)) << name << " \"" << Text(field) << "\"";
    const Shown shown = ShortenedAsExpected(field);
    EXPECT_FALSE(shown.cut) << name << " " << shown.ToString();
    EXPECT_TRUE(ReadsAsTheFigure(field->text(), shown.head)) << name;
    EXPECT_TRUE(Draws(field, shown)) << name;
  }
}

TEST_F(FieldDisplayTest, EveryFlatWireFieldShowsItsStartOnceTheFocusIsElsewhere) {
  Form4& form4 = OpenForm4();
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  TypeOver(form4.controls().Text2, "-12345678.500");     // weight and resistance written long
  TypeOver(form4.controls().Text1, "截面积请按表选取");  // cannot be read: stays as typed
  QTest::keyClick(form4.controls().Text1, Qt::Key_Tab);
  ASSERT_EQ(Text(form4.controls().Text1), "截面积请按表选取");
  for (QLineEdit* field : {form4.controls().Text1.data(), form4.controls().Text2.data(),
                           form4.controls().Text3.data(), form4.controls().Text4.data()}) {
    const std::string name = field->objectName().toStdString();
    ASSERT_TRUE(WiderThanTheField(field)) << name << " \"" << Text(field) << "\"";
    const Shown shown = ShortenedAsExpected(field);
    // The cross-section's text is no figure: cut, with the mark.
    EXPECT_EQ(shown.cut, field == form4.controls().Text1) << name << " " << shown.ToString();
    if (!shown.cut) {
      EXPECT_TRUE(ReadsAsTheFigure(field->text(), shown.head)) << name;
    }
    EXPECT_TRUE(Draws(field, shown)) << name;
  }
}

// What is rounded or cut, and what a field without the focus draws in its
// place; the text itself stays whole, and the field shows it for editing
// once it has the focus.
TEST_F(FieldDisplayTest, AFieldWithoutTheFocusMarksWhereItsTextIsCut) {
  Form1& form1 = OpenForm1();
  form1.controls().Command1->setFocus();  // away from the first field
  struct Case {
    const char* rule;
    const char* field;
    QString text;
    QString ending;  // how what is drawn ends (after the mark where cut)
    bool cut;
  };
  const std::array cases = {
      // clang-format off
      Case{"an exponent is never hidden", "Text9", "1.31851850665185E+297", "E+297", false},
      Case{"a negative figure rounded to what fits", "Text4", "-19135000.318", "", false},
      Case{"a typed exponent in lower case", "Text1", "0.000012345678901e-5", "E-10", false},
      Case{"a text that is no figure is cut at the right", "Text2", "截面积请按表选取", "", true},
      // clang-format on
      Case{"an exponent too long to keep with a digit is cut like any text", "Text3",
           "1E+1234567890123456789", "", true},
      Case{"a figure that fits is drawn as it is", "Text6", " 249.2", " 249.2", false},
  };
  for (const Case& c : cases) {
    auto* field = Control<QLineEdit>(form1, c.field);
    toolkit::SetText(field, c.text.toStdString());
    const Shown shown = ShortenedAsExpected(field);
    EXPECT_EQ(shown.cut, c.cut) << c.rule << ": " << shown.ToString();
    if (shown.cut) {
      EXPECT_EQ(shown.tail, c.ending) << c.rule << ": " << shown.ToString();
      EXPECT_TRUE(c.text.startsWith(shown.head)) << c.rule << ": " << shown.ToString();
    } else {
      EXPECT_TRUE(shown.head.endsWith(c.ending)) << c.rule << ": " << shown.ToString();
      EXPECT_TRUE(ReadsAsTheFigure(c.text, shown.head)) << c.rule;
    }
    EXPECT_TRUE(Draws(field, shown)) << c.rule;
    // The text stays whole for whoever reads it.
    EXPECT_EQ(field->text(), c.text) << c.rule;
    if (shown.head != c.text) {
      EXPECT_EQ(HoverTip(field), c.text) << c.rule;
    }
  }
  // The exponent row: its digits up to the cut are the text's own.
  auto* weight = Control<QLineEdit>(form1, "Text9");
  const Shown shownWeight = ShortenedAsExpected(weight);
  EXPECT_FALSE(shownWeight.head.isEmpty()) << shownWeight.ToString();

  // Copying takes the whole text.
  const ClipboardText clipboard("");
  weight->setFocus();
  QTest::keyClick(weight, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(weight, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.31851850665185E+297");

  // With the focus the field shows its real text from the start: right of
  // the caret it looks as a plain field showing the whole text does.
  // (The frame shows the focus in some styles; the mark where the text goes
  // on stands at the right edge, a digit's room.)
  weight->setCursorPosition(0);
  const int afterCaret = CaretRect(weight).right() + 2;
  const int markRoom = QFontMetrics(weight->font()).horizontalAdvance(u'0') + 4;
  const QRect inside(afterCaret, 4, weight->width() - afterCaret - 4 - markRoom, weight->height() - 8);
  EXPECT_EQ(Pixels(*weight).copy(inside), Pixels(*Reference(weight, weight->text())).copy(inside));
  EXPECT_FALSE(Draws(weight, shownWeight));
}

// The rows of a digit's ink in a plain field of the field's font, at
// `scale` device pixels a pixel.
std::pair<int, int> DigitRows(const QLineEdit* field, int scale) {
  const std::unique_ptr<QLineEdit> zero = Reference(field, QStringLiteral("0"));
  const QImage image = PixelsAtScale(*zero, scale);
  const QColor ground = field->palette().base().color();
  std::vector<bool> rows(image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 3 * scale; x < image.width() / 2; ++x) {
      rows[y] = rows[y] || Inked(image, x, y, ground);
    }
  }
  const auto runs = Runs(rows);
  return runs.empty() ? std::pair(0, -1) : std::pair(runs.front().first, runs.back().second);
}

// Whether a field with the focus marks the edges where its text goes on,
// and only those: seen from an edge inward, past the frame (ink across the
// digit's rows) and a few columns of ground, the first ink is the mark
// pointing out of the field at a marked edge, and is no such mark at the
// other. (A plain QLineEdit cannot stand in for the field here: where it
// scrolls follows where its caret has been.)
::testing::AssertionResult MarksTheEdges(QLineEdit* field, bool left, bool right, int scale) {
  CaretRect(field);  // QLineEdit scrolls to its caret when it paints
  const QImage image = PixelsAtScale(*field, scale);
  const auto [top, bottom] = DigitRows(field, scale);
  const QColor ground = field->palette().base().color();
  const QColor text = field->palette().text().color();
  const int rows = bottom - top + 1;
  const auto inkedRows = [&](int x) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
      count += Inked(image, x, y, ground) ? 1 : 0;
    }
    return count;
  };
  const auto markAt = [&](bool fromRight) -> ::testing::AssertionResult {
    const int step = fromRight ? -1 : 1;
    int x = fromRight ? image.width() - 1 : 0;
    const auto inside = [&image](int at) { return at >= 0 && at < image.width(); };
    while (inside(x) && inkedRows(x) == rows) {
      x += step;
    }
    int groundColumns = 0;
    while (inside(x) && inkedRows(x) == 0) {
      x += step;
      ++groundColumns;
    }
    const int start = x;
    while (inside(x) && inkedRows(x) > 0 && inkedRows(x) < rows) {
      x += step;
    }
    if (groundColumns > 4 * scale || !inside(start)) {
      return ::testing::AssertionFailure() << groundColumns << " columns of ground at the edge";
    }
    return IsTriangle(image, std::min(start, x - step), std::max(start, x - step), ground, text, fromRight,
                      top, bottom);
  };
  for (const auto& [fromRight, expected] : {std::pair(false, left), std::pair(true, right)}) {
    const ::testing::AssertionResult mark = markAt(fromRight);
    if (static_cast<bool>(mark) != expected) {
      return ::testing::AssertionFailure()
             << (fromRight ? "right" : "left") << (expected ? " not marked: " : " marked")
             << (expected ? mark.message() : "");
    }
  }
  return ::testing::AssertionSuccess();
}

// A field with the focus shows its real text for editing; where that goes
// on past an edge of the field, a mark at that edge says so, so that the
// start in view is never taken for the whole figure. At 100 % and 200 %.
TEST_F(FieldDisplayTest, AFieldWithTheFocusMarksWhereItsTextGoesOn) {
  Form1& form1 = OpenForm1();
  QLineEdit* weight = form1.controls().Text9;
  QLineEdit* length = form1.controls().Text1;
  struct Case {
    const char* rule;
    QLineEdit* field;
    QString text;
    std::function<void(QLineEdit*)> move;  // the caret, with the field's focus
    bool left;
    bool right;
  };
  const auto click = [](QLineEdit* field) {
    field->window()->findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(12, field->height() / 2));
  };
  const auto end = [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_End); };
  // The view at the end, then the caret past its left edge (the view
  // follows it there), then three characters back into the view.
  const auto middle = [](QLineEdit* field) {
    const int size = static_cast<int>(field->text().size());
    for (const int at : {size, size - 12, size - 9}) {
      field->setCursorPosition(at);
      CaretRect(field);
    }
  };
  const std::array cases = {
      Case{"a click at the start: the figure goes on at the right", weight, "1.31851850665185E+297", click,
           false, true},
      Case{"at the end: the start lies to the left", weight, "1.31851850665185E+297", end, true, false},
      Case{"in the middle of a long text: both ways", length, "123456789.0000012345678901234", middle, true,
           true},
      Case{"a text that fits: no mark", length, "1000", end, false, false},
  };
  for (const Case& c : cases) {
    toolkit::SetText(c.field, c.text.toStdString());
    c.field->setFocus();
    c.move(c.field);
    ASSERT_TRUE(c.field->hasFocus()) << c.rule;
    for (const int scale : {1, 2}) {
      EXPECT_TRUE(MarksTheEdges(c.field, c.left, c.right, scale)) << c.rule << " at " << scale * 100 << " %";
    }
    EXPECT_EQ(c.field->text(), c.text) << c.rule;
  }
}

// A field reached by Tab or Shift+Tab has its whole text selected, as Qt's
// fields do, and shows it from the start, the caret there too.
TEST_F(FieldDisplayTest, TabAndShiftTabShowAFieldFromItsStart) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = LongRodPrice(form1);
  ASSERT_EQ(Text(price), " 21175.04231");
  // The control after the price in the focus order, found as Tab finds it.
  price->setFocus();
  QTest::keyClick(price, Qt::Key_Tab);
  QWidget* afterPrice = QApplication::focusWidget();
  ASSERT_NE(afterPrice, price);

  Form4& form4 = OpenForm4();
  QLineEdit* resistance = form4.controls().Text4;
  toolkit::SetText(resistance, "949.2157");
  ASSERT_FALSE(ShowsWhole(resistance, resistance->text()));

  struct Case {
    const char* rule;
    QWidget* window;
    QWidget* from;
    Qt::Key key;
    QLineEdit* field;
  };
  const std::array cases = {
      Case{"Tab from the rod's unit price", form1.form(), form1.controls().Text10, Qt::Key_Tab, price},
      Case{"Shift+Tab back to the price", form1.form(), afterPrice, Qt::Key_Backtab, price},
      Case{"Tab from the material into 75℃电阻", form4.form(), form4.controls().Combo3, Qt::Key_Tab,
           resistance},
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(c.window);
    c.from->setFocus();
    QTest::keyClick(c.from, c.key);
    ASSERT_EQ(QApplication::focusWidget(), c.field) << c.rule;
    EXPECT_EQ(c.field->selectedText(), c.field->text()) << c.rule;
    EXPECT_EQ(c.field->cursorPosition(), 0) << c.rule;
    EXPECT_TRUE(ViewStartsAtTheText(c.field)) << c.rule;
  }
}

// A window that goes behind another shows its fields' starts; coming back
// to the front, the field with the focus shows its start, its selection
// kept.
TEST_F(FieldDisplayTest, AWindowBehindAnotherAndBackShowsItsFieldsFromTheStart) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = form1.controls().Text11;
  toolkit::SetText(price, " 21175.04231");
  price->setFocus();
  price->end(false);
  ASSERT_FALSE(ViewStartsAtTheText(price));  // typing at the end scrolls

  Form4& form4 = OpenForm4();  // comes to the front
  ASSERT_FALSE(price->hasFocus());
  EXPECT_TRUE(Draws(price, ShortenedAsExpected(price)));

  testkit::ActivateWindow(form1.form());
  ASSERT_TRUE(price->hasFocus());
  EXPECT_EQ(price->cursorPosition(), 0);
  EXPECT_TRUE(ViewStartsAtTheText(price));

  // The whole text selected, as Tab leaves it: still selected after.
  price->setSelection(static_cast<int>(price->text().size()), -static_cast<int>(price->text().size()));
  testkit::ActivateWindow(form4.form());
  testkit::ActivateWindow(form1.form());
  EXPECT_EQ(price->selectedText(), price->text());
  EXPECT_EQ(price->cursorPosition(), 0);
  EXPECT_TRUE(ViewStartsAtTheText(price));
}

// A click gives the caret the character under the mouse in the text as it
// was shown, from its start; nothing scrolls, even when the field was last
// seen scrolled to its end, and a click past the last glyph in view leaves
// the caret in view.
TEST_F(FieldDisplayTest, AClickPutsTheCaretWhereItLandsWithoutScrolling) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = form1.controls().Text11;
  toolkit::SetText(price, " 21175.04231");
  const std::unique_ptr<QLineEdit> fromStart = Reference(price, price->text());
  const int thirdCharacter = fromStart->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() +
                             QFontMetrics(price->font()).horizontalAdvance(" 21") + 2;
  struct Case {
    const char* rule;
    int x;
  };
  const std::array cases = {
      Case{"on a digit near the start", thirdCharacter},
      Case{"on the right edge, past the last glyph in view", price->width() - 2},
  };
  for (const Case& c : cases) {
    // Last seen with the caret at the end: QLineEdit's view scrolled there.
    price->setFocus();
    price->end(false);
    CaretRect(price);
    form1.controls().Text10->setFocus();
    const QPoint at(c.x, price->height() / 2);
    QTest::mouseClick(price, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(price->hasFocus()) << c.rule;
    EXPECT_FALSE(price->hasSelectedText()) << c.rule;
    const int underTheMouse = fromStart->cursorPositionAt(at);
    EXPECT_GE(price->cursorPosition(), underTheMouse - 2) << c.rule;
    EXPECT_LE(price->cursorPosition(), underTheMouse) << c.rule;
    EXPECT_TRUE(ViewStartsAtTheText(price)) << c.rule;
  }
}

// Sends a drag of `data` coming over `field` at `at`, as another program
// drags: enter, then a move.
void DragOver(QLineEdit* field, const QMimeData& data, QPoint at) {
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &move);
}

// A field without the focus that shows something other than its text (a
// shortened figure) shows its whole text from the start as a drag comes
// over it, drop caret and all, as a plain QLineEdit does; the text drops
// where that caret shows, not into the digits the field hid, even when the
// field was last typed into at the end of its text.
TEST_F(FieldDisplayTest, ADropOnAShortenedFigureLandsWhereTheFieldShowsIt) {
  Form1& form1 = OpenForm1();
  QLineEdit* width = form1.controls().Text2;
  TypeOver(width, "1.23456789012345E+300");
  CaretRect(width);  // painted with the caret at the end: QLineEdit's view scrolled there
  form1.controls().Text1->setFocus();
  const QString text = width->text();
  const std::unique_ptr<QLineEdit> reference = Reference(width, text);
  ASSERT_NE(Pixels(*width), Pixels(*reference));  // drawn otherwise without the focus
  // On the right half of the "2" as the text is drawn from its start: the
  // first pixel that a plain QLineEdit maps after it.
  QPoint at(0, width->height() / 2);
  while (at.x() < width->width() && reference->cursorPositionAt(at) < 3) {
    at.rx()++;
  }
  ASSERT_EQ(reference->cursorPositionAt(at), 3);

  QMimeData seven;
  seven.setText(QStringLiteral("7"));
  DragOver(width, seven, at);
  const QImage underTheDrag = Pixels(*width);
  EXPECT_EQ(width->cursorPosition(), 3);
  QDropEvent drop(at, Qt::CopyAction, &seven, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(width, &drop);
  EXPECT_EQ(Text(width), "1.273456789012345E+300");

  // Under the drag the field draws what a plain QLineEdit showing the text
  // from its start draws, but for the drop caret: a line a pixel or two
  // wide where the caret of position 3 stands.
  const QImage shownWhole = Pixels(*reference);
  ASSERT_EQ(underTheDrag.size(), shownWhole.size());
  std::vector<int> caretColumns;
  for (int x = 0; x < shownWhole.width(); ++x) {
    for (int y = 0; y < shownWhole.height(); ++y) {
      if (underTheDrag.pixel(x, y) != shownWhole.pixel(x, y)) {
        caretColumns.push_back(x);
        break;
      }
    }
  }
  ASSERT_FALSE(caretColumns.empty());
  EXPECT_LE(caretColumns.back() - caretColumns.front(), 1);
  reference->setCursorPosition(3);
  const QRect caretOf3 = reference->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  EXPECT_LE(std::abs(caretColumns.front() - caretOf3.center().x()), 2)
      << caretColumns.front() << " against " << caretOf3.center().x();
  QDragLeaveEvent leave;

  // A drag that only passes leaves the field as it was, shortened again.
  const QImage before = Pixels(*width);
  DragOver(width, seven, at);
  QApplication::sendEvent(width, &leave);
  EXPECT_EQ(Pixels(*width), before);
  EXPECT_EQ(Text(width), "1.273456789012345E+300");
}

// A click on a field whose window is in the background, where the field
// shows a shortened figure while QLineEdit's own view still stands at the
// end where typing left it, puts the caret where the user clicked in the
// text as it is drawn from its start; the key typed next goes there.
TEST_F(FieldDisplayTest, AClickOnAShortenedFigureInABackgroundWindowLandsWhereItIsSeen) {
  Form1& form1 = OpenForm1();
  QLineEdit* width = form1.controls().Text2;
  TypeOver(width, "1.23456789012345E+300");
  CaretRect(width);  // painted with the caret at the end: QLineEdit's view scrolled there
  const std::unique_ptr<QLineEdit> reference = Reference(width, width->text());
  // On the right half of the "2" as the text is drawn from its start.
  QPoint at(0, width->height() / 2);
  while (at.x() < width->width() && reference->cursorPositionAt(at) < 3) {
    at.rx()++;
  }
  ASSERT_EQ(reference->cursorPositionAt(at), 3);

  OpenForm4();  // the main window goes to the background, 铜排宽度 its focus
  ASSERT_FALSE(width->hasFocus());
  QTest::mouseClick(width, Qt::LeftButton, Qt::NoModifier, at);
  testkit::ActivateWindow(form1.form());
  ASSERT_TRUE(width->hasFocus());
  EXPECT_EQ(width->cursorPosition(), 3);
  QTest::keyClicks(width, "7");
  EXPECT_EQ(Text(width), "1.273456789012345E+300");
}

// The field the user types into shows where the typing goes; a rewrite by
// the program of the field being typed into leaves the caret at the end.
TEST_F(FieldDisplayTest, TheFieldBeingTypedIntoKeepsItsCaret) {
  Form1& form1 = OpenForm1();
  TypeOver(form1.controls().Text1, "123456789.000001");
  EXPECT_EQ(form1.controls().Text1->cursorPosition(), form1.controls().Text1->text().size());
  EXPECT_FALSE(ViewStartsAtTheText(form1.controls().Text1));

  Form4& form4 = Form4WithLength100();
  TypeAtEnd(form4.controls().Text1, "1");  // put back to "6.785" by the recompute
  ASSERT_EQ(Text(form4.controls().Text1), "6.785");
  EXPECT_EQ(form4.controls().Text1->cursorPosition(), 5);
}

}  // namespace
}  // namespace veltrane
