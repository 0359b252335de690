// SPDX-License-Identifier: MIT
// Veltrane: printing.
#include "ui/toolkit/printing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/units.h"

namespace veltrane::toolkit {

namespace {

// Answers in the user's place at the print dialog: none in the program;
// tests set one (SetPrintDialogStandIn).
PrintDialogStandIn& StandIn() {
  static PrintDialogStandIn standIn;
  return standIn;
}

// Print offers a PDF file when no printer is installed: the platform's
// need; tests set it (SetOfferPdfWithoutPrinter).
bool offerPdfWithoutPrinter = kPrintDialogNeedsPrinter;

// ---- Which pages, in which order -----------------------------------------

// The pages the dialog selected, first to last, counted from 0: those of its
// page range when it asked for one, else every page. A range may reach past
// the document's end; those pages do not exist and are left out.
std::vector<int> SelectedPages(const QPrinter& printer, int pageCount) {
  const QPageRanges ranges = printer.pageRanges();
  const bool ranged = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
  std::vector<int> pages;
  for (int number = 1; number <= pageCount; ++number) {
    if (!ranged || ranges.contains(number)) {
      pages.push_back(number - 1);
    }
  }
  return pages;
}

// The order in which the selected pages go onto paper: last page first when
// the dialog asks for it; and each copy that the printer does not make
// itself (a PDF file holds them all), either the whole run again (collated)
// or each page repeated where it stands.
std::vector<int> PrintSequence(const QPrinter& printer, std::vector<int> pages) {
  if (printer.pageOrder() == QPrinter::LastPageFirst) {
    std::reverse(pages.begin(), pages.end());
  }
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  std::vector<int> sequence;
  sequence.reserve(pages.size() * static_cast<std::size_t>(copies));
  if (printer.collateCopies()) {
    for (int copy = 0; copy < copies; ++copy) {
      sequence.insert(sequence.end(), pages.begin(), pages.end());
    }
  } else {
    for (const int page : pages) {
      sequence.insert(sequence.end(), static_cast<std::size_t>(copies), page);
    }
  }
  return sequence;
}

// ---- Writing a PDF file ----------------------------------------------------

QString FileTarget(const QString& file) {
  return QStringLiteral("文件“%1”").arg(QDir::toNativeSeparators(file));
}

#ifdef Q_OS_UNIX
// Why a write or close failed, as the user can act on it.
QString WriteFailure(const QString& target, int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return target + QStringLiteral("没有完整写入，磁盘可能已满。");
    case EPIPE:
      return target + QStringLiteral("没有完整写入：读取它的程序中途关闭了。");
    default:
      return target + QStringLiteral("没有完整写入：%1").arg(QString::fromLocal8Bit(std::strerror(error)));
  }
}

// While it lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of raising SIGPIPE, which would end the program. A SIGPIPE that
// came meanwhile is taken before the signal is unblocked again.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
  }
  ~SigpipeBlocked() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&previous_, SIGPIPE) == 0) {
      const timespec noWait{};
      sigtimedwait(&sigpipe_, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t sigpipe_{};
  sigset_t previous_{};
};

// Writes `bytes` into `file`, made or emptied first; the reason it failed,
// or empty. Opened without waiting: a named pipe that no program reads
// fails at once (ENXIO) instead of waiting for a reader, and a pipe or
// device that takes no data for kStalledWriteSeconds fails then.
QString WriteWholeFile(const QString& file, const QByteArray& bytes) {
  const QString target = FileTarget(file);
  const int descriptor =
      ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    return errno == ENXIO ? target + QStringLiteral("没有程序在读取：请先启动读取它的程序。")
                          : target + QStringLiteral("无法写入：请检查文件夹是否存在、能否写入。");
  }
  const SigpipeBlocked sigpipeBlocked;
  const char* next = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, next, static_cast<std::size_t>(left));
    if (written > 0) {
      next += written;
      left -= written;
      continue;
    }
    const int error = written < 0 ? errno : EIO;
    if (error == EINTR) {
      continue;
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      pollfd ready{descriptor, POLLOUT, 0};
      const int polled = ::poll(&ready, 1, kStalledWriteSeconds * 1000);
      if (polled > 0 || (polled < 0 && errno == EINTR)) {
        continue;  // room again, or an error that the next write reports
      }
      ::close(descriptor);
      return polled == 0 ? target + QStringLiteral("没有完整写入：读取它的程序 %1 秒没有接收数据。")
                                        .arg(kStalledWriteSeconds)
                         : WriteFailure(target, errno);
    }
    ::close(descriptor);
    return WriteFailure(target, error);
  }
  // Some file systems report a full disk only when the file is closed.
  if (::close(descriptor) != 0 && errno != EINTR) {
    return WriteFailure(target, errno);
  }
  return {};
}
#else
// Writes `bytes` into `file`, made or emptied first; the reason it failed,
// or empty. Windows opens a named pipe without a server at once, with an
// error, so nothing here waits for a reader.
QString WriteWholeFile(const QString& file, const QByteArray& bytes) {
  const QString target = FileTarget(file);
  QFile output(file);
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return target + QStringLiteral("无法写入：请检查文件夹是否存在、能否写入。");
  }
  const bool whole = output.write(bytes) == bytes.size() && output.flush();
  output.close();
  if (!whole || output.error() != QFileDevice::NoError) {
    return target + QStringLiteral("没有完整写入，磁盘可能已满。");
  }
  return {};
}
#endif

// ---- One job ---------------------------------------------------------------

// Where the pages go: the printer itself, or for a PDF file, a PDF made in
// memory with the printer's paper, resolution and title, and written out
// when it is whole. Qt's own PDF output cannot be used for the file: it
// reports no failed write, so a full disk would pass for success.
class PrintTarget {
 public:
  explicit PrintTarget(QPrinter& printer) : printer_(printer), file_(printer.outputFileName()) {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
      return;
    }
    pdfBytes_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&pdfBytes_);
    pdf_->setPdfVersion(printer.pdfVersion());
    pdf_->setResolution(printer.resolution());
    pdf_->setPageLayout(printer.pageLayout());
    pdf_->setTitle(printer.docName());
    if (!printer.creator().isEmpty()) {
      pdf_->setCreator(printer.creator());
    }
  }

  QPagedPaintDevice& device() { return pdf_ != nullptr ? static_cast<QPagedPaintDevice&>(*pdf_) : printer_; }

  // "打印机“…”" or "文件“…”", to begin a message with.
  QString Name() const {
    return pdf_ != nullptr ? FileTarget(file_) : QStringLiteral("打印机“%1”").arg(printer_.printerName());
  }

  // Draws the pages of `sequence` in turn and finishes the job; the reason
  // it failed, or empty.
  QString Print(const LaidOutPages& pages, const std::vector<int>& sequence) {
    if (pdf_ != nullptr && file_.isEmpty()) {
      return QStringLiteral("没有指定要写入的文件。");
    }
    QPainter painter;
    if (!painter.begin(&device())) {
      return Name() + QStringLiteral("无法开始打印。");
    }
    bool pagesStarted = true;
    for (std::size_t i = 0; i < sequence.size() && pagesStarted; ++i) {
      pagesStarted = i == 0 || device().newPage();
      if (pagesStarted) {
        pages.draw(painter, sequence[i]);
      }
    }
    const bool ended = painter.end();
    if (!ended || !pagesStarted ||
        (pdf_ == nullptr && (printer_.printerState() == QPrinter::Error ||
                             printer_.printerState() == QPrinter::Aborted))) {
      return Name() + QStringLiteral("没有完成打印。");
    }
    return pdf_ != nullptr ? WriteWholeFile(file_, pdfBytes_.data()) : QString();
  }

 private:
  QPrinter& printer_;
  const QString file_;
  QBuffer pdfBytes_;
  std::unique_ptr<QPdfWriter> pdf_;
};

// A message over `parent`, modal to it, that does not wait for its answer.
QMessageBox* OpenMessage(QWidget& parent, const char* name, QMessageBox::Icon icon,
                         const QString& text, const QString& reason) {
  auto* message = new QMessageBox(icon, QStringLiteral("打印"), text, QMessageBox::NoButton, &parent);
  message->setObjectName(QString::fromUtf8(name));
  message->setInformativeText(reason);
  message->setWindowModality(Qt::WindowModal);
  message->setAttribute(Qt::WA_DeleteOnClose);
  return message;
}

void ReportFailure(QWidget& parent, const QString& failure) {
  if (failure.isEmpty()) {
    return;
  }
  QMessageBox* message = OpenMessage(parent, "PrintFailedMessage", QMessageBox::Warning,
                                     QStringLiteral("打印失败，计算单没有打印出来。"), failure);
  message->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  message->open();
}

// Asks whether to print `selected` pages of a document of `pageCount`, and
// runs `print` on "打印".
void AskBeforeManyPages(QWidget& parent, int selected, int pageCount, std::function<void()> print) {
  const QString text =
      selected == pageCount
          ? QStringLiteral("计算单共有 %1 页，确定要打印吗？").arg(pageCount)
          : QStringLiteral("所选范围共有 %1 页（计算单共 %2 页），确定要打印吗？").arg(selected).arg(pageCount);
  QMessageBox* question = OpenMessage(parent, "ManyPagesQuestion", QMessageBox::Question, text, QString());
  QPushButton* yes = question->addButton(QStringLiteral("打印"), QMessageBox::AcceptRole);
  QPushButton* no = question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  question->setDefaultButton(no);
  question->setEscapeButton(no);
  QObject::connect(question, &QMessageBox::finished, question, [question, yes, print = std::move(print)] {
    if (question->clickedButton() == yes) {
      print();
    }
  });
  question->open();
}

// Lays the document out on the printer's paper, asks first when it is long,
// prints, and reports a failure. The printer lives until the job is done.
void PrintAndReport(QWidget& parent, const std::shared_ptr<QPrinter>& printer, const LayOutPages& layOut) {
  auto target = std::make_shared<PrintTarget>(*printer);
  const LaidOutPages pages = layOut(target->device());
  std::vector<int> selected = SelectedPages(*printer, pages.count);
  if (selected.empty()) {
    ReportFailure(parent, QStringLiteral("所选的页码不在计算单内：计算单共 %1 页。").arg(pages.count));
    return;
  }
  const int selectedCount = static_cast<int>(selected.size());
  auto print = [window = QPointer<QWidget>(&parent), printer, target, pages, selected = std::move(selected)] {
    const QString failure = target->Print(pages, PrintSequence(*printer, selected));
    if (window != nullptr) {
      ReportFailure(*window, failure);
    }
  };
  if (selectedCount > kPagesPrintedWithoutAsking) {
    AskBeforeManyPages(parent, selectedCount, pages.count, std::move(print));
  } else {
    print();
  }
}

// No printer, and a system dialog that needs one: offer a PDF file, then ask
// where to save it. The printer lives until the last of these dialogs goes.
void OfferPdf(QWidget& parent, std::shared_ptr<QPrinter> printer, LayOutPages layOut) {
  QMessageBox* question =
      OpenMessage(parent, "NoPrinterMessage", QMessageBox::Question,
                  QStringLiteral("没有可用的打印机。"), QStringLiteral("可以把计算单保存为 PDF 文件。"));
  QPushButton* save = question->addButton(QStringLiteral("保存为 PDF…"), QMessageBox::AcceptRole);
  question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  QPointer<QWidget> window(&parent);
  QObject::connect(question, &QMessageBox::finished, question, [=, layOut = std::move(layOut)] {
    if (question->clickedButton() != save || window == nullptr) {
      return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* saveDialog = new QFileDialog(window, QStringLiteral("保存为 PDF"),
                                       QDir(folder).filePath(printer->docName() + QStringLiteral(".pdf")),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
    saveDialog->setObjectName(QStringLiteral("SavePdfDialog"));
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setDefaultSuffix(QStringLiteral("pdf"));
    saveDialog->setWindowModality(Qt::WindowModal);
    saveDialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(saveDialog, &QFileDialog::fileSelected, saveDialog,
                     [window, printer, layOut](const QString& file) {
                       printer->setOutputFormat(QPrinter::PdfFormat);
                       printer->setOutputFileName(file);
                       if (window != nullptr) {
                         PrintAndReport(*window, printer, layOut);
                       }
                     });
    saveDialog->open();
  });
  question->open();
}

}  // namespace

void Print(QWidget& parent, std::string_view jobName, LayOutPages layOut) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setDocName(FromUtf8(jobName));
  if (const PrintDialogStandIn& standIn = StandIn()) {
    if (standIn(*printer)) {
      PrintAndReport(parent, printer, layOut);
    }
    return;
  }
  // Without a printer QPrinter falls back to PDF output.
  if (offerPdfWithoutPrinter && printer->outputFormat() != QPrinter::NativeFormat) {
    OfferPdf(parent, std::move(printer), std::move(layOut));
    return;
  }
  // open(), not exec(): no event loop of its own, so the handler that asked
  // for printing returns at once and the window waits, blocked, for the
  // answer. The answer's handler holds the printer, which so outlives the
  // dialog that shows it.
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [window = QPointer<QWidget>(&parent), printer, layOut = std::move(layOut)](int result) {
                     if (result == QDialog::Accepted && window != nullptr) {
                       PrintAndReport(*window, printer, layOut);
                     }
                   });
  dialog->open();
}

// ---- ui/toolkit/test_hooks.h ------------------------------------------------

PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn) {
  return std::exchange(StandIn(), std::move(standIn));
}

bool SetOfferPdfWithoutPrinter(bool offer) {
  return std::exchange(offerPdfWithoutPrinter, offer);
}

}  // namespace veltrane::toolkit
