// SPDX-License-Identifier: MIT
// Veltrane: how printing looks: the question that offers a PDF file where no
// printer is installed, as it is drawn, and the faces a saved sheet is set in
// against those the main window draws with.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/printsheet.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/units.h"

namespace veltrane {
namespace {

using testkit::Control;
using testkit::DrawnFace;
using testkit::Ink;

// ---- The question without a printer -----------------------------------------

class OfferPdfWithoutPrinter {
 public:
  OfferPdfWithoutPrinter() : previous_(toolkit::SetOfferPdfWithoutPrinter(true)) {}
  ~OfferPdfWithoutPrinter() { toolkit::SetOfferPdfWithoutPrinter(previous_); }
  OfferPdfWithoutPrinter(const OfferPdfWithoutPrinter&) = delete;
  OfferPdfWithoutPrinter& operator=(const OfferPdfWithoutPrinter&) = delete;

 private:
  bool previous_;
};

// The bands of rows with ink in a grab, top to bottom: one per line of text.
int InkedBands(const QImage& image) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    const bool inked = Ink(image, QRect(0, y, image.width(), 1)) > 0;
    bands += inked && !inBand ? 1 : 0;
    inBand = inked;
  }
  return bands;
}

class NoPrinterQuestionTest : public testkit::ProgramTest {
 protected:
  NoPrinterQuestionTest() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  // The question as 打印 opens it, or null (and a failure).
  QMessageBox* OpenQuestion() {
    form1.controls().打印1->trigger();
    auto* question = form1.form()->findChild<QMessageBox*>("NoPrinterMessage");
    EXPECT_NE(question, nullptr);
    if (question != nullptr) {
      EXPECT_TRUE(question->isVisible());
    }
    return question;
  }

  const OfferPdfWithoutPrinter offer;
  Form1& form1;
};

// Each of the two sentences is drawn on one line: the label's grab has one
// band of ink, and its room is as wide as the sentence's advance.
TEST_F(NoPrinterQuestionTest, EachSentenceStandsWholeOnOneLine) {
  if (QPrinter().outputFormat() == QPrinter::NativeFormat) {
    GTEST_SKIP() << "a printer is installed on this machine";
  }
  QMessageBox* question = OpenQuestion();
  ASSERT_NE(question, nullptr);
  // QMessageBox's own labels, by the names Qt gives them.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    auto* label = question->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_GE(label->contentsRect().width(), QFontMetricsF(label->font()).horizontalAdvance(label->text()));
    EXPECT_EQ(InkedBands(label->grab().toImage()), 1);
  }
  EXPECT_EQ(question->informativeText().toStdString(), "可以把计算单保存为 PDF 文件。");
  question->reject();
}

// Between a caption's ink and the style's focus frame, on either side, at
// least half a character's width: the frame never touches the glyphs.
TEST_F(NoPrinterQuestionTest, ButtonsLeaveRoomRoundTheirCaptions) {
  if (QPrinter().outputFormat() == QPrinter::NativeFormat) {
    GTEST_SKIP() << "a printer is installed on this machine";
  }
  QMessageBox* question = OpenQuestion();
  ASSERT_NE(question, nullptr);
  const QList<QAbstractButton*> buttons = question->buttons();
  ASSERT_EQ(buttons.size(), 2);
  for (QAbstractButton* button : buttons) {
    auto* push = qobject_cast<QPushButton*>(button);
    ASSERT_NE(push, nullptr);
    SCOPED_TRACE(push->text().toStdString());
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    const QRect focus = push->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, push);
    const QImage image = push->grab().toImage();
    const double scale = image.devicePixelRatio();
    // The caption's ink across the middle of the frame, in widget pixels:
    // the frame's own edges left out.
    const QRect inside(
        QPoint(static_cast<int>((focus.left() + 2) * scale), static_cast<int>(focus.top() * scale)),
        QPoint(static_cast<int>((focus.right() - 1) * scale), static_cast<int>(focus.bottom() * scale)));
    const auto [first, last] = testkit::InkedColumns(image.copy(inside));
    ASSERT_GE(first, 0) << "no caption drawn";
    const double left = (first + inside.left()) / scale - focus.left();
    const double right = focus.right() - (last + inside.left()) / scale;
    const double halfCharacter = QFontMetricsF(push->font()).horizontalAdvance(QChar(0x4E2D)) / 2;
    EXPECT_GE(left, halfCharacter);
    EXPECT_GE(right, halfCharacter);
  }
  question->reject();
}

// ---- The faces of a saved sheet ---------------------------------------------

// The fonts embedded in a PDF by pdffonts, each without the subset's tag
// ("ABCDEF+").
std::set<std::string> EmbeddedFonts(const QString& pdf) {
  QProcess process;
  process.start("pdffonts", {pdf});
  EXPECT_TRUE(process.waitForFinished()) << "pdffonts (from poppler-utils) did not run";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  std::set<std::string> fonts;
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
  static const QRegularExpression subsetTag("^[A-Z]{6}\\+");
  for (qsizetype i = 2; i < lines.size(); ++i) {  // below the header and its rule
    const QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
    if (!name.isEmpty()) {
      fonts.insert(QString(name).remove(subsetTag).toStdString());
    }
  }
  return fonts;
}

// A PDF of one page drawn by `draw`, in `pdf`.
void WritePdf(const QString& pdf, const std::function<void(QPainter&)>& draw) {
  QPdfWriter writer(pdf);
  QPainter painter(&writer);
  draw(painter);
}

class SheetFacesTest : public testkit::ProgramTest {
 protected:
  SheetFacesTest() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  QTemporaryDir folder;
  Form1& form1;
};

// The fonts that a saved sheet embeds are the very ones that drawing the
// window's labels and figures in their own fonts embeds, and not the Kai of
// its exit button: whatever the platform maps the faces onto.
TEST_F(SheetFacesTest, ASavedSheetEmbedsTheFontsOfTheWindowsLabelsAndFigures) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "pdffonts is a Linux program; under wine the sheet's text is read back by print_test";
#endif
  const CalculationSheet sheet{
      "Veltrane1.0",
      "2007-11-15",
      "11:28",
      {{"铜排", {{"重量(kg)", "8.9"}, {"价格 (元)", " 249.2"}}}, {"铜棒", {{"单价（元)", "70"}}}}};
  const QString saved = folder.filePath("sheet.pdf");
  {
    QPdfWriter writer(saved);
    ASSERT_TRUE(DrawCalculationSheet(sheet, writer));
  }
  const auto drawnIn = [&](const QString& name, const std::vector<const QWidget*>& widgets) {
    const QString pdf = folder.filePath(name);
    WritePdf(pdf, [&widgets](QPainter& painter) {
      for (const QWidget* widget : widgets) {
        painter.setFont(widget->font());
        painter.drawText(QPointF(100, 100),
                         QStringLiteral("Veltrane1.0 铜排 铜棒 价格 (元) 249.2 第 1 页，共 1 页"));
      }
    });
    return EmbeddedFonts(pdf);
  };
  const std::set<std::string> window =
      drawnIn("window.pdf", {Control<QLabel>(form1, "Label1"), Control<QLineEdit>(form1, "Text1")});
  const std::set<std::string> exitButton = drawnIn("kai.pdf", {Control<QPushButton>(form1, "Command2")});
  const std::set<std::string> embedded = EmbeddedFonts(saved);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(embedded, window);
  for (const std::string& kai : exitButton) {
    EXPECT_EQ(embedded.count(kai), 0u) << kai;
  }
}

// A bold Song embeds the same font as a regular one (the renderer thickens
// it), so the weights are checked where the sheet asks for them: every font
// of the sheet is the face and weight of the window's labels and fields, its
// lines at their size too, and only its titles larger.
TEST_F(SheetFacesTest, TheSheetAsksForTheFaceAndWeightOfTheWindowsLabelsAndFields) {
  const QFont label = Control<QLabel>(form1, "Label1")->font();
  const QFont field = Control<QLineEdit>(form1, "Text1")->font();
  ASSERT_EQ(DrawnFace(label).toStdString(), DrawnFace(field).toStdString());
  ASSERT_EQ(label.bold(), field.bold());
  const struct {
    const char* rule;
    toolkit::FontLayout font;
  } kSheetFonts[] = {
      // clang-format off
      {"labels, figures, date and page number", kSheetLineFont},
      {"section titles", kSheetSectionFont},
      {"the heading", kSheetHeadingFont},
      // clang-format on
  };
  for (const auto& [rule, layout] : kSheetFonts) {
    SCOPED_TRACE(rule);
    const QFont font = toolkit::MakeFont(layout);
    EXPECT_EQ(DrawnFace(font).toStdString(), DrawnFace(label).toStdString());
    EXPECT_EQ(font.bold(), label.bold());
    EXPECT_EQ(font.italic(), label.italic());
  }
  EXPECT_EQ(toolkit::MakeFont(kSheetLineFont).pointSizeF(), label.pointSizeF());
  EXPECT_GT(kSheetSectionFont.points, kSheetLineFont.points);
  EXPECT_GT(kSheetHeadingFont.points, kSheetSectionFont.points);
}

}  // namespace
}  // namespace veltrane
