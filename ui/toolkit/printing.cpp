// SPDX-License-Identifier: MIT
// Veltrane: printing.
#include "ui/toolkit/printing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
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

// A step of a job draws pages for about this long before the event loop
// runs again: well within a frame at 60 Hz.
constexpr qint64 kStepMs = 12;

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
#ifdef EDQUOT
    case EDQUOT:
#endif
      return target + QStringLiteral("没有完整写入，磁盘可能已满。");
    case EPIPE: return target + QStringLiteral("没有完整写入：读取它的程序中途关闭了。");
    default: return target + QStringLiteral("没有完整写入：") + SystemErrorText(error);
  }
}

// While it lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of raising SIGPIPE, and a write past the process's file size limit
// fails with EFBIG instead of raising SIGXFSZ; either signal would end the
// program. One that came meanwhile is taken before the signals are unblocked
// again.
class WriteSignalsBlocked {
 public:
  WriteSignalsBlocked() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGPIPE);
    sigaddset(&signals_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  }
  ~WriteSignalsBlocked() {
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
      if (sigismember(&pending, signal) == 1 && sigismember(&previous_, signal) == 0) {
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec noWait{};
        sigtimedwait(&one, nullptr, &noWait);
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  WriteSignalsBlocked(const WriteSignalsBlocked&) = delete;
  WriteSignalsBlocked& operator=(const WriteSignalsBlocked&) = delete;

 private:
  sigset_t signals_{};
  sigset_t previous_{};
};

// A file written without ever waiting for it: opened so that a named pipe
// that no program reads fails at once (ENXIO) instead of waiting for a
// reader, and written so that a pipe or device that takes no more data now
// says so (Write gives 0) and the caller waits for it in the event loop.
class FileOutput {
 public:
  explicit FileOutput(QString file) : file_(std::move(file)) {}
  ~FileOutput() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  // Makes or empties the file; the reason it failed, or empty.
  QString Open() {
    descriptor_ = ::open(QFile::encodeName(file_).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      return {};
    }
    return errno == ENXIO ? FileTarget(file_) + QStringLiteral("没有程序在读取：请先启动读取它的程序。")
                          : FileTarget(file_) + QStringLiteral("无法写入：") + SystemErrorText(errno);
  }

  // The descriptor to watch for room; -1 where writes never wait.
  int descriptor() const { return descriptor_; }

  // Writes what the file takes now of `size` bytes at `data`: how many it
  // took (0 when it has no room now), or -1 with the reason in `failure`.
  qsizetype Write(const char* data, qsizetype size, QString& failure) {
    const WriteSignalsBlocked signalsBlocked;
    for (;;) {
      const ssize_t written = ::write(descriptor_, data, static_cast<std::size_t>(size));
      if (written > 0) {
        return written;
      }
      const int error = written < 0 ? errno : EIO;
      if (error == EINTR) {
        continue;
      }
      if (error == EAGAIN || error == EWOULDBLOCK) {
        return 0;
      }
      failure = WriteFailure(FileTarget(file_), error);
      return -1;
    }
  }

  // Closes the file; the reason it failed, or empty. Some file systems
  // report a full disk only here.
  QString Close() {
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0 && errno != EINTR) {
      return WriteFailure(FileTarget(file_), errno);
    }
    return {};
  }

 private:
  const QString file_;
  int descriptor_ = -1;
};
#else
// A file written through QFile. Windows opens a named pipe without a server
// at once, with an error, and writes to a file without waiting for room, so
// nothing here waits.
class FileOutput {
 public:
  explicit FileOutput(QString file) : file_(std::move(file)), output_(file_) {}

  QString Open() {
    if (!output_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      return FileTarget(file_) + QStringLiteral("无法写入：请检查文件夹是否存在、能否写入。");
    }
    return {};
  }

  int descriptor() const { return -1; }

  qsizetype Write(const char* data, qsizetype size, QString& failure) {
    if (output_.write(data, size) != size || !output_.flush()) {
      failure = FileTarget(file_) + QStringLiteral("没有完整写入，磁盘可能已满。");
      return -1;
    }
    return size;
  }

  QString Close() {
    output_.close();
    return output_.error() == QFileDevice::NoError
               ? QString()
               : FileTarget(file_) + QStringLiteral("没有完整写入，磁盘可能已满。");
  }

 private:
  const QString file_;
  QFile output_;
};
#endif

// The bytes of the PDF that are made and not yet written to the file. The
// PDF writer only ever appends (it counts its own offsets), so that a
// sequential device that the job empties from the front serves it.
class PendingBytes : public QIODevice {
 public:
  PendingBytes() { open(QIODevice::WriteOnly); }

  bool isSequential() const override { return true; }
  bool empty() const { return taken_ == bytes_.size(); }
  const char* data() const { return bytes_.constData() + taken_; }
  qsizetype size() const { return bytes_.size() - taken_; }

  void Take(qsizetype count) {
    taken_ += count;
    if (taken_ == bytes_.size()) {
      bytes_.clear();
      taken_ = 0;
    }
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    bytes_.append(data, static_cast<qsizetype>(size));
    return size;
  }

 private:
  QByteArray bytes_;
  qsizetype taken_ = 0;
};

// ---- One job ---------------------------------------------------------------

// A message of printing's own, sized for its texts and its buttons as they
// are drawn, in the font they have once shown:
// - its informative text stands a sentence to a line (each line of the text
//   whole), where QMessageBox would wrap it at the width that its first line
//   and its buttons happen to need; only a line wider than half the screen
//   (a long file name) still wraps;
// - each button leaves a character's width of room on either side of its
//   caption inside the style's frame, as a dialog's buttons do, where
//   QPushButton's own size hint puts the focus frame against the glyphs.
class PrintMessage : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // QMessageBox fixes its size from the layout's minimum when it is shown
    // (and again on every change of font or text), so the minimums set here
    // are what it sizes by.
    KeepSentencesWhole();
    GiveButtonsRoom();
    QMessageBox::showEvent(event);
  }

 private:
  void KeepSentencesWhole() {
    // The informative text's label is QMessageBox's own; Qt 6.4 to 6.8 name
    // it so.
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (label == nullptr || label->text().isEmpty()) {
      return;
    }
    const QFontMetricsF metrics(label->font());
    double widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QMargins margins = label->contentsMargins();
    // Rounded up, and a pixel more: the label's text layout must not find the
    // line a fraction too wide and break its last character off.
    const int needed =
        static_cast<int>(std::ceil(widest)) + 1 + margins.left() + margins.right() + 2 * label->margin();
    const QScreen* shown = screen();
    const int limit = shown != nullptr ? shown->availableGeometry().width() / 2 : needed;
    label->setMinimumWidth(std::min(needed, limit));
  }

  void GiveButtonsRoom() {
    for (QAbstractButton* button : buttons()) {
      auto* push = qobject_cast<QPushButton*>(button);
      if (push == nullptr) {
        continue;
      }
      const QFontMetrics metrics(push->font());
      const int room = metrics.horizontalAdvance(QChar(0x4E2D));  // "中", a character's width
      // As QPushButton measures its size hint, with the room added to its
      // caption.
      QStyleOptionButton option;
      option.initFrom(push);
      option.text = push->text();
      option.features = push->autoDefault() || push->isDefault() ? QStyleOptionButton::AutoDefaultButton
                                                                 : QStyleOptionButton::None;
      const QSize caption(metrics.horizontalAdvance(push->text()) + 2 * room, metrics.height());
      const QSize roomy = push->style()->sizeFromContents(QStyle::CT_PushButton, &option, caption, push);
      push->setMinimumWidth(std::max(roomy.width(), push->sizeHint().width()));
    }
  }
};

// A message over `parent`, modal to it, that does not wait for its answer.
QMessageBox* OpenMessage(QWidget& parent, const char* name, QMessageBox::Icon icon, const QString& text,
                         const QString& reason) {
  auto* message = new PrintMessage(icon, QStringLiteral("打印"), text, QMessageBox::NoButton, &parent);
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

void ReportCancelled(QWidget& parent, const QString& written) {
  QMessageBox* message = OpenMessage(parent, "PrintCancelledMessage", QMessageBox::Information,
                                     QStringLiteral("打印已取消。"), written);
  message->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  message->open();
}

// One print run: draws the pages of its sequence a few at a time from the
// event loop, and for a PDF file writes each page's bytes before it draws
// the next, so that the window repaints and answers while it runs and
// memory holds about one page. A run that lasts longer than
// kProgressShownAfterMs shows a progress dialog with 取消.
// Where the pages go: the printer itself, or for a PDF file, a PDF made with
// the printer's paper, resolution and title and written by FileOutput. Qt's
// own PDF output cannot be used for the file: it reports no failed write,
// so a full disk would pass for success, and it waits for a pipe's reader.
class PrintJob {
 public:
  explicit PrintJob(QPrinter& printer) : printer_(printer), file_(printer.outputFileName()) {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
      return;
    }
    output_ = std::make_unique<FileOutput>(file_);
    pdf_ = std::make_unique<QPdfWriter>(&pending_);
    pdf_->setPdfVersion(printer.pdfVersion());
    pdf_->setResolution(printer.resolution());
    pdf_->setPageLayout(printer.pageLayout());
    pdf_->setTitle(printer.docName());
    if (!printer.creator().isEmpty()) {
      pdf_->setCreator(printer.creator());
    }
  }

  QPagedPaintDevice& device() { return pdf_ != nullptr ? static_cast<QPagedPaintDevice&>(*pdf_) : printer_; }

  // Prints the pages of `sequence` over `parent`, which stays responsive
  // meanwhile, and returns when the job is done: the reason it failed, or
  // what it wrote before the user cancelled it (`cancelled` set), or empty.
  QString Run(QWidget& parent, const LaidOutPages& pages, const std::vector<int>& sequence, bool& cancelled);

  // Asks the running job to stop; it stops at its next step.
  void Cancel() {
    cancelRequested_ = true;
    steps_.start(0);
  }

  // Shows the progress at once.
  void ShowProgress() {
    if (progress_ != nullptr) {
      progress_->show();
      progress_->raise();
    }
  }

 private:
  enum class Outcome { Running, Printed, Failed, Cancelled };

  QString Name() const {
    return pdf_ != nullptr ? FileTarget(file_) : QStringLiteral("打印机“%1”").arg(printer_.printerName());
  }
  int PagesDone() const { return pdf_ != nullptr ? pagesWritten_ : pagesDrawn_; }

  void Step();
  // Hands pending bytes to the file until none are left (true), or the
  // file has no room now or fails (false).
  bool Drain();
  void WaitForRoom();
  void End(Outcome outcome, QString failure = {});
  QString CancelledText() const;

  QPrinter& printer_;
  const QString file_;
  PendingBytes pending_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::unique_ptr<FileOutput> output_;

  const LaidOutPages* pages_ = nullptr;
  const std::vector<int>* sequence_ = nullptr;
  QPainter painter_;
  std::size_t next_ = 0;  // the next page of the sequence to draw
  int pagesDrawn_ = 0;
  int pagesWritten_ = 0;  // pages whose bytes are all in the file
  bool painterEnded_ = false;
  bool cancelRequested_ = false;
  bool inStep_ = false;
  Outcome outcome_ = Outcome::Running;
  QString failure_;

  QEventLoop loop_;
  QTimer steps_;
  QTimer stall_;
  std::unique_ptr<QSocketNotifier> room_;
  QPointer<QProgressDialog> progress_;
};

QString PrintJob::Run(QWidget& parent, const LaidOutPages& pages, const std::vector<int>& sequence,
                      bool& cancelled) {
  cancelled = false;
  if (pdf_ != nullptr && file_.isEmpty()) {
    return QStringLiteral("没有指定要写入的文件。");
  }
  if (output_ != nullptr) {
    if (QString failure = output_->Open(); !failure.isEmpty()) {
      return failure;
    }
  }
  if (!painter_.begin(&device())) {
    return Name() + QStringLiteral("无法开始打印。");
  }
  pages_ = &pages;
  sequence_ = &sequence;
  const int total = static_cast<int>(sequence.size());

  progress_ = new QProgressDialog(&parent);
  progress_->setObjectName(QStringLiteral("PrintProgressDialog"));
  progress_->setWindowTitle(QStringLiteral("打印"));
  progress_->setCancelButtonText(QStringLiteral("取消"));
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setMinimumDuration(kProgressShownAfterMs);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setRange(0, total);
  progress_->setValue(0);
  QObject::connect(progress_, &QProgressDialog::canceled, progress_, [this] { Cancel(); });

  QObject::connect(&steps_, &QTimer::timeout, &loop_, [this] { Step(); });
  stall_.setSingleShot(true);
  stall_.setInterval(kStalledWriteSeconds * 1000);
  QObject::connect(&stall_, &QTimer::timeout, &loop_, [this] {
    End(Outcome::Failed,
        Name() + QStringLiteral("没有完整写入：读取它的程序 %1 秒没有接收数据。").arg(kStalledWriteSeconds));
  });
  steps_.start(0);
  // Also left when the program quits meanwhile: then the job stops and
  // reports nothing.
  loop_.exec();
  if (outcome_ == Outcome::Running) {
    End(Outcome::Cancelled);
    delete progress_;
    return {};
  }
  delete progress_;
  cancelled = outcome_ == Outcome::Cancelled;
  return cancelled ? CancelledText() : failure_;
}

// Draws pages for up to a frame's time, writing each one's bytes before the
// next is drawn; leaves the loop sooner to wait for a pipe's reader.
void PrintJob::Step() {
  // QProgressDialog::setValue runs the event loop once it is shown.
  if (inStep_ || outcome_ != Outcome::Running) {
    return;
  }
  inStep_ = true;
  QElapsedTimer slice;
  slice.start();
  bool waiting = false;
  while (outcome_ == Outcome::Running && !waiting && slice.elapsed() < kStepMs) {
    if (cancelRequested_) {
      End(Outcome::Cancelled);
    } else if (pdf_ != nullptr && !Drain()) {
      waiting = outcome_ == Outcome::Running;
    } else if (next_ < sequence_->size()) {
      if (next_ > 0 && !device().newPage()) {
        End(Outcome::Failed, Name() + QStringLiteral("没有完成打印。"));
        break;
      }
      pages_->draw(painter_, (*sequence_)[next_]);
      ++next_;
      ++pagesDrawn_;
    } else if (!painterEnded_) {
      painterEnded_ = true;
      if (!painter_.end() || (pdf_ == nullptr && (printer_.printerState() == QPrinter::Error ||
                                                  printer_.printerState() == QPrinter::Aborted))) {
        End(Outcome::Failed, Name() + QStringLiteral("没有完成打印。"));
      }
    } else {
      pagesWritten_ = pagesDrawn_;
      const QString failure = output_ != nullptr ? output_->Close() : QString();
      End(failure.isEmpty() ? Outcome::Printed : Outcome::Failed, failure);
    }
  }
  if (waiting) {
    WaitForRoom();
  }
  if (progress_ != nullptr && outcome_ == Outcome::Running) {
    progress_->setLabelText((pdf_ != nullptr ? QStringLiteral("已写入 %1 页，共 %2 页")
                                             : QStringLiteral("已打印 %1 页，共 %2 页"))
                                .arg(PagesDone())
                                .arg(sequence_->size()));
    progress_->setValue(PagesDone());
  }
  inStep_ = false;
}

bool PrintJob::Drain() {
  while (!pending_.empty()) {
    QString failure;
    const qsizetype taken = output_->Write(pending_.data(), pending_.size(), failure);
    if (taken < 0) {
      End(Outcome::Failed, failure);
      return false;
    }
    if (taken == 0) {
      return false;
    }
    pending_.Take(taken);
  }
  // The PDF writer makes a page's bytes when the next page starts, or when
  // painting ends; the page drawn last is still held until then.
  pagesWritten_ = painterEnded_ ? pagesDrawn_ : std::max(0, pagesDrawn_ - 1);
  return true;
}

// Sleeps in the event loop until the file has room; the wait fails the job
// after kStalledWriteSeconds without any, and each wait has its own limit, so
// a reader that keeps taking a little keeps the job going until the user
// cancels it.
void PrintJob::WaitForRoom() {
  steps_.stop();
  if (room_ == nullptr) {
    room_ = std::make_unique<QSocketNotifier>(output_->descriptor(), QSocketNotifier::Write);
    QObject::connect(room_.get(), &QSocketNotifier::activated, &loop_, [this] {
      room_->setEnabled(false);
      stall_.stop();
      steps_.start(0);
    });
  }
  room_->setEnabled(true);
  stall_.start();
}

void PrintJob::End(Outcome outcome, QString failure) {
  if (outcome_ != Outcome::Running) {
    return;
  }
  outcome_ = outcome;
  failure_ = std::move(failure);
  steps_.stop();
  stall_.stop();
  if (room_ != nullptr) {
    room_->setEnabled(false);
  }
  if (painter_.isActive()) {
    if (pdf_ == nullptr && outcome == Outcome::Cancelled) {
      printer_.abort();
    }
    painter_.end();
  }
  loop_.quit();
}

QString PrintJob::CancelledText() const {
  const qsizetype total = static_cast<qsizetype>(sequence_->size());
  if (pdf_ == nullptr) {
    return Name() + QStringLiteral("没有打印任何一页（本次共 %1 页）。").arg(total);
  }
  if (pagesWritten_ == 0) {
    return Name() + QStringLiteral("没有写入任何一页（本次共 %1 页），文件不完整。").arg(total);
  }
  return Name() +
         QStringLiteral("只写入了 %1 页（本次共 %2 页），文件不完整。").arg(pagesWritten_).arg(total);
}

// The job that runs now, if any: one job at a time.
PrintJob* runningJob = nullptr;

// Asks whether to print `selected` pages of a document of `pageCount`,
// `copies` times, and runs `print` on "打印".
void AskBeforeManyPages(QWidget& parent, int selected, int pageCount, int copies,
                        std::function<void()> print) {
  QString text = selected == pageCount
                     ? QStringLiteral("计算单共有 %1 页").arg(pageCount)
                     : QStringLiteral("所选范围共有 %1 页（计算单共 %2 页）").arg(selected).arg(pageCount);
  if (copies > 1) {
    text += QStringLiteral("，%1 份共 %2 页").arg(copies).arg(static_cast<qint64>(selected) * copies);
  }
  text += QStringLiteral("，确定要打印吗？");
  QMessageBox* question = OpenMessage(parent, "ManyPagesQuestion", QMessageBox::Question, text, QString());
  QPushButton* yes = question->addButton(QStringLiteral("打印"), QMessageBox::AcceptRole);
  QPushButton* no = question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  question->setDefaultButton(no);
  question->setEscapeButton(no);
  // The job runs inside this handler, in an event loop of its own, while
  // the box's done() waits to return; Qt 6.7 and later would delete a box
  // closed with WA_DeleteOnClose in that loop, under done()'s feet. So the
  // box goes once the job has ended.
  question->setAttribute(Qt::WA_DeleteOnClose, false);
  QObject::connect(question, &QMessageBox::finished, question, [question, yes, print = std::move(print)] {
    if (question->clickedButton() == yes) {
      print();
    }
    question->deleteLater();
  });
  question->open();
}

// Lays the document out on the printer's paper, asks first when it is long,
// prints, and reports a failure or a cancelled job. The printer lives until
// the job is done.
void PrintAndReport(QWidget& parent, const std::shared_ptr<QPrinter>& printer, const LayOutPages& layOut) {
  if (runningJob != nullptr) {
    runningJob->ShowProgress();
    return;
  }
  auto job = std::make_shared<PrintJob>(*printer);
  const LaidOutPages pages = layOut(job->device());
  std::vector<int> selected = SelectedPages(*printer, pages.count);
  if (selected.empty()) {
    ReportFailure(parent, QStringLiteral("所选的页码不在计算单内：计算单共 %1 页。").arg(pages.count));
    return;
  }
  const int selectedCount = static_cast<int>(selected.size());
  const int copies = std::max(1, printer->copyCount());
  auto print = [window = QPointer<QWidget>(&parent), printer, job, pages, selected = std::move(selected)] {
    if (runningJob != nullptr || window == nullptr) {
      return;
    }
    const std::vector<int> sequence = PrintSequence(*printer, selected);
    runningJob = job.get();
    bool cancelled = false;
    const QString result = job->Run(*window, pages, sequence, cancelled);
    runningJob = nullptr;
    if (window == nullptr || result.isEmpty()) {
      return;
    }
    if (cancelled) {
      ReportCancelled(*window, result);
    } else {
      ReportFailure(*window, result);
    }
  };
  // Every copy counts: each is as many pages more to write, or on paper.
  if (static_cast<qint64>(selectedCount) * copies > kPagesPrintedWithoutAsking) {
    AskBeforeManyPages(parent, selectedCount, pages.count, copies, std::move(print));
  } else {
    print();
  }
}

// No printer, and a system dialog that needs one: offer a PDF file, then ask
// where to save it. The printer lives until the last of these dialogs goes.
void OfferPdf(QWidget& parent, std::shared_ptr<QPrinter> printer, LayOutPages layOut) {
  QMessageBox* question =
      OpenMessage(parent, "NoPrinterMessage", QMessageBox::Question, QStringLiteral("没有可用的打印机。"),
                  QStringLiteral("可以把计算单保存为 PDF 文件。"));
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
    // Once the dialog has closed, the job runs in its handler; the dialog
    // goes after it (see AskBeforeManyPages).
    QObject::connect(saveDialog, &QDialog::finished, saveDialog,
                     [saveDialog, window, printer, layOut](int result) {
                       const QStringList files = saveDialog->selectedFiles();
                       if (result == QDialog::Accepted && !files.isEmpty() && window != nullptr) {
                         printer->setOutputFormat(QPrinter::PdfFormat);
                         printer->setOutputFileName(files.front());
                         PrintAndReport(*window, printer, layOut);
                       }
                       saveDialog->deleteLater();
                     });
    saveDialog->open();
  });
  question->open();
}

// A reason for each error that opening, writing or closing a file can meet.
struct ErrorTextRow {
  int error;
  const char* text;
};

constexpr ErrorTextRow kErrorTexts[] = {
    // clang-format off
    {EACCES, "没有写入这个文件的权限。"},
    {EPERM, "系统不允许写入这个文件。"},
    {ENOENT, "文件所在的文件夹不存在。"},
    {ENOTDIR, "路径中有一部分不是文件夹。"},
    {EISDIR, "这是一个文件夹，不是文件。"},
    {ENAMETOOLONG, "文件名或路径太长。"},
    {EROFS, "文件所在的磁盘只能读取，不能写入。"},
    {ENOSPC, "磁盘已满。"},
    {EFBIG, "文件超出了允许的最大大小。"},
    {EIO, "读写设备时出错，磁盘或设备可能有故障。"},
    {EPIPE, "读取它的程序已经关闭。"},
    {ENXIO, "对应的设备不存在，或者没有程序在读取。"},
    {ENODEV, "对应的设备不存在。"},
    {EBUSY, "文件或设备正忙。"},
    {EMFILE, "本程序打开的文件太多。"},
    {ENFILE, "系统打开的文件太多。"},
    {ENOMEM, "内存不足。"},
    {EINVAL, "这个文件不能这样写入。"},
    {EBADF, "文件已经不能写入。"},
    {EAGAIN, "设备暂时不能接收数据。"},
    {EINTR, "写入被中断。"},
    {EEXIST, "文件已经存在。"},
// clang-format on
#ifdef EDQUOT
    {EDQUOT, "已超出磁盘配额。"},
#endif
#ifdef ELOOP
    {ELOOP, "路径中的符号链接太多，可能绕成了圈。"},
#endif
#ifdef ETXTBSY
    {ETXTBSY, "文件正作为程序运行，不能写入。"},
#endif
#ifdef EOVERFLOW
    {EOVERFLOW, "文件太大，无法打开。"},
#endif
#ifdef ESTALE
    {ESTALE, "网络上的文件已经失效。"},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, "连接超时。"},
#endif
#ifdef ECONNRESET
    {ECONNRESET, "连接被对方断开。"},
#endif
#ifdef ENOTCONN
    {ENOTCONN, "连接已经断开。"},
#endif
#ifdef EHOSTUNREACH
    {EHOSTUNREACH, "无法连接到存放文件的主机。"},
#endif
#ifdef ENOLINK
    {ENOLINK, "与存放文件的主机的连接已经断开。"},
#endif
#ifdef EREMOTEIO
    {EREMOTEIO, "存放文件的远程设备出错。"},
#endif
#ifdef ENOBUFS
    {ENOBUFS, "系统缓冲区不足。"},
#endif
#ifdef ENOTSUP
    {ENOTSUP, "这个文件不支持写入。"},
#endif
};

}  // namespace

QString SystemErrorText(int error) {
  const auto row = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                [error](const ErrorTextRow& candidate) { return candidate.error == error; });
  return row != std::end(kErrorTexts) ? QString::fromUtf8(row->text)
                                      : QStringLiteral("系统错误（错误号 %1）。").arg(error);
}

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
  // Printers only: Qt's dialog checks a file chosen in it by opening it and
  // waiting, which on a named pipe that no program reads freezes every
  // window for good. A PDF file is chosen in the program's own save dialog
  // (OfferPdf), and opened without waiting.
  // The job runs in the handler of the dialog's answer, inside its done();
  // the dialog goes once the job has ended (see AskBeforeManyPages).
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
  QObject::connect(
      dialog, &QDialog::finished, dialog,
      [dialog, window = QPointer<QWidget>(&parent), printer, layOut = std::move(layOut)](int result) {
        if (result == QDialog::Accepted && window != nullptr) {
          PrintAndReport(*window, printer, layOut);
        }
        dialog->deleteLater();
      });
  dialog->open();
}

// ---- ui/toolkit/test_hooks.h ------------------------------------------------

PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn) {
  return std::exchange(StandIn(), std::move(standIn));
}

bool SetOfferPdfWithoutPrinter(bool offer) { return std::exchange(offerPdfWithoutPrinter, offer); }

}  // namespace veltrane::toolkit
