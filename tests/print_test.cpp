// SPDX-License-Identifier: MIT
// Veltrane: the printed calculation sheet, read back from a PDF with
// pdftotext, and the main window's "打印" item with its print dialog.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/printsheet.h"
#include "ui/program.h"
#include "ui/toolkit/testing.h"

namespace veltrane {
namespace {

using testing::Click;
using testing::Control;
using testing::Fields;
using testing::Text;
using testing::TypeOver;

// ---- Reading a PDF back --------------------------------------------------

#ifdef Q_OS_WIN
// Under wine, poppler-utils are the Linux programs. wine starts a Linux
// program from the Z: drive, but hands it Windows paths as they are, does not
// connect its output to a pipe and does not wait for it. So a shell runs the
// tool on Linux paths into a file, renamed when complete, which is awaited.
// Empty when not under wine.
std::optional<std::string> PopplerUnderWine(const char* tool, const QStringList& arguments) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixFileName == nullptr) {
    return std::nullopt;
  }
  const auto toUnix = [unixFileName](const QString& path) {
    char* unixPath = unixFileName(reinterpret_cast<const wchar_t*>(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).utf16()));
    const QString result = QString::fromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
  };
  QTemporaryDir folder;
  const QString output = folder.filePath("output.txt");
  // The output file's name is taken in its folder before the file exists.
  const QString unixOutput = toUnix(folder.path()) + "/output.txt";
  QStringList command = {"-c", R"(out=$1; shift; "$@" >"$out.part" && mv "$out.part" "$out" || : >"$out.failed")",
                         "sh", unixOutput, "/usr/bin/" + QString::fromUtf8(tool)};
  for (const QString& argument : arguments) {
    command << (QFileInfo::exists(argument) ? toUnix(argument) : argument);
  }
  EXPECT_TRUE(QProcess::startDetached(QStringLiteral("Z:\\bin\\sh"), command)) << "wine did not start sh";
  QDeadlineTimer deadline(std::chrono::seconds(60));
  while (!QFile::exists(output) && !QFile::exists(output + ".failed") && !deadline.hasExpired()) {
    QThread::msleep(20);
  }
  QFile file(output);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << tool << " (from poppler-utils) failed or did not run";
  return file.readAll().toStdString();
}
#endif

// What a tool of poppler-utils prints.
std::string Poppler(const char* tool, const QStringList& arguments) {
#ifdef Q_OS_WIN
  if (std::optional<std::string> printed = PopplerUnderWine(tool, arguments)) {
    return *printed;
  }
#endif
  QProcess process;
  process.start(QString::fromUtf8(tool), arguments);
  EXPECT_TRUE(process.waitForFinished()) << tool << " (from poppler-utils) did not run";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

int PageCount(const QString& pdf) {
  static const QRegularExpression pages(R"(Pages:\s+(\d+))");
  return pages.match(QString::fromStdString(Poppler("pdfinfo", {pdf}))).captured(1).toInt();
}

// The lines of the page as pdftotext lays them out; blank lines left out.
std::vector<QString> PdfLines(const QString& pdf) {
  std::vector<QString> lines;
  const QString text = QString::fromStdString(Poppler("pdftotext", {"-layout", pdf, "-"}));
  for (const QString& line : text.split(u'\n')) {
    if (!line.trimmed().isEmpty()) {
      lines.push_back(line.trimmed());
    }
  }
  return lines;
}

// Where each line of `expected` stands among `lines`, in order: a line reads
// as the label, then blanks and the text (with its leading blanks merged
// into the gap), or the label alone when the text is empty. -1 for a line
// not found after the one before it.
std::vector<int> FindInOrder(const std::vector<QString>& lines, const CalculationSheet& sheet) {
  std::vector<QRegularExpression> patterns = {
      QRegularExpression("^" + QRegularExpression::escape(QString::fromStdString(sheet.programName)) + "$"),
      QRegularExpression("^日期：" + QRegularExpression::escape(QString::fromStdString(sheet.date)) +
                         "\\s+时间：" + QRegularExpression::escape(QString::fromStdString(sheet.time)) + "$"),
  };
  for (const SheetSection& section : sheet.sections) {
    patterns.emplace_back("^" + QRegularExpression::escape(QString::fromStdString(section.title)) + "$");
    for (const SheetLine& line : section.lines) {
      const QString text = QString::fromStdString(line.text).trimmed();
      patterns.emplace_back("^" + QRegularExpression::escape(QString::fromStdString(line.label)) +
                            (text.isEmpty() ? QString() : "\\s+" + QRegularExpression::escape(text)) + "$");
    }
  }
  std::vector<int> found;
  std::size_t next = 0;
  for (const QRegularExpression& pattern : patterns) {
    std::size_t at = next;
    while (at < lines.size() && !pattern.match(lines[at]).hasMatch()) {
      ++at;
    }
    found.push_back(at < lines.size() ? static_cast<int>(at) : -1);
    next = at < lines.size() ? at + 1 : next;
  }
  return found;
}

// Checks that every line of the sheet is on the page, in order, and nothing else.
void ExpectPageShows(const QString& pdf, const CalculationSheet& sheet) {
  const std::vector<QString> lines = PdfLines(pdf);
  const std::vector<int> found = FindInOrder(lines, sheet);
  std::string page;
  for (const QString& line : lines) {
    page += "\n  " + line.toStdString();
  }
  std::vector<int> expected(found.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    expected[i] = static_cast<int>(i);
  }
  EXPECT_EQ(found, expected) << "the page reads:" << page;
}

// The left edge, in points, of each word on the page, by the word.
std::multimap<std::string, double> WordLeftEdges(const QString& pdf) {
  std::multimap<std::string, double> edges;
  const QString html = QString::fromStdString(Poppler("pdftotext", {"-bbox", pdf, "-"}));
  static const QRegularExpression word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
    edges.emplace(match.captured(2).toStdString(), match.captured(1).toDouble());
  }
  return edges;
}

// ---- The sheet -----------------------------------------------------------

class CalculationSheetTest : public ::testing::Test {
 protected:
  // Draws the sheet into a PDF on A4 paper and gives the file's path.
  QString DrawToPdf(const CalculationSheet& sheet) {
    const QString path = folder.filePath("sheet.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    DrawCalculationSheet(sheet, writer);
    return path;
  }

  QTemporaryDir folder;
};

TEST_F(CalculationSheetTest, EveryLabelAndTextReadsBackInOrder) {
  const CalculationSheet sheet{
      "Veltrane1.0",
      "2007-11-15",
      "11:28",
      {
          {"铜排",
           {
               {"铜排长度(mm)", "1000"},
               {"铜排宽度(mm)", "40"},
               {"铜排厚度(mm)", "10"},
               {"重量(kg)", "3.56"},
               {"单价（元)", "70"},
               {"价格 (元)", " 249.2"},  // the price's leading blank
           }},
          {"铜棒",
           {
               {"铜棒长度(mm)", ""},  // an empty field prints empty
               {"铜棒直径(mm)", "２０"},  // full-width digits as typed
               {"重量(kg)", "溢出"},
               {"单价（元)", "元70"},
               {"价格 (元)", "-249.2"},
           }},
      },
  };
  ExpectPageShows(DrawToPdf(sheet), sheet);
}

TEST_F(CalculationSheetTest, LeadingBlankIsPrintedAndNotTrimmed) {
  const CalculationSheet sheet{
      "Veltrane1.0", "2007-11-15", "11:28",
      {{"铜排", {{"重量(kg)", "3.56"}, {"价格 (元)", " 249.2"}}}},
  };
  const std::multimap<std::string, double> edges = WordLeftEdges(DrawToPdf(sheet));
  ASSERT_EQ(edges.count("3.56"), 1u);
  ASSERT_EQ(edges.count("249.2"), 1u);
  // Both texts start at the same padding inside boxes with one left edge;
  // the blank moves the price by its width, half of the 10.5 pt font.
  EXPECT_NEAR(edges.find("249.2")->second - edges.find("3.56")->second, 10.5 / 2, 0.5);
}

// Long texts reach the page whole: read back with every blank and line
// break taken out, the page holds each text in one piece after its label,
// and each text's pieces stand in its box's column, no wider than the box.
TEST_F(CalculationSheetTest, LongTextsWrapWithinTheirBoxAndGoOnToFurtherPages) {
  const auto digits = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>('0' + i % 10);
    }
    return text;
  };
  struct Case {
    const char* rule;
    std::vector<SheetLine> lines;
    int pages;
  };
  const std::vector<Case> cases = {
      {"30 characters, wider than the box", {{"重量(kg)", "-" + digits(29)}, {"价格 (元)", " 249.2"}}, 1},
      {"208 characters over several lines", {{"价格 (元)", digits(208)}, {"单价（元)", "70"}}, 1},
      {"a long Chinese text breaks between characters too", {{"重量(kg)", "溢出" + digits(40) + "元"}}, 1},
      {"eleven fields of 900 characters go on to further pages",
       std::vector<SheetLine>(11, SheetLine{"铜排长度(mm)", digits(900)}), 0},
  };
  // The box is 50 mm wide, 1.5 mm of it padding on each side.
  constexpr double kTextWidthPoints = 47 / 25.4 * 72;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    const CalculationSheet sheet{"Veltrane1.0", "2007-11-15", "11:28", {{"铜排", row.lines}}};
    const QString pdf = DrawToPdf(sheet);
    QString page;
    for (const QString& line : PdfLines(pdf)) {
      page += line;
    }
    page.remove(QRegularExpression("\\s"));
    qsizetype from = 0;
    for (const SheetLine& line : row.lines) {
      const QString expected = QString::fromStdString(line.label + line.text).remove(QRegularExpression("\\s"));
      const qsizetype at = page.indexOf(expected, from);
      EXPECT_GE(at, 0) << line.label << " " << line.text << "\nthe page reads: " << page.toStdString();
      from = at >= 0 ? at + expected.size() : from;
    }
    const int pages = PageCount(pdf);
    if (row.pages > 0) {
      EXPECT_EQ(pages, row.pages);
    } else {
      EXPECT_GT(pages, 1);
    }
    // Every piece of a text starts at the box's padding and ends inside it.
    const QString html = QString::fromStdString(Poppler("pdftotext", {"-bbox", pdf, "-"}));
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]+)</word>)re");
    std::vector<double> starts;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
      const QString piece = match.captured(3);
      if (piece.size() < 8 || piece == u"Veltrane1.0" || piece.contains(u'：') || piece.contains(u'(')) {
        continue;  // short figures, the title, the date and the time, the labels
      }
      starts.push_back(match.captured(1).toDouble());
      EXPECT_LE(match.captured(2).toDouble() - match.captured(1).toDouble(), kTextWidthPoints + 0.5)
          << match.captured(3).toStdString();
    }
    ASSERT_FALSE(starts.empty());
    for (const double start : starts) {
      EXPECT_NEAR(start, starts.front(), 0.5) << "a piece out of its column";
    }
  }
}

// ---- The "打印" item ------------------------------------------------------

// Stands in for the user at the print dialog: chooses to print into a PDF
// file and presses Print, or Cancel. Brings the system dialog back at the end.
class UserAtPrintDialog {
 public:
  UserAtPrintDialog(QString pdf, bool accepts)
      : previous_(toolkit::SetPrintDialogStandIn([this, pdf, accepts](QPrinter& printer) {
          ++dialogs;
          pageSize = printer.pageLayout().pageSize().id();
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(pdf);
          return accepts;
        })) {}
  ~UserAtPrintDialog() { toolkit::SetPrintDialogStandIn(previous_); }
  UserAtPrintDialog(const UserAtPrintDialog&) = delete;
  UserAtPrintDialog& operator=(const UserAtPrintDialog&) = delete;

  int dialogs = 0;
  QPageSize::PageSizeId pageSize = QPageSize::Custom;

 private:
  toolkit::PrintDialogStandIn previous_;
};

class PrintItemTest : public testing::ProgramTest {
 protected:
  PrintItemTest() : form1(toolkit::WindowObject<Form1>()) {
    StartProgram();
    // Busbar computed; rod length typed and nothing computed, so the rod's
    // diameter, weight and price are empty.
    TypeOver(form1.controls().Text1, "1000");
    TypeOver(form1.controls().Text2, "40");
    TypeOver(form1.controls().Text3, "10");
    Click(form1.controls().Command1);
    TypeOver(form1.controls().Text7, "1000mm");
    form1.controls().Text5->setFocus();
  }

  // The sheet of the fields set up above, on 15 November 2007 at 11:28.
  static CalculationSheet ExpectedSheet() {
    return {
        "Veltrane1.0",
        "2007-11-15",
        "11:28",
        {
            {"铜排",
             {{"铜排长度(mm)", "1000"}, {"铜排宽度(mm)", "40"}, {"铜排厚度(mm)", "10"},
              {"重量(kg)", "3.56"}, {"单价（元)", "70"}, {"价格 (元)", " 249.2"}}},
            {"铜棒",
             {{"铜棒长度(mm)", "1000mm"}, {"铜棒直径(mm)", ""}, {"重量(kg)", ""},
              {"单价（元)", "70"}, {"价格 (元)", ""}}},
        },
    };
  }

  const testing::FakeClock clock{QDateTime(QDate(2007, 11, 15), QTime(11, 28, 40))};
  QTemporaryDir folder;
  const QString pdf = folder.filePath("sheet.pdf");
  Form1& form1;
};

TEST_F(PrintItemTest, AcceptedDialogPrintsEveryFieldAsShownOnOneA4Page) {
  UserAtPrintDialog user(pdf, true);
  const auto before = Fields(form1);
  form1.controls().打印1->trigger();
  EXPECT_EQ(user.dialogs, 1);
  EXPECT_EQ(user.pageSize, QPageSize::A4) << "the dialog offers A4 paper";
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  const std::string info = Poppler("pdfinfo", {pdf});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Veltrane计算单\n"), std::string::npos) << info;

  EXPECT_EQ(Fields(form1), before) << "printing computes and writes nothing";
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->focusWidget(), form1.controls().Text5.data());
}

TEST_F(PrintItemTest, CancelledDialogPrintsNothingAndChangesNothing) {
  UserAtPrintDialog user(pdf, false);
  const auto before = Fields(form1);
  form1.controls().打印1->trigger();
  EXPECT_EQ(user.dialogs, 1);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Fields(form1), before);
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->focusWidget(), form1.controls().Text5.data());
}

TEST_F(PrintItemTest, EachChoicePrintsTheFieldsAsTheyAreThen) {
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  TypeOver(form1.controls().Text8, "20");
  Click(form1.controls().Command3);
  form1.controls().打印1->trigger();
  CalculationSheet expected = ExpectedSheet();
  expected.sections[1].lines = {{"铜棒长度(mm)", "1000mm"}, {"铜棒直径(mm)", "20"},
                                {"重量(kg)", "2.8"}, {"单价（元)", "70"}, {"价格 (元)", " 196"}};
  EXPECT_EQ(user.dialogs, 2);
  ExpectPageShows(pdf, expected);
}

// Without a stand-in the item opens Qt's own print dialog. It blocks the
// window but not the caller, and prints only what the user accepts.
TEST_F(PrintItemTest, SystemDialogIsModalToTheWindowAndPrintsOnlyWhenAccepted) {
#ifdef Q_OS_WIN
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    GTEST_SKIP() << "no printer installed: Windows' print dialog cannot print without one, and "
                    "打印 offers to save a PDF instead (WithoutPrinterTheItemOffersToSaveAPdfInstead)";
  }
#endif
  const auto before = Fields(form1);
  const auto openDialog = [this] {
    form1.controls().打印1->trigger();  // returns while the dialog is open
    const QList<QPrintDialog*> dialogs = form1.form()->findChildren<QPrintDialog*>();
    EXPECT_EQ(dialogs.size(), 1);
    return dialogs.isEmpty() ? nullptr : dialogs.front();
  };

  QPrintDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->parentWidget(), form1.form());
  EXPECT_EQ(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
  dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
  dialog->printer()->setOutputFileName(pdf);
  dialog->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty()) << "the dialog is gone";
  EXPECT_FALSE(QFile::exists(pdf)) << "cancelled";

  // The user picked "print to file" with this file and pressed Print.
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
  dialog->printer()->setOutputFileName(pdf);
  dialog->done(QDialog::Accepted);
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty());
  EXPECT_EQ(Fields(form1), before);
  EXPECT_TRUE(form1.form()->isVisible());
}

// ---- Failed printing -----------------------------------------------------

// A filesystem of 64 KiB mounted for the test and filled to the last byte;
// unmounted afterwards. Mounting needs root; `reason` says why there is none.
class FullFilesystem {
 public:
  FullFilesystem() {
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder_.path()});
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
      reason = "cannot mount a small tmpfs here (needs root): " +
               mount.readAllStandardError().toStdString();
      return;
    }
    mounted_ = true;
    QFile filler(folder_.filePath("filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  ~FullFilesystem() {
    if (mounted_) {
      QProcess::execute("umount", {folder_.path()});
    }
  }
  FullFilesystem(const FullFilesystem&) = delete;
  FullFilesystem& operator=(const FullFilesystem&) = delete;

  QString filePath(const QString& name) const { return folder_.filePath(name); }
  std::string reason;

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

// The failure message over the window, if one is open.
QMessageBox* FailureMessage(const Form1& form1) {
  return form1.form()->findChild<QMessageBox*>("PrintFailedMessage");
}

TEST_F(PrintItemTest, FailedJobIsReportedOverTheWindowAndChangesNothing) {
  struct Case {
    const char* rule;
    std::function<QString(std::string& skipReason)> file;
  };
  FullFilesystem full;
  const std::vector<Case> cases = {
      {"a folder that does not exist", [](std::string&) { return QString("/nonexistent-veltrane/计算单.pdf"); }},
      {"a device that is always full", [](std::string& skip) {
         if (!QFile::exists("/dev/full")) skip = "no /dev/full";
         return QString("/dev/full");
       }},
      {"a full filesystem", [&full](std::string& skip) {
         skip = full.reason;
         return full.filePath("计算单.pdf");
       }},
  };
  const auto before = Fields(form1);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    std::string skip;
    const QString file = row.file(skip);
    if (!skip.empty()) {
      std::cout << "[ SKIPPED  ] " << row.rule << ": " << skip << std::endl;
      continue;
    }
    UserAtPrintDialog user(file, true);
    form1.controls().打印1->trigger();
    EXPECT_EQ(user.dialogs, 1);
    QMessageBox* message = FailureMessage(form1);
    ASSERT_NE(message, nullptr) << "the failure passed for success";
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->windowModality(), Qt::WindowModal);
    EXPECT_EQ(message->parentWidget(), form1.form());
    EXPECT_EQ(message->text().toStdString(), "打印失败，计算单没有打印出来。");
    // The file as the system writes paths ("\\" on Windows).
    EXPECT_TRUE(message->informativeText().contains(QDir::toNativeSeparators(file)))
        << message->informativeText().toStdString();
    EXPECT_EQ(Fields(form1), before);
    message->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FailureMessage(form1), nullptr);
    EXPECT_TRUE(form1.form()->isVisible());
  }
  // And a job that works says nothing.
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

// Turns the offer of a PDF file for a missing printer on, as on Windows.
class OfferPdfWithoutPrinter {
 public:
  OfferPdfWithoutPrinter() : previous_(toolkit::SetOfferPdfWithoutPrinter(true)) {}
  ~OfferPdfWithoutPrinter() { toolkit::SetOfferPdfWithoutPrinter(previous_); }
  OfferPdfWithoutPrinter(const OfferPdfWithoutPrinter&) = delete;
  OfferPdfWithoutPrinter& operator=(const OfferPdfWithoutPrinter&) = delete;

 private:
  bool previous_;
};

TEST_F(PrintItemTest, WithoutPrinterTheItemOffersToSaveAPdfInstead) {
  if (QPrinter().outputFormat() == QPrinter::NativeFormat) {
    GTEST_SKIP() << "a printer is installed on this machine";
  }
  const OfferPdfWithoutPrinter offer;
  const auto answer = [this](const char* button) {
    form1.controls().打印1->trigger();
    auto* question = form1.form()->findChild<QMessageBox*>("NoPrinterMessage");
    EXPECT_NE(question, nullptr);
    if (question == nullptr) return;
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->text().toStdString(), "没有可用的打印机。");
    EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty()) << "no print dialog";
    for (QAbstractButton* choice : question->buttons()) {
      if (choice->text() == QString::fromUtf8(button)) {
        QTest::mouseClick(choice, Qt::LeftButton);
      }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };

  answer("取消");
  EXPECT_EQ(form1.form()->findChild<QFileDialog*>("SavePdfDialog"), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));

  answer("保存为 PDF…");
  auto* save = form1.form()->findChild<QFileDialog*>("SavePdfDialog");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(save->selectedFiles().value(0).endsWith("Veltrane计算单.pdf"))
      << save->selectedFiles().value(0).toStdString();
  save->selectFile(pdf);
  static_cast<QDialog*>(save)->accept();  // the user presses Save
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

}  // namespace
}  // namespace veltrane
