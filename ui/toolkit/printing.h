// SPDX-License-Identifier: MIT
// Veltrane: printing: the system print dialog over a window, the pages laid
// out and drawn by the caller, and a plain message when a job fails. What
// differs between platforms in printing lives here.
#pragma once

#include <QString>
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

// A job of more pages than this, every copy counted, asks before it prints.
inline constexpr int kPagesPrintedWithoutAsking = 20;

// A job that runs longer than this shows its progress.
inline constexpr int kProgressShownAfterMs = 1000;

// How long a PDF written to a pipe or device waits for its reader to take
// more data before the job fails; each wait has this limit of its own.
inline constexpr int kStalledWriteSeconds = 10;

// Print: opens the system print dialog over `parent`, modal to that window,
// and returns at once. The printer starts on A4 paper with `jobName` as the
// document's name. The dialog offers printers only; where none is installed
// a window-modal question ("NoPrinterMessage") offers to save the pages as a
// PDF file instead, then a save dialog ("SavePdfDialog") asks for the file.
// The question, like every message below, is as wide as its texts need:
// "没有可用的打印机。" and "可以把计算单保存为 PDF 文件。" each stand whole on one
// line (only a line wider than half the screen wraps), and its buttons,
// "保存为 PDF…" and "取消", leave a character's width of room on either side
// of their captions, at any scale.
// Nothing opens the chosen file before the job does, and the job opens it
// without waiting (below). When the user cancels, nothing runs and nothing
// is printed. When the user accepts, `layOut` lays the document out on the
// chosen paper, and the job prints what the dialog asked for:
// - the pages of its page range (all pages when it names none), in its
//   order (first page first, or last page first);
// - as many copies as it asks for, collated or not, where the printer does
//   not make the copies itself (a PDF file holds every copy).
// Every page keeps its own number; a range that selects no page of the
// document prints nothing and is reported as a failure (below).
// When more than kPagesPrintedWithoutAsking pages would print, copies
// included, a window-modal question over `parent` (objectName
// "ManyPagesQuestion") gives the count first:
//   30 pages, 1 copy       -> "计算单共有 30 页，确定要打印吗？"
//   1 page, 21 copies      -> "计算单共有 1 页，21 份共 21 页，确定要打印吗？"
//   pages 1-21 of 30       -> "所选范围共有 21 页（计算单共 30 页），确定要打印吗？"
// "打印" goes on, "取消" (the default, and Escape) prints nothing and reports
// nothing.
// The job draws its pages a few at a time from the event loop, and the
// function that started it returns when it is done; meanwhile the windows
// repaint and answer. A job that runs, or is foreseen to run, longer than
// kProgressShownAfterMs shows a window-modal progress dialog over `parent` ("PrintProgressDialog")
// with the pages done of the pages to do and "取消". A job cancelled there
// stops at its next page, or at once while it waits for a pipe's reader,
// and a window-modal message ("PrintCancelledMessage") says "打印已取消。"
// and what was written: "文件“…”只写入了 40 页（本次共 113 页），文件不完整。",
// or for a printer, whose job is withdrawn whole, that no page printed.
// While a job runs, another Print shows its progress and starts nothing.
// A PDF file is written page by page as the pages are drawn; success is
// judged from the writing alone (every byte taken, the file closed without
// error), never by reading the file back, so a pipe, /dev/null or a file
// that may only be written to work like any file. A file that is not a
// regular file is never waited for with the windows blocked: a named pipe
// with no program reading it fails at once, and one whose reader takes no
// data for kStalledWriteSeconds fails then.
// A job that fails is never passed off as printed: when painting cannot
// begin or end, the printer reports an error, or the file cannot be written
// whole (a full disk, a reader that went away), a window-modal warning over
// `parent` (objectName "PrintFailedMessage") says
// "打印失败，计算单没有打印出来。" with the reason beneath it, in Chinese
// (SystemErrorText).
void Print(QWidget& parent, std::string_view jobName, LayOutPages layOut);

// Why the system refused to open, write or close a file, for the user: a
// Chinese text for each error number that doing so can give, and the number
// itself for any other.
//   ENOSPC -> "磁盘已满。"
//   EIO    -> "读写设备时出错，磁盘或设备可能有故障。"
//   EFBIG  -> "文件超出了允许的最大大小。"
//   12345  -> "系统错误（错误号 12345）。"
QString SystemErrorText(int error);

// Whether Print offers a PDF file in place of the print dialog where no
// printer is installed: everywhere, as the dialog offers printers only.
inline constexpr bool kPrintDialogNeedsPrinter = true;

}  // namespace veltrane::toolkit
