// SPDX-License-Identifier: MIT
// Veltrane: the main window's "打印" item: its print dialog (a stand-in for
// the user, and the system dialog), what it prints read back from a PDF,
// pages, order and copies, a failed job, and the offer of a PDF without a
// printer.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/print_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/printsheet.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

#ifdef Q_OS_UNIX
using testkit::HangGuard;
#endif

using testkit::Click;
using testkit::Control;
using testkit::Digits;
using testkit::ExpectPageShows;
using testkit::Fields;
using testkit::PageCount;
using testkit::PdfPages;
using testkit::Poppler;
using testkit::Text;
using testkit::TypeOver;

// ---- The "打印" item ------------------------------------------------------

// Stands in for the user at the print dialog: chooses to print into a PDF
// file, makes the choices of `choose` (pages, order, copies) and presses
// Print, or Cancel. Brings the system dialog back at the end.
class UserAtPrintDialog {
 public:
  UserAtPrintDialog(QString pdf, bool accepts)
      : previous_(toolkit::SetPrintDialogStandIn([this, pdf, accepts](QPrinter& printer) {
          ++dialogs;
          pageSize = printer.pageLayout().pageSize().id();
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(pdf);
          if (choose) {
            choose(printer);
          }
          return accepts;
        })) {}
  ~UserAtPrintDialog() { toolkit::SetPrintDialogStandIn(previous_); }
  UserAtPrintDialog(const UserAtPrintDialog&) = delete;
  UserAtPrintDialog& operator=(const UserAtPrintDialog&) = delete;

  int dialogs = 0;
  QPageSize::PageSizeId pageSize = QPageSize::Custom;
  std::function<void(QPrinter& printer)> choose;

 private:
  toolkit::PrintDialogStandIn previous_;
};

class PrintItemTest : public testkit::ProgramTest {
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
             {{"铜排长度(mm)", "1000"},
              {"铜排宽度(mm)", "40"},
              {"铜排厚度(mm)", "10"},
              {"重量(kg)", "3.56"},
              {"单价（元)", "70"},
              {"价格 (元)", " 249.2"}}},
            {"铜棒",
             {{"铜棒长度(mm)", "1000mm"},
              {"铜棒直径(mm)", ""},
              {"重量(kg)", ""},
              {"单价（元)", "70"},
              {"价格 (元)", ""}}},
        },
    };
  }

  const testkit::FakeClock clock{QDateTime(QDate(2007, 11, 15), QTime(11, 28, 40))};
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
  expected.sections[1].lines = {{"铜棒长度(mm)", "1000mm"},
                                {"铜棒直径(mm)", "20"},
                                {"重量(kg)", "2.8"},
                                {"单价（元)", "70"},
                                {"价格 (元)", " 196"}};
  EXPECT_EQ(user.dialogs, 2);
  ExpectPageShows(pdf, expected);
}

// Turns the offer of a PDF file for a missing printer on, or off so that the
// system's print dialog opens even without a printer.
class OfferPdfWithoutPrinter {
 public:
  explicit OfferPdfWithoutPrinter(bool offer = true) : previous_(toolkit::SetOfferPdfWithoutPrinter(offer)) {}
  ~OfferPdfWithoutPrinter() { toolkit::SetOfferPdfWithoutPrinter(previous_); }
  OfferPdfWithoutPrinter(const OfferPdfWithoutPrinter&) = delete;
  OfferPdfWithoutPrinter& operator=(const OfferPdfWithoutPrinter&) = delete;

 private:
  bool previous_;
};

// Without a stand-in the item opens Qt's own print dialog. It blocks the
// window but not the caller, and prints only what the user accepts.
TEST_F(PrintItemTest, SystemDialogIsModalToTheWindowAndPrintsOnlyWhenAccepted) {
#ifdef Q_OS_WIN
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    GTEST_SKIP() << "no printer installed: Windows' print dialog cannot print without one, and "
                    "打印 offers to save a PDF instead (WithoutPrinterTheItemOffersToSaveAPdfInstead)";
  }
#endif
  const OfferPdfWithoutPrinter dialogEvenWithoutPrinter(false);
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
      reason = "cannot mount a small tmpfs here (needs root): " + mount.readAllStandardError().toStdString();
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
    const char* reason;  // in the message's reason
  };
  FullFilesystem full;
  const std::vector<Case> cases = {
      {"a folder that does not exist",
       [](std::string&) { return QString("/nonexistent-veltrane/计算单.pdf"); }, "无法写入"},
      {"a device that is always full",
       [](std::string& skip) {
         if (!QFile::exists("/dev/full")) skip = "no /dev/full";
         return QString("/dev/full");
       },
       "磁盘可能已满"},
      {"a full filesystem",
       [&full](std::string& skip) {
         skip = full.reason;
         return full.filePath("计算单.pdf");
       },
       "磁盘可能已满"},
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
    EXPECT_TRUE(message->informativeText().contains(QString::fromUtf8(row.reason)))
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

// The foot of each page of a PDF, in order: "第 N 页，共 M 页".
std::vector<std::string> PageFeet(const QString& pdf) {
  std::vector<std::string> feet;
  for (const std::vector<QString>& page : PdfPages(pdf)) {
    feet.push_back(page.back().toStdString());
  }
  return feet;
}

// The feet of the pages `numbers` of a sheet of `total` pages.
std::vector<std::string> Feet(const std::vector<int>& numbers, int total) {
  std::vector<std::string> feet;
  for (const int number : numbers) {
    feet.push_back(QString("第 %1 页，共 %2 页").arg(number).arg(total).toStdString());
  }
  return feet;
}

// The dialog's choices that a stand-in makes.
std::function<void(QPrinter&)> Choices(int from, int to, QPrinter::PageOrder order = QPrinter::FirstPageFirst,
                                       int copies = 1, bool collate = true) {
  return [=](QPrinter& printer) {
    if (from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from, to);
    }
    printer.setPageOrder(order);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
  };
}

// Clicks the button of `message` that reads `button`.
void Answer(QMessageBox* message, const char* button) {
  ASSERT_NE(message, nullptr);
  for (QAbstractButton* choice : message->buttons()) {
    if (choice->text() == QString::fromUtf8(button)) {
      QTest::mouseClick(choice, Qt::LeftButton);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return;
    }
  }
  ADD_FAILURE() << "no button " << button;
}

TEST_F(PrintItemTest, PrintsThePagesOfTheDialogsRangeInItsOrderWithItsCopies) {
  form1.controls().Text1->setText(QString::fromStdString(Digits(6000)));
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  const int total = PageCount(pdf);
  ASSERT_GE(total, 4);
  ASSERT_LE(total, toolkit::kPagesPrintedWithoutAsking);
  std::vector<int> all(static_cast<std::size_t>(total));
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(PageFeet(pdf), Feet(all, total));

  struct Case {
    const char* rule;
    std::function<void(QPrinter&)> choose;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      // clang-format off
      {"pages 2 to 3", Choices(2, 3), {2, 3}},
      {"the last page first", Choices(0, 0, QPrinter::LastPageFirst), std::vector<int>(all.rbegin(), all.rend())},
      {"two copies, collated", Choices(2, 3, QPrinter::FirstPageFirst, 2, true), {2, 3, 2, 3}},
      {"two copies, not collated", Choices(2, 3, QPrinter::FirstPageFirst, 2, false), {2, 2, 3, 3}},
      {"the last page first, two copies", Choices(2, 3, QPrinter::LastPageFirst, 2, true), {3, 2, 3, 2}},
      {"a range that reaches past the end", Choices(total - 1, total + 5), {total - 1, total}},
      // clang-format on
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    QFile::remove(pdf);
    user.choose = row.choose;
    form1.controls().打印1->trigger();
    EXPECT_EQ(PageFeet(pdf), Feet(row.pages, total)) << "every page keeps its own number";
    EXPECT_EQ(FailureMessage(form1), nullptr);
  }

  // A range with no page of the sheet prints nothing, and says so.
  QFile::remove(pdf);
  user.choose = Choices(total + 1, total + 2);
  form1.controls().打印1->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->informativeText(), QString("所选的页码不在计算单内：计算单共 %1 页。").arg(total));
  message->close();
}

// The print dialog itself: its page range, order and copies reach the PDF.
TEST_F(PrintItemTest, SystemDialogsRangeOrderAndCopiesAreHonoured) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "Qt's own print dialog is the X11 and Wayland one";
#endif
  const OfferPdfWithoutPrinter dialogEvenWithoutPrinter(false);
  form1.controls().Text1->setText(QString::fromStdString(Digits(6000)));
  form1.controls().打印1->trigger();
  auto* dialog = form1.form()->findChild<QPrintDialog*>();
  ASSERT_NE(dialog, nullptr);
  // The dialog prints to printers only: it would open a file chosen in it
  // with a blocking open, which never returns on a named pipe that no
  // program reads. The PDF comes from the program's own save dialog.
  EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
  auto* printers = dialog->findChild<QComboBox*>("printers");
  ASSERT_NE(printers, nullptr);
  for (int i = 0; i < printers->count(); ++i) {
    EXPECT_FALSE(printers->itemText(i).contains("PDF")) << printers->itemText(i).toStdString();
  }
  // The widgets by their names in Qt's dialog.
  auto* range = dialog->findChild<QRadioButton*>("printRange");
  auto* from = dialog->findChild<QSpinBox*>("from");
  auto* to = dialog->findChild<QSpinBox*>("to");
  auto* reverse = dialog->findChild<QCheckBox*>("reverse");
  auto* copies = dialog->findChild<QSpinBox*>("copies");
  auto* collate = dialog->findChild<QCheckBox*>("collate");
  for (QObject* widget : std::initializer_list<QObject*>{range, from, to, reverse, copies, collate}) {
    ASSERT_NE(widget, nullptr);
  }
  // No printer here: once the dialog has set the printer up, the pages go
  // to a PDF in its place, with the dialog's range, order and copies.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, this] {
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
  });
  range->setChecked(true);
  from->setValue(2);
  to->setValue(3);
  reverse->setChecked(true);
  copies->setValue(2);
  collate->setChecked(true);
  dialog->accept();
  const std::vector<std::string> feet = PageFeet(pdf);
  ASSERT_EQ(feet.size(), 4u);
  const int total =
      QRegularExpression("共 (\\d+) 页").match(QString::fromStdString(feet[0])).captured(1).toInt();
  EXPECT_EQ(feet, Feet({3, 2, 3, 2}, total));
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

TEST_F(PrintItemTest, MoreThanTwentyPagesAskFirst) {
  for (QLineEdit* field : {form1.controls().Text1, form1.controls().Text2, form1.controls().Text3,
                           form1.controls().Text7, form1.controls().Text8}) {
    field->setText(QString::fromStdString(Digits(8000)));
  }
  const auto before = Fields(form1);
  UserAtPrintDialog user(pdf, true);
  const auto question = [this] { return form1.form()->findChild<QMessageBox*>("ManyPagesQuestion"); };

  form1.controls().打印1->trigger();
  QMessageBox* asked = question();
  ASSERT_NE(asked, nullptr);
  EXPECT_TRUE(asked->isVisible());
  EXPECT_EQ(asked->windowModality(), Qt::WindowModal);
  EXPECT_EQ(asked->parentWidget(), form1.form());
  const QRegularExpressionMatch count =
      QRegularExpression("^计算单共有 (\\d+) 页，确定要打印吗？$").match(asked->text());
  ASSERT_TRUE(count.hasMatch()) << asked->text().toStdString();
  const int total = count.captured(1).toInt();
  EXPECT_GT(total, toolkit::kPagesPrintedWithoutAsking);
  EXPECT_EQ(asked->defaultButton()->text(), "取消");
  EXPECT_FALSE(QFile::exists(pdf)) << "nothing printed before the answer";

  Answer(asked, "取消");
  EXPECT_EQ(question(), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a cancelled job is no failure";

  form1.controls().打印1->trigger();
  Answer(question(), "打印");
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PageCount(pdf), total);
  EXPECT_EQ(FailureMessage(form1), nullptr);

  // A range of no more than 20 pages prints without asking; a longer range
  // asks, with its own count, and Escape cancels it.
  QFile::remove(pdf);
  user.choose = Choices(2, 3);
  form1.controls().打印1->trigger();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(PageFeet(pdf), Feet({2, 3}, total));
  QFile::remove(pdf);
  user.choose = Choices(1, 21);
  form1.controls().打印1->trigger();
  asked = question();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->text(), QString("所选范围共有 21 页（计算单共 %1 页），确定要打印吗？").arg(total));
  QTest::keyClick(asked, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(question(), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Fields(form1), before) << "printing computes and writes nothing";
}

#ifdef Q_OS_UNIX
// While it lives, SIGPIPE does what it does by default: it ends the program.
class DefaultSigpipe {
 public:
  DefaultSigpipe() : previous_(std::signal(SIGPIPE, SIG_DFL)) {}
  ~DefaultSigpipe() { std::signal(SIGPIPE, previous_); }
  DefaultSigpipe(const DefaultSigpipe&) = delete;
  DefaultSigpipe& operator=(const DefaultSigpipe&) = delete;

 private:
  void (*previous_)(int);
};

// A program reading a named pipe: opened before the test prints into it,
// read on a thread of its own until the writer closes it, or, with
// `keepBytes` set, only that many bytes before it closes the pipe itself.
class PipeReader {
 public:
  explicit PipeReader(const QString& pipe, qsizetype keepBytes = -1)
      : descriptor_(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK)),
        thread_([this, keepBytes] { Read(keepBytes); }) {}
  ~PipeReader() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Everything read, once the reader has stopped.
  QByteArray Take() {
    thread_.join();
    return bytes_;
  }

 private:
  void Read(qsizetype keepBytes) {
    if (descriptor_ < 0) {
      return;
    }
    // A pipe that no writer has opened yet polls as not ready; one whose
    // writer has closed it reads as ended.
    char buffer[4096];
    for (;;) {
      pollfd ready{descriptor_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) {
        break;
      }
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got > 0) {
        bytes_.append(buffer, got);
        if (keepBytes >= 0 && bytes_.size() >= keepBytes) {
          break;
        }
      } else if (got == 0 || errno != EAGAIN) {
        break;
      }
    }
    ::close(descriptor_);
  }

  int descriptor_;
  QByteArray bytes_;
  std::thread thread_;
};
#endif

// A PDF goes whole to any file that can be written: nothing reads it back
// (a pipe cannot be read twice, /dev/null and a write-only file not at all),
// and a file that is not a regular file is never waited for.
TEST_F(PrintItemTest, APdfGoesWholeToAPipeToDevNullAndToAWriteOnlyFile) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "named pipes, /dev/null and write-only files are Unix cases";
#else
  const HangGuard guard(std::chrono::seconds(60), "printing to a pipe, /dev/null or a write-only file");
  UserAtPrintDialog user(QString(), true);
  const auto printTo = [&](const QString& file) {
    user.choose = [file](QPrinter& printer) { printer.setOutputFileName(file); };
    form1.controls().打印1->trigger();
  };

  printTo("/dev/null");
  EXPECT_EQ(FailureMessage(form1), nullptr) << "/dev/null";

  const QString writeOnly = folder.filePath("只写.pdf");
  QFile made(writeOnly);
  ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  made.close();
  ASSERT_TRUE(made.setPermissions(QFileDevice::WriteOwner));
  printTo(writeOnly);
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a write-only file";
  ASSERT_TRUE(made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ExpectPageShows(writeOnly, ExpectedSheet());

  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  PipeReader reader(pipe);
  printTo(pipe);
  const QByteArray received = reader.Take();
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a pipe";
  EXPECT_TRUE(received.startsWith("%PDF-"));
  EXPECT_TRUE(received.trimmed().endsWith("%%EOF"));
  const QString copy = folder.filePath("从管道读到的.pdf");
  QFile copied(copy);
  ASSERT_TRUE(copied.open(QIODevice::WriteOnly));
  copied.write(received);
  copied.close();
  ExpectPageShows(copy, ExpectedSheet());

  // No program reads it now: the job fails at once.
  printTo(pipe);
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr) << "a pipe that no program reads";
  EXPECT_TRUE(message->informativeText().contains("没有程序在读取"))
      << message->informativeText().toStdString();
  message->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#endif
}

// A reader that goes away halfway: the job fails, and the program lives on
// (a write to a pipe without a reader raises SIGPIPE, which ends a program).
TEST_F(PrintItemTest, AReaderThatGoesAwayHalfwayFailsTheJob) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "named pipes are a Unix case";
#else
  const HangGuard guard(std::chrono::seconds(60), "printing to a pipe whose reader went away");
  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  UserAtPrintDialog user(pipe, true);
  // A page of noise that no compression makes small: far more than a
  // pipe holds, so the writer is still writing when the reader leaves.
  QImage noise(1200, 1200, QImage::Format_RGB32);
  std::mt19937 random(20071115);
  for (int y = 0; y < noise.height(); ++y) {
    for (int x = 0; x < noise.width(); ++x) {
      noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xff000000u);
    }
  }
  // The system's default for SIGPIPE, which ends the program, while it
  // prints: libraries that the printer loads (CUPS) may have told the
  // process to ignore the signal, which would hide a program that relies on
  // that. Those libraries start with the first printer made, here.
  const QPrinter first;
  const DefaultSigpipe sigpipeEnds;
  PipeReader reader(pipe, 1000);
  toolkit::Print(*form1.form(), "噪声", [&noise](const QPaintDevice&) {
    return toolkit::LaidOutPages{
        1, [&noise](QPainter& painter, int) { painter.drawImage(QPointF(0, 0), noise); }};
  });
  EXPECT_GE(reader.Take().size(), 1000);
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr) << "a job cut short passed for printed";
  EXPECT_TRUE(message->informativeText().contains("中途关闭")) << message->informativeText().toStdString();
  message->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#endif
}

// Turns the offer of a PDF file for a missing printer on, as on Windows.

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
