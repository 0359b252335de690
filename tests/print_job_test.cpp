// SPDX-License-Identifier: MIT
// Veltrane: a print job at the extremes: many pages and copies, a pipe whose
// reader is slow, 取消 in the progress dialog, and the reasons a failed job
// gives.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/print_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/program.h"
#include "ui/toolkit/printing.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

#ifdef Q_OS_UNIX
using testkit::HangGuard;
#endif

using namespace std::chrono_literals;

// Stands in for the user at the print dialog: prints into `file` as a PDF
// with the choices of `choose`. Brings the system dialog back at the end.
class PrintInto {
 public:
  explicit PrintInto(QString file, std::function<void(QPrinter&)> choose = {})
      : previous_(toolkit::SetPrintDialogStandIn([file, choose](QPrinter& printer) {
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(file);
          if (choose) {
            choose(printer);
          }
          return true;
        })) {}
  ~PrintInto() { toolkit::SetPrintDialogStandIn(previous_); }
  PrintInto(const PrintInto&) = delete;
  PrintInto& operator=(const PrintInto&) = delete;

 private:
  toolkit::PrintDialogStandIn previous_;
};

// A document of `count` pages, each saying which it is.
toolkit::LayOutPages NumberedPages(int count) {
  return [count](const QPaintDevice&) {
    return toolkit::LaidOutPages{count, [](QPainter& painter, int index) {
                                   painter.drawText(QPointF(100, 100), QString("第 %1 页").arg(index + 1));
                                 }};
  };
}

#ifdef Q_OS_UNIX
// A document of `count` pages of noise that no compression makes small: each
// far more than a pipe holds.
toolkit::LayOutPages NoisePages(int count) {
  auto noise = std::make_shared<QImage>(800, 800, QImage::Format_RGB32);
  std::mt19937 random(20071115);
  for (int y = 0; y < noise->height(); ++y) {
    for (int x = 0; x < noise->width(); ++x) {
      noise->setPixel(x, y, static_cast<QRgb>(random()) | 0xff000000u);
    }
  }
  return [count, noise](const QPaintDevice&) {
    return toolkit::LaidOutPages{
        count, [noise](QPainter& painter, int) { painter.drawImage(QPointF(0, 0), *noise); }};
  };
}
#endif

class PrintJobTest : public testkit::ProgramTest {
 protected:
  PrintJobTest() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  template <class Widget>
  Widget* Find(const char* name) const {
    return form1.form()->findChild<Widget*>(QString::fromUtf8(name));
  }
  QMessageBox* Message(const char* name) const { return Find<QMessageBox>(name); }

  // Closes the message `name`, which must be open, and gives its reason.
  std::string CloseMessage(const char* name) {
    QMessageBox* message = Message(name);
    EXPECT_NE(message, nullptr) << name;
    if (message == nullptr) {
      return {};
    }
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->windowModality(), Qt::WindowModal);
    const std::string reason = message->informativeText().toStdString();
    message->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return reason;
  }

  QTemporaryDir folder;
  const QString pdf = folder.filePath("计算单.pdf");
  Form1& form1;
};

// ---- The question before many pages ----------------------------------------

TEST_F(PrintJobTest, TheQuestionBeforeManyPagesCountsEveryCopy) {
  struct Case {
    const char* rule;
    int pages;
    int from, to;  // the dialog's range; 0 for none
    int copies;
    bool collate;
    const char* question;  // empty: prints without asking
    int printed;           // pages in the PDF when it prints
  };
  const std::vector<Case> cases = {
      // clang-format off
      {"one page, 21 copies asks", 1, 0, 0, 21, true, "计算单共有 1 页，21 份共 21 页，确定要打印吗？", 21},
      {"one page, 20 copies does not ask", 1, 0, 0, 20, true, "", 20},
      {"ten pages twice, not collated, does not ask", 10, 0, 0, 2, false, "", 20},
      // clang-format on
      {"113 pages, 999 copies: every page that would be written", 113, 0, 0, 999, true,
       "计算单共有 113 页，999 份共 112887 页，确定要打印吗？", 0},
      {"a range twice", 30, 1, 11, 2, true,
       "所选范围共有 11 页（计算单共 30 页），2 份共 22 页，确定要打印吗？", 22},
      {"21 pages, one copy, as before", 21, 0, 0, 1, true, "计算单共有 21 页，确定要打印吗？", 21},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    QFile::remove(pdf);
    const PrintInto user(pdf, [&row](QPrinter& printer) {
      if (row.from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(row.from, row.to);
      }
      printer.setCopyCount(row.copies);
      printer.setCollateCopies(row.collate);
    });
    toolkit::Print(*form1.form(), "页数", NumberedPages(row.pages));
    QMessageBox* question = Message("ManyPagesQuestion");
    if (*row.question == '\0') {
      EXPECT_EQ(question, nullptr);
    } else {
      ASSERT_NE(question, nullptr) << "printed without asking";
      EXPECT_EQ(question->text().toStdString(), row.question);
      EXPECT_FALSE(QFile::exists(pdf)) << "nothing printed before the answer";
      // The long one is answered 取消; the others go on.
      const char* answer = row.printed == 0 ? "取消" : "打印";
      for (QAbstractButton* button : question->buttons()) {
        if (button->text() == QString::fromUtf8(answer)) {
          QTest::mouseClick(button, Qt::LeftButton);
          break;
        }
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (row.printed == 0) {
      EXPECT_FALSE(QFile::exists(pdf));
    } else {
      EXPECT_EQ(testkit::PageCount(pdf), row.printed);
    }
    EXPECT_EQ(Message("PrintFailedMessage"), nullptr);
    EXPECT_EQ(Message("PrintCancelledMessage"), nullptr);
  }
}

// ---- Reasons in Chinese -----------------------------------------------------

bool HasLatinLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
}

TEST(SystemErrorText, EveryErrorTheProgramCanMeetReadsInChinese) {
  const std::vector<int> errors = {
      EACCES,       EPERM,   ENOENT,  ENOTDIR,   EISDIR, ENAMETOOLONG, EROFS,      ENOSPC,
      EFBIG,        EIO,     EPIPE,   ENXIO,     ENODEV, EBUSY,        EMFILE,     ENFILE,
      ENOMEM,       EINVAL,  EBADF,   EAGAIN,    EINTR,  EEXIST,
#ifdef Q_OS_UNIX
      EDQUOT,       ELOOP,   ETXTBSY, EOVERFLOW, ESTALE, ETIMEDOUT,    ECONNRESET, ENOTCONN,
      EHOSTUNREACH, ENOLINK, ENOBUFS, ENOTSUP,
#endif
  };
  const QString unknown = toolkit::SystemErrorText(12345);
  EXPECT_EQ(unknown.toStdString(), "系统错误（错误号 12345）。") << "the number is kept for the rare rest";
  for (const int error : errors) {
    SCOPED_TRACE(error);
    const QString text = toolkit::SystemErrorText(error);
    EXPECT_NE(text, toolkit::SystemErrorText(12345).replace("12345", QString::number(error)))
        << "an error the program can meet has a text of its own";
    EXPECT_FALSE(HasLatinLetter(text)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u'。')) << text.toStdString();
  }
}

#ifdef Q_OS_UNIX
// While it lives, files this process writes may grow to `bytes` at most
// (RLIMIT_FSIZE).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
};
#endif

// A write that fails for a reason other than a full disk or a pipe says why
// in Chinese; and the signal that such a write raises (SIGXFSZ) does not end
// the program.
TEST_F(PrintJobTest, AWriteFailureGivesItsReasonInChinese) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "a file size limit of the process is a Unix case";
#else
  const PrintInto user(pdf);
  {
    const FileSizeLimit limit(2048);
    toolkit::Print(*form1.form(), "太大", NoisePages(1));
  }
  const std::string reason = CloseMessage("PrintFailedMessage");
  EXPECT_EQ(reason, "文件“" + QDir::toNativeSeparators(pdf).toStdString() + "”没有完整写入：" +
                        toolkit::SystemErrorText(EFBIG).toStdString());
#endif
}

#ifdef Q_OS_UNIX
// ---- A pipe's reader --------------------------------------------------------

// A program that reads a named pipe slowly, on a thread of its own: `chunk`
// bytes at a time with a pause between, until the writer closes the pipe.
class SlowPipeReader {
 public:
  SlowPipeReader(const QString& pipe, std::size_t chunk, std::chrono::milliseconds pause)
      : descriptor_(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK)),
        thread_([this, chunk, pause] { Read(chunk, pause); }) {}
  ~SlowPipeReader() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  SlowPipeReader(const SlowPipeReader&) = delete;
  SlowPipeReader& operator=(const SlowPipeReader&) = delete;

  // Everything read, once the writer has closed the pipe.
  QByteArray Take() {
    thread_.join();
    return bytes_;
  }

 private:
  void Read(std::size_t chunk, std::chrono::milliseconds pause) {
    std::vector<char> buffer(chunk);
    for (;;) {
      pollfd ready{descriptor_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) {
        break;
      }
      const ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
      if (got > 0) {
        bytes_.append(buffer.data(), got);
        std::this_thread::sleep_for(pause);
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

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

// While a slow reader takes the PDF, the window repaints and timers run; the
// job ends with the whole PDF in the pipe, and nothing is reported.
TEST_F(PrintJobTest, ASlowPipeReaderLeavesTheWindowAnswering) {
  const HangGuard guard(60s, "printing to a slow pipe");
  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const PrintInto user(pipe);
  SlowPipeReader reader(pipe, 16 * 1024, 2ms);

  PaintCounter counter(form1.form());
  int ticksWhilePrinting = 0;
  bool printing = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
    if (printing) {
      ++ticksWhilePrinting;
      form1.form()->update();
    }
  });
  tick.start(5);
  printing = true;
  const int paintsBefore = counter.paints;
  toolkit::Print(*form1.form(), "慢", NoisePages(3));
  printing = false;
  const QByteArray received = reader.Take();

  EXPECT_GT(ticksWhilePrinting, 2) << "the window waited with the job";
  EXPECT_GT(counter.paints, paintsBefore) << "the window did not repaint while it printed";
  EXPECT_TRUE(received.startsWith("%PDF-"));
  EXPECT_TRUE(received.trimmed().endsWith("%%EOF")) << "the PDF reached the pipe whole";
  EXPECT_EQ(Message("PrintFailedMessage"), nullptr);
  EXPECT_EQ(Message("PrintCancelledMessage"), nullptr);
}

// A reader that keeps taking a little: the progress shows (after about a
// second, or sooner where Qt foresees a long job), window-modal, with the pages to do; 取消 ends the job at
// once, and the message says how many pages went into the pipe.
TEST_F(PrintJobTest, CancelEndsAJobThatWouldRunLongAndSaysWhatWasWritten) {
  const HangGuard guard(60s, "cancelling a print to a slow pipe");
  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const PrintInto user(pipe, [](QPrinter& printer) { printer.setCopyCount(5); });
  SlowPipeReader reader(pipe, 1024, 5ms);  // about 200 KB/s: minutes for the job

  QPointer<QProgressDialog> progress;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::chrono::milliseconds shownAfter{0};
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    if (progress == nullptr) {
      progress = Find<QProgressDialog>("PrintProgressDialog");
    }
    if (progress == nullptr || !progress->isVisible() || shownAfter.count() > 0) {
      return;
    }
    shownAfter =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
    EXPECT_EQ(progress->parentWidget(), form1.form());
    EXPECT_EQ(progress->maximum(), 20) << "4 pages, 5 copies";
    EXPECT_TRUE(progress->labelText().endsWith("共 20 页")) << progress->labelText().toStdString();
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "取消");
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start(10);
  toolkit::Print(*form1.form(), "取消", NoisePages(4));
  watch.stop();
  const QByteArray received = reader.Take();

  EXPECT_GT(shownAfter.count(), 0) << "the progress never showed";
  EXPECT_EQ(progress, nullptr) << "the progress dialog is gone with the job";
  EXPECT_EQ(Message("PrintFailedMessage"), nullptr) << "a cancelled job is no failure";
  const std::string reason = CloseMessage("PrintCancelledMessage");
  const QRegularExpressionMatch written =
      QRegularExpression(
          "^文件“.*管道”只写入了 (\\d+) 页（本次共 20 页），文件不完整。$|"
          "^文件“.*管道”没有写入任何一页（本次共 20 页），文件不完整。$")
          .match(QString::fromStdString(reason));
  EXPECT_TRUE(written.hasMatch()) << reason;
  EXPECT_LT(written.captured(1).toInt(), 20);
  EXPECT_FALSE(received.trimmed().endsWith("%%EOF")) << "the PDF did not end";
}

// A PDF into a named pipe that no program reads, chosen in the save dialog:
// nothing waits for a reader, the job fails at once and says why.
TEST_F(PrintJobTest, APipeThatNothingReadsFailsAtOnceFromTheSaveDialog) {
  if (QPrinter().outputFormat() == QPrinter::NativeFormat) {
    GTEST_SKIP() << "a printer is installed on this machine, and the print dialog opens";
  }
  const HangGuard guard(60s, "saving a PDF into a pipe that nothing reads");
  const QString pipe = folder.filePath("管道.pdf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  toolkit::Print(*form1.form(), "管道", NumberedPages(1));
  QMessageBox* question = Message("NoPrinterMessage");
  ASSERT_NE(question, nullptr) << "without a printer, 打印 offers a PDF file";
  QTest::mouseClick(question->buttons().front(), Qt::LeftButton);  // 保存为 PDF…
  auto* save = Find<QFileDialog>("SavePdfDialog");
  ASSERT_NE(save, nullptr);
  save->selectFile(pipe);
  // The pipe exists: the save dialog asks whether to replace it, and the
  // user says yes.
  QTimer::singleShot(0, save, [] {
    auto* replace = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(replace, nullptr);
    replace->button(QMessageBox::Yes)->click();
  });
  static_cast<QDialog*>(save)->accept();  // the user presses Save
  EXPECT_NE(CloseMessage("PrintFailedMessage").find("没有程序在读取"), std::string::npos);
}
#endif

}  // namespace
}  // namespace veltrane
