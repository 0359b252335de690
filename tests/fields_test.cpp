// SPDX-License-Identifier: MIT
// Veltrane: how the fields of the main and flat wire windows show and take
// text: the start of a long figure in view, the whole text on hover, pasted
// tabs and line ends, texts of any length, and the flat wire window's mark
// on a length or cross-section it cannot read.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/testing.h"
#include "ui/toolkit/texts.h"

namespace veltrane {
namespace {

using testing::Click;
using testing::Control;
using testing::Pick;
using testing::Text;
using testing::TypeAtEnd;
using testing::TypeOver;

// ---- What the user sees --------------------------------------------------

bool WiderThanTheField(const QLineEdit* field) {
  return QFontMetrics(field->font()).horizontalAdvance(field->text()) > field->width();
}

// The field's pixels are those of a field of the same size, font and colours
// that shows the same text from its first character.
bool ShowsTextFromItsStart(QLineEdit* field) {
  QLineEdit fromStart;
  fromStart.setFont(field->font());
  fromStart.setPalette(field->palette());
  fromStart.resize(field->size());
  fromStart.setText(field->text());
  fromStart.setCursorPosition(0);
  // The reference is a window of its own: compare colours, not formats.
  const auto pixels = [](QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  return pixels(*field) == pixels(fromStart);
}

// The tooltip that resting the mouse on the field shows, as plain text;
// empty when none shows.
QString HoverTip(QLineEdit* field) {
  // A tooltip that is being hidden stays visible for a moment: hide it now.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "qtooltip_label") {
      widget->hide();
    }
  }
  const QPoint inside(4, field->height() / 2);
  QHelpEvent hover(QEvent::ToolTip, inside, field->mapToGlobal(inside));
  QApplication::sendEvent(field, &hover);
  if (!QToolTip::isVisible()) {
    return {};
  }
  QTextDocument tip;
  tip.setHtml(QToolTip::text());
  return tip.toPlainText();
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

// ---- What the user does --------------------------------------------------

// Puts a text on the clipboard for the test and restores the one before.
class ClipboardText {
 public:
  explicit ClipboardText(const QString& text)
      : previous_(QGuiApplication::clipboard()->text()) {
    QGuiApplication::clipboard()->setText(text);
  }
  ~ClipboardText() { QGuiApplication::clipboard()->setText(previous_); }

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

// Selects the whole text of the field and puts the text in its place in one
// go, so that no readable beginning of it is read first.
void InsertOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  field->insert(text);
}

// Empties the field and drops the text onto it, as dragged from another
// program.
void DropOnto(QLineEdit* field, const QString& text) {
  field->clear();
  QMimeData data;
  data.setText(text);
  const QPointF inside(4, field->height() / 2.0);
  QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
}

// The windows with their keyboard focus, as the user has it: a field that
// takes the focus raises FocusOut in the one that had it.
class FieldsTest : public testing::ProgramTest {
 protected:
  Form1& OpenForm1() {
    StartProgram();
    Form1& form1 = toolkit::WindowObject<Form1>();
    testing::ActivateWindow(form1.form());
    return form1;
  }

  Form4& OpenForm4() {
    toolkit::ShowWindow<Form4>();
    Form4& form4 = toolkit::WindowObject<Form4>();
    testing::ActivateWindow(form4.form());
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
};

// ---- The start of a long text in view -------------------------------------

TEST_F(FieldsTest, RodPriceWiderThanItsFieldShowsItsFirstDigits) {
  Form1& form1 = OpenForm1();
  TypeOver(form1.controls().Text7, "3000");
  TypeOver(form1.controls().Text8, "120");
  TypeOver(form1.controls().Text10, "70.123");
  Click(form1.controls().Command3);
  ASSERT_EQ(Text(form1.controls().Text11), " 21175.04231");
  ASSERT_TRUE(WiderThanTheField(form1.controls().Text11));
  EXPECT_TRUE(ShowsTextFromItsStart(form1.controls().Text11));
}

// Long sizes and prices typed into every input, the focus going on to the
// next field and at last to the button: every field, typed into or written
// by the program, shows its text from the start.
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
    EXPECT_TRUE(ShowsTextFromItsStart(field)) << name;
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
  for (QLineEdit* field : {form4.controls().Text1.data(), form4.controls().Text2.data(), form4.controls().Text3.data(), form4.controls().Text4.data()}) {
    const std::string name = field->objectName().toStdString();
    ASSERT_TRUE(WiderThanTheField(field)) << name << " \"" << Text(field) << "\"";
    EXPECT_TRUE(ShowsTextFromItsStart(field)) << name;
  }
}

// The field the user types into shows where the typing goes; a rewrite by
// the program of the field being typed into leaves the caret at the end.
TEST_F(FieldsTest, TheFieldBeingTypedIntoKeepsItsCaret) {
  Form1& form1 = OpenForm1();
  TypeOver(form1.controls().Text1, "123456789.000001");
  EXPECT_EQ(form1.controls().Text1->cursorPosition(), form1.controls().Text1->text().size());
  EXPECT_FALSE(ShowsTextFromItsStart(form1.controls().Text1));

  Form4& form4 = Form4WithLength100();
  TypeAtEnd(form4.controls().Text1, "1");  // put back to "6.785" by the recompute
  ASSERT_EQ(Text(form4.controls().Text1), "6.785");
  EXPECT_EQ(form4.controls().Text1->cursorPosition(), 5);
}

TEST_F(FieldsTest, HoverShowsTheWholeTextOnlyWhenItIsWiderThanTheField) {
  Form1& form1 = OpenForm1();
  const QString thousand = QString(999, u'7') + u'8';
  QString tipOfThousand;
  for (int line = 0; line < 10; ++line) {
    tipOfThousand += thousand.mid(line * 80, 80) + (line < 9 ? "\n" : "…");
  }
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
      Case{"a long text in lines of 80, its first 800 characters", thousand, tipOfThousand},
  };
  for (const Case& c : cases) {
    toolkit::SetText(form1.controls().Text11, c.text.toStdString());
    EXPECT_EQ(HoverTip(form1.controls().Text11), c.tip) << c.rule;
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

// ---- No length limit -------------------------------------------------------

TEST_F(FieldsTest, AMillionCharacterPasteIsKeptWholeAndStillComputed) {
  constexpr int kMillion = 1'000'000;
  Form1& form1 = OpenForm1();
  // A thousand behind leading zeros: the busbar of the worked example.
  PasteOver(form1.controls().Text1, QString(kMillion - 4, u'0') + "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  Click(form1.controls().Command1);
  EXPECT_EQ(form1.controls().Text1->text().size(), kMillion);
  EXPECT_EQ(Text(form1.controls().Text4), "3.56");
  EXPECT_EQ(Text(form1.controls().Text6), " 249.2");
  // A million nines is beyond any Double.
  PasteOver(form1.controls().Text7, QString(kMillion, u'9'));
  TypeOver(form1.controls().Text8, "20");
  Click(form1.controls().Command3);
  EXPECT_EQ(form1.controls().Text7->text().size(), kMillion);
  EXPECT_EQ(Text(form1.controls().Text9), "溢出");

  Form4& form4 = Form4WithLength100();
  PasteOver(form4.controls().Text2, QString(kMillion, u'9'));
  EXPECT_EQ(form4.controls().Text2->text().size(), kMillion);
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), QColor(192, 0, 0));
  PasteOver(form4.controls().Combo2->lineEdit(), QString(kMillion, u'1'));
  EXPECT_EQ(form4.controls().Combo2->currentText().size(), kMillion);
}

}  // namespace
}  // namespace veltrane
