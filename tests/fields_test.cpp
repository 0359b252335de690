// SPDX-License-Identifier: MIT
// Veltrane: how the fields of the main and flat wire windows show and take
// text: the start of a long figure in view however the field is reached, a
// mark of a digit's width where a figure is cut, the whole text on hover, pasted tabs and line
// ends, a paste as one undo step, the most a field holds and a paste past
// it, the lists at opening, and the flat wire window's mark on a length or
// cross-section it cannot read.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/field_text.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/texts.h"

namespace veltrane {
namespace {

using testkit::Click;
using testkit::Control;
using testkit::Ink;
using testkit::Pick;
using testkit::Text;
using testkit::TypeAtEnd;
using testkit::TypeOver;

constexpr qsizetype kBound = toolkit::kFieldMostCharacters;

// ---- What the user sees --------------------------------------------------

bool WiderThanTheField(const QLineEdit* field) {
  return QFontMetrics(field->font()).horizontalAdvance(field->text()) > field->width();
}

// A widget's pixels. References are windows of their own: compare colours,
// not formats.
QImage Pixels(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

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
  std::string ToString() const {
    return (cut ? head + QStringLiteral("[mark]") + tail : head).toStdString();
  }
};

// The mark takes a digit's place: a plain QLineEdit showing this text has
// every glyph of the head and tail where the field draws it.
QString WithDigitForMark(const Shown& shown) {
  return shown.cut ? shown.head + u'0' + shown.tail : shown.head;
}

// What a field without the focus should draw: its text when a QLineEdit of
// its size shows it whole; otherwise the longest start that shows whole
// with the mark (a digit's width) and the exponent that ends the text after
// it, or, when even the mark and the exponent leave no room, the longest
// start with the mark alone.
Shown ShortenedAsExpected(const QLineEdit* field) {
  const QString text = field->text();
  if (ShowsWhole(field, text)) {
    return {text, {}, false};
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

// Whether `image` (the field's pixels, at `scale` device pixels a pixel)
// draws `shown`. Uncut: the pixels of a plain QLineEdit showing the text.
// Cut: the pixels of a plain QLineEdit showing the head, a digit and the
// tail, but for the columns of that digit, where three dots stand in the
// text colour, side by side, each as wide as it is high, within the
// digit's height and clear of its lowest quarter, where a decimal point
// sits.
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
                                         << " differ from the reference, more than a digit's "
                                         << digitDevice;
  }
  // The digit's rows in the reference, and the mark's ink in the field,
  // within the digit's place.
  const QColor text = field->palette().text().color();
  // Ink: far from the field's ground, in the text colour or its blend with
  // the ground at a glyph's thin edges.
  const QColor ground = field->palette().base().color();
  const auto inked = [&ground](const QImage& from, int x, int y) {
    const QColor pixel(from.pixel(x, y));
    return std::max({std::abs(pixel.red() - ground.red()), std::abs(pixel.green() - ground.green()),
                     std::abs(pixel.blue() - ground.blue())}) >= 96;
  };
  std::vector<bool> digitRows(image.height()), markRows(image.height()), markColumns(image.width());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = first; x <= last; ++x) {
      digitRows[y] = digitRows[y] || inked(reference, x, y);
      if (inked(image, x, y)) {
        if (QColor(image.pixel(x, y)) != text) {
          return ::testing::AssertionFailure() << shown.ToString() << ": the mark is not in the text colour";
        }
        markRows[y] = true;
        markColumns[x] = true;
      }
    }
  }
  const auto digit = Runs(digitRows);
  const auto dots = Runs(markColumns);
  const auto rows = Runs(markRows);
  if (digit.empty() || dots.size() != 3 || rows.size() != 1) {
    return ::testing::AssertionFailure() << shown.ToString() << ": " << dots.size() << " dots in "
                                         << rows.size() << " bands of rows";
  }
  const int height = rows[0].second - rows[0].first + 1;
  for (const auto& [left, right] : dots) {
    if (right - left + 1 != height) {
      return ::testing::AssertionFailure() << shown.ToString() << ": a dot not square";
    }
  }
  const int digitTop = digit.front().first;
  const int digitBottom = digit.back().second;
  if (rows[0].first < digitTop || 4 * (rows[0].second - digitTop) >= 3 * (digitBottom - digitTop + 1)) {
    return ::testing::AssertionFailure() << shown.ToString() << ": the dots on rows " << rows[0].first
                                         << " to " << rows[0].second << ", the digit on " << digitTop
                                         << " to " << digitBottom;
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

// Hides the tooltips shown before: one that is being hidden stays visible
// for a moment.
void HideTooltips() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "qtooltip_label") {
      widget->hide();
    }
  }
}

// The tooltip that shows, as plain text; empty when none shows.
QString ShownTip() {
  if (!QToolTip::isVisible()) {
    return {};
  }
  QTextDocument tip;
  tip.setHtml(QToolTip::text());
  return tip.toPlainText();
}

// The tooltip that resting the mouse on the field shows: the event that Qt
// sends when the mouse rests, sent at once.
QString HoverTip(QLineEdit* field) {
  HideTooltips();
  const QPoint inside(4, field->height() / 2);
  QHelpEvent hover(QEvent::ToolTip, inside, field->mapToGlobal(inside));
  QApplication::sendEvent(field, &hover);
  return ShownTip();
}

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

// The note a field puts beside itself when it refuses a paste, if it shows.
QLabel* RefusalNote(QLineEdit* field) {
  for (auto* label : field->window()->findChildren<QLabel*>(QStringLiteral("veltrane_refusal_note"))) {
    if (label->isVisible()) {
      return label;
    }
  }
  return nullptr;
}

// ---- What the user does --------------------------------------------------

// Puts a text on the clipboard for the test and restores the one before.
class ClipboardText {
 public:
  explicit ClipboardText(const QString& text)
      : previous_(QGuiApplication::clipboard()->text()) {
    QGuiApplication::clipboard()->setText(text);
  }
  ~ClipboardText() { QGuiApplication::clipboard()->setText(previous_); }
  ClipboardText(const ClipboardText&) = delete;
  ClipboardText& operator=(const ClipboardText&) = delete;

 private:
  QString previous_;
};

// Selects the whole text of the field and pastes over it with Ctrl+V.
void PasteOver(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Pastes with Ctrl+V where the caret is, after the end of the text.
void PasteAtEnd(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Opens the field's context menu with the mouse and chooses 粘贴.
void PasteFromTheMenu(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  field->selectAll();
  const QPoint inside(4, field->height() / 2);
  QContextMenuEvent request(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
  QApplication::sendEvent(field, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
}

// Selects the whole text of the field and puts the text in its place in one
// go, so that no readable beginning of it is read first.
void InsertOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  field->insert(text);
}

// Drops the text at `at` in the field, as dragged from another program.
void DropAt(QLineEdit* field, const QString& text, QPointF at) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
}

// Empties the field (as the program would) and drops the text onto it.
void DropOnto(QLineEdit* field, const QString& text) {
  field->clear();
  DropAt(field, text, QPointF(4, field->height() / 2.0));
}

// Drops the text behind the end of the field's text.
void DropAtEnd(QLineEdit* field, const QString& text) {
  DropAt(field, text, QPointF(field->width() - 4, field->height() / 2.0));
}

// The windows with their keyboard focus, as the user has it: a field that
// takes the focus raises FocusOut in the one that had it.
class FieldsTest : public testkit::ProgramTest {
 protected:
  Form1& OpenForm1() {
    StartProgram();
    Form1& form1 = toolkit::WindowObject<Form1>();
    testkit::ActivateWindow(form1.form());
    return form1;
  }

  Form4& OpenForm4() {
    toolkit::ShowWindow<Form4>();
    Form4& form4 = toolkit::WindowObject<Form4>();
    testkit::ActivateWindow(form4.form());
    return form4;
  }

  // The worked sequence up to a length of 100: 6.785 / 6.039 / 0.31466.
  Form4& Form4WithLength100() {
    Form4& form4 = OpenForm4();
    Pick(form4.controls().Combo2, "1.40");
    Pick(form4.controls().Combo1, "5.00");
    TypeOver(form4.controls().Text2, "100");
    return form4;
  }

  // Rod 3000 x 120 mm at 70.123 yuan/kg: the price " 21175.04231", wider
  // than its field.
  static QLineEdit* LongRodPrice(Form1& form1) {
    TypeOver(form1.controls().Text7, "3000");
    TypeOver(form1.controls().Text8, "120");
    TypeOver(form1.controls().Text10, "70.123");
    Click(form1.controls().Command3);
    return form1.controls().Text11;
  }
};

// ---- The start of a long text in view, with a mark where it is cut ---------

TEST_F(FieldsTest, RodPriceWiderThanItsFieldShowsItsFirstDigitsAndACut) {
  Form1& form1 = OpenForm1();
  QLineEdit* price = LongRodPrice(form1);
  ASSERT_EQ(Text(price), " 21175.04231");
  ASSERT_TRUE(WiderThanTheField(price));
  const Shown shown = ShortenedAsExpected(price);
  // The song face's digits and "." are 7 px wide, as is the mark: the
  // price's 59 px of room hold its integer digits and the decimal point.
  EXPECT_EQ(shown.head, " 21175.");
  EXPECT_TRUE(shown.cut && shown.tail.isEmpty()) << shown.ToString();
  EXPECT_TRUE(Draws(price, shown));
}

// The mark takes no more room than a digit: a field just wide enough for
// a start, a digit and the exponent shows that start; a pixel narrower, one
// character less. The same at 200 %, where the dots stay whole device
// pixels.
TEST_F(FieldsTest, TheCutMarkTakesTheRoomOfOneDigit) {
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
  // Room for "1.3185", a digit and "E+297"; for "-191350" and a digit.
  // Measured, not taken as the field's: the widths of the sign, the point
  // and the letters differ with the font engine's hinting.
  const int exponentRoom = fitting("1.31850E+297");
  const int negativeRoom = fitting("-1913500");
  struct Case {
    const char* rule;
    QString text;
    int width;
    Shown expected;
  };
  const QString exponent = "1.31851850665185E+297";
  const QString negative = "-19135000.318";
  const std::array cases = {
      Case{"room for the start, the mark and the exponent", exponent, exponentRoom, {"1.3185", "E+297", true}},
      Case{"a pixel less: one digit less", exponent, exponentRoom - 1, {"1.318", "E+297", true}},
      Case{"the weight field's own width", exponent, weight->width(), {"1.", "E+297", true}},
      Case{"a negative figure: room for its start and the mark", negative, negativeRoom, {"-191350", "", true}},
      Case{"a negative figure a pixel narrower", negative, negativeRoom - 1, {"-19135", "", true}},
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

// Long sizes and prices typed into every input, the focus going on to the
// next field and at last to the button: every field, typed into or written
// by the program, shows its text from the start and where it is cut.
TEST_F(FieldsTest, EveryMainWindowFieldShowsItsStartOnceTheFocusIsElsewhere) {
  Form1& form1 = OpenForm1();
  const std::array<std::pair<QLineEdit*, QString>, 7> typed = {{
      {form1.controls().Text1, "123456789.000001"},
      {form1.controls().Text2, "1234.56789012345"},
      {form1.controls().Text3, "123.456789012345"},
      {form1.controls().Text5, "70.1230000000001"},
      {form1.controls().Text7, "9876543210.00001"},
      {form1.controls().Text8, "120.000000000001"},
      {form1.controls().Text10, "70.1230000000001"},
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
    EXPECT_TRUE(shown.cut) << name << " " << shown.ToString();
    EXPECT_TRUE(Draws(field, shown)) << name;
  }
}

TEST_F(FieldsTest, EveryFlatWireFieldShowsItsStartOnceTheFocusIsElsewhere) {
  Form4& form4 = OpenForm4();
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  TypeOver(form4.controls().Text2, "-12345678.500");  // weight and resistance written long
  TypeOver(form4.controls().Text1, "截面积请按表选取");  // cannot be read: stays as typed
  QTest::keyClick(form4.controls().Text1, Qt::Key_Tab);
  ASSERT_EQ(Text(form4.controls().Text1), "截面积请按表选取");
  for (QLineEdit* field : {form4.controls().Text1.data(), form4.controls().Text2.data(),
                           form4.controls().Text3.data(), form4.controls().Text4.data()}) {
    const std::string name = field->objectName().toStdString();
    ASSERT_TRUE(WiderThanTheField(field)) << name << " \"" << Text(field) << "\"";
    const Shown shown = ShortenedAsExpected(field);
    EXPECT_TRUE(shown.cut) << name << " " << shown.ToString();
    EXPECT_TRUE(Draws(field, shown)) << name;
  }
}

// What is cut, and what a field without the focus draws in its place; the
// text itself stays whole, and the field shows it for editing once it has
// the focus.
TEST_F(FieldsTest, AFieldWithoutTheFocusMarksWhereItsTextIsCut) {
  Form1& form1 = OpenForm1();
  form1.controls().Command1->setFocus();  // away from the first field
  struct Case {
    const char* rule;
    const char* field;
    QString text;
    QString tail;  // what is drawn after the mark
    bool cut;
  };
  const std::array cases = {
      Case{"an exponent is never hidden", "Text9", "1.31851850665185E+297", "E+297", true},
      Case{"a negative figure with its integer digits", "Text4", "-19135000.318", "", true},
      Case{"a typed exponent in lower case", "Text1", "0.000012345678901e-5", "e-5", true},
      Case{"a text that is no figure is cut at the right", "Text2", "截面积请按表选取", "", true},
      Case{"an exponent too long to keep with a digit is cut like any text", "Text3",
           "1E+1234567890123456789", "", true},
      Case{"a figure that fits is drawn as it is", "Text6", " 249.2", "", false},
  };
  for (const Case& c : cases) {
    auto* field = Control<QLineEdit>(form1, c.field);
    toolkit::SetText(field, c.text.toStdString());
    const Shown shown = ShortenedAsExpected(field);
    EXPECT_EQ(shown.cut, c.cut) << c.rule << ": " << shown.ToString();
    EXPECT_EQ(shown.tail, c.tail) << c.rule << ": " << shown.ToString();
    EXPECT_TRUE(c.text.startsWith(shown.head)) << c.rule << ": " << shown.ToString();
    EXPECT_TRUE(Draws(field, shown)) << c.rule;
    // The text stays whole for whoever reads it.
    EXPECT_EQ(field->text(), c.text) << c.rule;
    if (shown.cut) {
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
  // (The frame shows the focus in some styles.)
  weight->setCursorPosition(0);
  const int afterCaret = CaretRect(weight).right() + 2;
  const QRect inside(afterCaret, 4, weight->width() - afterCaret - 4, weight->height() - 8);
  EXPECT_EQ(Pixels(*weight).copy(inside), Pixels(*Reference(weight, weight->text())).copy(inside));
  EXPECT_FALSE(Draws(weight, shownWeight));
}

// A field reached by Tab or Shift+Tab has its whole text selected, as Qt's
// fields do, and shows it from the start, the caret there too.
TEST_F(FieldsTest, TabAndShiftTabShowAFieldFromItsStart) {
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
TEST_F(FieldsTest, AWindowBehindAnotherAndBackShowsItsFieldsFromTheStart) {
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
TEST_F(FieldsTest, AClickPutsTheCaretWhereItLandsWithoutScrolling) {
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

// The field the user types into shows where the typing goes; a rewrite by
// the program of the field being typed into leaves the caret at the end.
TEST_F(FieldsTest, TheFieldBeingTypedIntoKeepsItsCaret) {
  Form1& form1 = OpenForm1();
  TypeOver(form1.controls().Text1, "123456789.000001");
  EXPECT_EQ(form1.controls().Text1->cursorPosition(), form1.controls().Text1->text().size());
  EXPECT_FALSE(ViewStartsAtTheText(form1.controls().Text1));

  Form4& form4 = Form4WithLength100();
  TypeAtEnd(form4.controls().Text1, "1");  // put back to "6.785" by the recompute
  ASSERT_EQ(Text(form4.controls().Text1), "6.785");
  EXPECT_EQ(form4.controls().Text1->cursorPosition(), 5);
}

// ---- The whole text on hover ----------------------------------------------

TEST_F(FieldsTest, HoverShowsTheWholeTextOnlyWhenItIsWiderThanTheField) {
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
      Case{"a figure that fits has no tooltip", "301.97", ""},
      Case{"an empty field has no tooltip", "", ""},
      Case{"a wider figure shows whole, its blank too", " 21175.04231", " 21175.04231"},
      Case{"the text is not read as markup", "<b>12345678901</b>", "<b>12345678901</b>"},
      Case{"a long text in lines of 80, its first 800 characters", joined(thousand), inLines(thousand)},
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
TEST_F(FieldsTest, HoverShowsATextTooWideForQtToMeasure) {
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
TEST_F(FieldsTest, TooltipsShowInAWindowBehindAnother) {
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
      Case{"the price in its own window, as before", form1.form(), form1.controls().Text11,
           " 21175.04231"},
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(c.front);
    EXPECT_EQ(RestingMouseTip(c.field), c.tip) << c.rule;
    EXPECT_EQ(QApplication::activeWindow(), c.front) << c.rule;
  }
}

// ---- Pasted and dropped texts -----------------------------------------------

TEST_F(FieldsTest, PastedOrDroppedTabsAndLineEndsLandAsBlanks) {
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text2, "250");
  const std::string weight250 = Text(form4.controls().Text3);
  const std::string resistance250 = Text(form4.controls().Text4);
  ASSERT_NE(weight250, "6.039");

  struct Case {
    const char* rule;
    std::function<void(QLineEdit*, const QString&)> enter;
    QString text;
    std::string lands;
  };
  const std::array cases = {
      Case{"a spreadsheet cell with its line feed", PasteOver, "250\n", "250 "},
      Case{"with CR LF: one blank for one line end", PasteOver, "250\r\n", "250 "},
      Case{"a cell between tabs", PasteOver, "\t250\t", " 250 "},
      Case{"a lone carriage return", PasteOver, "250\r", "250 "},
      Case{"dropped from another program", DropOnto, "250\r\n", "250 "},
  };
  for (const Case& c : cases) {
    TypeOver(form4.controls().Text2, "100");
    ASSERT_EQ(Text(form4.controls().Text3), "6.039");
    c.enter(form4.controls().Text2, c.text);
    EXPECT_EQ(Text(form4.controls().Text2), c.lands) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text3), weight250) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text4), resistance250) << c.rule;
    EXPECT_EQ(HoverTip(form4.controls().Text2), "") << c.rule;
  }

  // The main window's fields and the combo boxes' edit parts take them alike.
  Form1& form1 = OpenForm1();
  PasteOver(form1.controls().Text1, "1000\r\n");
  EXPECT_EQ(Text(form1.controls().Text1), "1000 ");
  PasteOver(form4.controls().Combo2->lineEdit(), "2.00\t");
  EXPECT_EQ(Text(form4.controls().Combo2), "2.00 ");
}

// A paste is one step of the field's undo history, cleaned or not: Ctrl+Z
// takes back the whole paste and nothing typed before it, and each raises
// the field's user edit once. The window's figures follow; the program's
// own writes raise no user edit.
TEST_F(FieldsTest, APasteIsOneStepThatCtrlZTakesBack) {
  Form4& form4 = Form4WithLength100();
  QLineEdit* length = form4.controls().Text2;
  struct Case {
    const char* rule;
    std::function<void()> before;
    std::function<void(QLineEdit*, const QString&)> enter;
    QString text;
    std::vector<std::string> shown;  // after the paste, then after each Ctrl+Z
  };
  const std::array cases = {
      Case{"a cleaned paste over the whole text", [] {}, PasteOver, "250\r\n", {"250 ", "100"}},
      Case{"pasted after typed digits", [&] { TypeOver(length, "12"); }, PasteAtEnd, "\t3",
           {"12 3", "12"}},
      Case{"pasted into a field the user emptied",
           [&] {
             TypeOver(length, "12");
             TypeOver(length, "");
           },
           PasteAtEnd, "4\n", {"4 ", "", "12"}},
      Case{"dropped behind typed digits", [&] { TypeOver(length, "12"); }, DropAtEnd, "\t5\r\n",
           {"12 5 ", "12"}},
      Case{"chosen from the context menu", [] {}, PasteFromTheMenu, "6\t", {"6 ", "100"}},
  };
  for (const Case& c : cases) {
    TypeOver(length, "100");
    c.before();
    const QSignalSpy edits(length, &QLineEdit::textEdited);
    const QSignalSpy weightEdits(form4.controls().Text3.data(), &QLineEdit::textEdited);
    c.enter(length, c.text);
    EXPECT_EQ(Text(length), c.shown.front()) << c.rule;
    EXPECT_EQ(edits.count(), 1) << c.rule;
    for (std::size_t undo = 1; undo < c.shown.size(); ++undo) {
      length->setFocus();
      QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Text(length), c.shown[undo]) << c.rule << ", Ctrl+Z " << undo;
      EXPECT_EQ(edits.count(), 1 + static_cast<int>(undo)) << c.rule << ", Ctrl+Z " << undo;
    }
    EXPECT_EQ(weightEdits.count(), 0) << c.rule;  // rewritten by the program only
  }
  // The first row again: the figures go back with the text.
  TypeOver(length, "100");
  PasteOver(length, "250\r\n");
  EXPECT_NE(Text(form4.controls().Text3), "6.039");
  QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  length->redo();
  EXPECT_EQ(Text(length), "250 ");
}

// ---- The most a field holds ------------------------------------------------

TEST_F(FieldsTest, AFieldTakesATextUpToTheBoundAndStillComputes) {
  Form1& form1 = OpenForm1();
  // A thousand behind leading zeros: the busbar of the worked example.
  PasteOver(form1.controls().Text1, QString(kBound - 4, u'0') + "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  Click(form1.controls().Command1);
  EXPECT_EQ(form1.controls().Text1->text().size(), kBound);
  EXPECT_EQ(Text(form1.controls().Text4), "3.56");
  EXPECT_EQ(Text(form1.controls().Text6), " 249.2");
  // As many characters of two UTF-16 units each.
  const QString extensionB = QString::fromUcs4(U"\U00020000");
  PasteOver(form1.controls().Text7, extensionB.repeated(kBound));
  EXPECT_EQ(form1.controls().Text7->text().size(), 2 * kBound);

  Form4& form4 = Form4WithLength100();
  PasteOver(form4.controls().Text2, QString(kBound, u'9'));
  EXPECT_EQ(form4.controls().Text2->text().size(), kBound);
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), QColor(192, 0, 0));
  PasteOver(form4.controls().Combo2->lineEdit(), QString(kBound, u'1'));
  EXPECT_EQ(form4.controls().Combo2->currentText().size(), kBound);
}

// A paste or drop that would leave more than the bound is refused whole: the
// field, its undo history and the clipboard stay as they were, and a note
// beside the field says why and how long the text was.
TEST_F(FieldsTest, APastePastTheBoundIsRefusedWholeAndSaysWhy) {
  Form1& form1 = OpenForm1();
  Form4& form4 = OpenForm4();
  testkit::ActivateWindow(form1.form());
  const QString bound = QLocale(QLocale::Chinese, QLocale::China).toString(kBound);
  const QString tooLong = "超过了本栏最多 " + bound + " 个字符的限度，";
  const QString clipboardKept = "剪贴板里的文本没有改变。";
  // Ten million characters of a spreadsheet column: "1.5" and CR LF, which
  // lands as one blank.
  const QString column = QStringLiteral("1.5\r\n").repeated(2'000'000);
  struct Case {
    const char* rule;
    QLineEdit* field;
    QString held;
    std::function<void(QLineEdit*)> enter;  // with the text on the clipboard
    QString text;
    QString message;
  };
  const auto keyPaste = [](QLineEdit* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  };
  const auto shiftInsertOverAll = [](QLineEdit* field) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
  };
  const auto menuPaste = [](QLineEdit* field) {
    PasteFromTheMenu(field, QGuiApplication::clipboard()->text());
  };
  const auto drop = [](QLineEdit* field) { DropAtEnd(field, QGuiApplication::clipboard()->text()); };
  const std::array cases = {
      Case{"a spreadsheet column of ten million characters", form1.controls().Text1, "", keyPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"one character past the bound, over the whole text", form1.controls().Text7, "3000",
           shiftInsertOverAll, QString(kBound + 1, u'7'),
           "粘贴的文本有 " + QLocale(QLocale::Chinese, QLocale::China).toString(kBound + 1) + " 个字符，" +
               tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"together with the text already there", form1.controls().Text10, QString(15'000, u'1'), keyPaste,
           QString(kBound - 14'999, u'2'),
           "粘贴的文本有 " + QLocale(QLocale::Chinese, QLocale::China).toString(kBound - 14'999) +
               " 个字符，加上本栏其余的 15,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"chosen from the context menu", form1.controls().Text11, " 21175.04231", menuPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"dropped from another program", form1.controls().Text1, "1000", drop, column,
           "拖放的文本有 8,000,000 个字符，" + tooLong + "所以没有放入。"},
      Case{"into a combo box's edit part", form4.controls().Combo2->lineEdit(), "请选择a", keyPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(c.field->window());
    toolkit::SetText(c.field, c.held.toStdString());
    const bool couldUndo = c.field->isUndoAvailable();
    const QSignalSpy edits(c.field, &QLineEdit::textEdited);
    const QSignalSpy changes(c.field, &QLineEdit::textChanged);
    const ClipboardText clipboard(c.text);
    c.enter(c.field);
    EXPECT_EQ(c.field->text(), c.held) << c.rule;
    EXPECT_EQ(c.field->isUndoAvailable(), couldUndo) << c.rule;
    EXPECT_EQ(edits.count(), 0) << c.rule;
    EXPECT_EQ(changes.count(), 0) << c.rule;
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), c.text.size()) << c.rule;
    QLabel* note = RefusalNote(c.field);
    ASSERT_NE(note, nullptr) << c.rule;
    EXPECT_EQ(note->text(), c.message) << c.rule;
    // Beside the field: touching its lower or upper edge, overlapping it
    // sideways, inside the window, and drawn there.
    const QRect field(c.field->mapTo(note->parentWidget(), QPoint(0, 0)), c.field->size());
    const QRect noteRect = note->geometry();
    EXPECT_TRUE(noteRect.top() == field.bottom() + 3 || noteRect.bottom() == field.top() - 3)
        << c.rule << ": field " << field.top() << "-" << field.bottom() << ", note " << noteRect.top()
        << "-" << noteRect.bottom();
    EXPECT_TRUE(noteRect.left() <= field.right() && noteRect.right() >= field.left()) << c.rule;
    EXPECT_TRUE(note->parentWidget()->rect().contains(noteRect)) << c.rule;
    EXPECT_GT(Ink(Pixels(*note->window()), noteRect), 0) << c.rule;
    // The next key the user presses takes it away.
    c.field->setFocus();
    QTest::keyClick(c.field, Qt::Key_Home);
    EXPECT_EQ(RefusalNote(c.field), nullptr) << c.rule;
  }
}

// Typing at the bound types nothing and beeps; a character typed over a
// selected one, or after one deleted, is taken.
TEST_F(FieldsTest, TypingAtTheBoundBeeps) {
  Form1& form1 = OpenForm1();
  QLineEdit* length = form1.controls().Text1;
  PasteOver(length, QString(kBound, u'1'));
  ASSERT_EQ(length->text().size(), kBound);
  const int beeps = toolkit::BeepCount();
  const QSignalSpy edits(length, &QLineEdit::textEdited);
  TypeAtEnd(length, "2");
  EXPECT_EQ(length->text(), QString(kBound, u'1'));
  EXPECT_EQ(toolkit::BeepCount(), beeps + 1);
  EXPECT_EQ(edits.count(), 0);

  QTest::keyClick(length, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(length, Qt::Key_3);
  EXPECT_EQ(length->text(), QString(kBound - 1, u'1') + "3");
  QTest::keyClick(length, Qt::Key_Backspace);
  QTest::keyClick(length, Qt::Key_4);
  EXPECT_EQ(length->text(), QString(kBound - 1, u'1') + "4");
  EXPECT_EQ(toolkit::BeepCount(), beeps + 1);
  EXPECT_EQ(edits.count(), 3);
}

// ---- The lists at opening ----------------------------------------------------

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
TEST_F(FieldsTest, AListWithNoPickOpensWithNoEntryHighlighted) {
  Form4& form4 = OpenForm4();
  struct Case {
    const char* rule;
    QComboBox* comboBox;
    Qt::Key key;
  };
  const std::array cases = {
      Case{"Enter on the thickness list", form4.controls().Combo2, Qt::Key_Return},
      Case{"Escape on the thickness list", form4.controls().Combo2, Qt::Key_Escape},
      Case{"Enter on the width list", form4.controls().Combo1, Qt::Key_Return},
      Case{"Enter on the material list", form4.controls().Combo3, Qt::Key_Return},
      Case{"Escape on the material list", form4.controls().Combo3, Qt::Key_Escape},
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

// ---- The mark on a text the flat wire window cannot read --------------------

TEST_F(FieldsTest, UnreadableLengthIsMarkedAndNoFigureChanges) {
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
      Case{"comma as the decimal point", InsertOver, "12,5", "12,5"},
      Case{"beyond the Single range, pasted", PasteOver, "3.5e38", "3.5e38"},
      Case{"two numbers from two cells", PasteOver, "2\t3", "2 3"},
      Case{"a lone minus while typing a number", TypeOver, "-", "-"},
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

TEST_F(FieldsTest, UnreadableCrossSectionIsMarkedUntilTheProgramWritesItAgain) {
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

TEST_F(FieldsTest, OneTooltipSaysTheWholeTextAndTheMark) {
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text2, "一百二十五米");
  ASSERT_TRUE(WiderThanTheField(form4.controls().Text2));
  EXPECT_EQ(HoverTip(form4.controls().Text2), "一百二十五米\n无法识别为数字；结果仍按 100 计算");
}

}  // namespace
}  // namespace veltrane
