// SPDX-License-Identifier: MIT
// Veltrane: printing: the system print dialog over a window, the pages laid
// out and drawn by the caller, and a plain message when a job fails. What
// differs between platforms in printing lives here.
#pragma once

#include <QtGlobal>

#include <functional>
#include <string_view>

class QPainter;
class QPaintDevice;
class QWidget;

namespace veltrane::toolkit {

// A document laid out on the pages of one paint device: how many pages it
// has, and how to draw the page at `index` (0 is the first) with a painter
// begun on that same device. Drawing a page lays nothing out again, so a
// page can be drawn in any order, and more than once.
struct LaidOutPages {
  int count = 0;
  std::function<void(QPainter& painter, int index)> draw;
};

// Lays a document out for `device`, the printer or PDF file it will be
// drawn on, which has its paper and resolution by then.
using LayOutPages = std::function<LaidOutPages(const QPaintDevice& device)>;

// A sheet of more pages than this asks before it prints.
inline constexpr int kPagesPrintedWithoutAsking = 20;

// Print: opens the system print dialog over `parent`, modal to that window,
// and returns at once. The printer starts on A4 paper with `jobName` as the
// document's name. When the user cancels, nothing runs and nothing is
// printed. When the user accepts, `layOut` lays the document out on the
// chosen paper, and the job prints what the dialog asked for:
// - the pages of its page range (all pages when it names none), in its
//   order (first page first, or last page first);
// - as many copies as it asks for, collated or not, where the printer does
//   not make the copies itself (a PDF file holds every copy).
// Every page keeps its own number; a range that selects no page of the
// document prints nothing and is reported as a failure (below).
// When more than kPagesPrintedWithoutAsking pages would print, a
// window-modal question over `parent` (objectName "ManyPagesQuestion")
// gives the number of pages first; "打印" goes on, "取消" (the default, and
// Escape) prints nothing and reports nothing.
// A PDF file is made whole in memory and then written out; success is
// judged from the writing alone (every byte taken, the file closed without
// error), never by reading the file back, so a pipe, /dev/null or a file
// that may only be written to work like any file. A file that is not a
// regular file is never waited for: a named pipe with no program reading it
// fails at once, and one whose reader stops taking data fails after
// kStalledWriteSeconds.
// A job that fails is never passed off as printed: when painting cannot
// begin or end, the printer reports an error, or the file cannot be written
// whole (a full disk, a reader that went away), a window-modal warning over
// `parent` (objectName "PrintFailedMessage") says
// "打印失败，计算单没有打印出来。" with the reason beneath it.
// Where no printer is installed and the system's print dialog cannot work
// without one (Windows), a window-modal question ("NoPrinterMessage") offers
// to save the pages as a PDF file instead, then a save dialog
// ("SavePdfDialog") asks for the file.
void Print(QWidget& parent, std::string_view jobName, LayOutPages layOut);

// How long a PDF written to a pipe or device waits for its reader to take
// more data before the job fails.
inline constexpr int kStalledWriteSeconds = 10;

// Whether the system's print dialog cannot work without an installed
// printer, so that Print offers a PDF file in its place: only Qt's own dialog
// (X11, Wayland) offers printing to a PDF file then; the Windows dialog
// refuses to open.
#if defined(Q_OS_WIN)
inline constexpr bool kPrintDialogNeedsPrinter = true;
#else
inline constexpr bool kPrintDialogNeedsPrinter = false;
#endif

}  // namespace veltrane::toolkit
