// SPDX-License-Identifier: MIT
// Veltrane benchmarks: 取消 in the progress of a long print job, from the
// click to the moment the job has ended (its file closed, its message
// open), beside the floor of one pass of the event loop with nothing to do.
// The job prints kPages pages of the calculation sheet into /dev/null as a
// PDF, after the question before many pages; it is cancelled as soon as
// its progress shows. The goal is one
// 60 Hz frame: the job stops at its next page.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "ui/form1.h"
#include "ui/printsheet.h"
#include "ui/program.h"
#include "ui/toolkit/printing.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/window.h"

namespace veltrane::bench {
namespace {

constexpr double kOneFrameAt60HzNs = 1e9 / 60;
constexpr int kRuns = 15;
constexpr int kPages = 1000000;  // far more than a second of work

// One job: the nanoseconds from 取消 to the job's end.
double CancelOnce(QWidget& window) {
  const CalculationSheet sheet{
      "Veltrane1.0", "2007-11-15", "11:28", {{"铜排", {{"铜排长度(mm)", "1000"}, {"重量(kg)", "3.56"}}}}};
  const toolkit::LayOutPages layOut = [sheet](const QPaintDevice& device) {
    toolkit::LaidOutPages one = LayOutCalculationSheet(sheet, device);
    return toolkit::LaidOutPages{kPages, [draw = one.draw](QPainter& painter, int) { draw(painter, 0); }};
  };
  QElapsedTimer sinceCancel;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    auto* progress = window.findChild<QProgressDialog*>("PrintProgressDialog");
    if (progress != nullptr && progress->isVisible() && !sinceCancel.isValid()) {
      sinceCancel.start();
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    }
  });
  watch.start(20);
  toolkit::Print(window, "取消", layOut);
  // The question before many pages: the job runs within the answer 打印.
  if (auto* question = window.findChild<QMessageBox*>("ManyPagesQuestion")) {
    for (QAbstractButton* button : question->buttons()) {
      if (question->buttonRole(button) == QMessageBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        break;
      }
    }
  }
  const double nanoseconds = sinceCancel.isValid() ? static_cast<double>(sinceCancel.nsecsElapsed()) : -1;
  if (auto* message = window.findChild<QMessageBox*>("PrintCancelledMessage")) {
    message->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return nanoseconds;
}

double IdleEventLoopPass() {
  QElapsedTimer timer;
  timer.start();
  QCoreApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed());
}

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) {
  using namespace veltrane;
  using namespace veltrane::bench;
  const std::string summaryPath = TakeSummaryPath(argc, argv);
  QApplication application(argc, argv);
  StartProgram();
  QWidget& window = *toolkit::WindowObject<Form1>().form();
  const toolkit::PrintDialogStandIn previous = toolkit::SetPrintDialogStandIn([](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/dev/null"));
    return true;
  });
  std::vector<double> cancels;
  std::vector<double> floors;
  for (int run = 0; run < kRuns; ++run) {
    const double nanoseconds = CancelOnce(window);
    if (nanoseconds < 0) {
      std::fprintf(stderr, "print_cancel_bench: the job ended before its progress showed\n");
      return 1;
    }
    cancels.push_back(nanoseconds);
    floors.push_back(IdleEventLoopPass());
  }
  toolkit::SetPrintDialogStandIn(previous);
  const double cancel = Median(cancels);
  const double floor = Median(floors);
  const std::string rows =
      SummaryRow("取消 in a long print job, until the job has ended (offscreen, median of " +
                     std::to_string(kRuns) + ")",
                 cancel, "an idle pass of the event loop", floor, cancel / floor, Unit::Nanoseconds,
                 Goal::MaxTime(kOneFrameAt60HzNs, "< 16.7 ms (one 60 Hz frame)"));
  std::fputs(rows.c_str(), stdout);
  if (!summaryPath.empty()) AppendRows(summaryPath, rows);
  return 0;
}
