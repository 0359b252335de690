// SPDX-License-Identifier: MIT
// Veltrane: printing: the system print dialog over a window, the pages drawn
// by the caller, and a plain message when a job fails. What differs between
// platforms in printing lives here.
#pragma once

#include <QtGlobal>

#include <functional>
#include <string_view>

class QPainter;
class QPrinter;
class QWidget;

namespace veltrane::toolkit {

// Print: opens the system print dialog over `parent`, modal to that window,
// and returns at once. The printer starts on A4 paper with `jobName` as the
// document's name. When the user accepts the dialog, `draw` paints the pages
// with a painter already begun on the printer (it starts further pages with
// the printer's newPage()), and the job is finished when it returns; when the
// user cancels, nothing runs and nothing is printed.
// A job that fails is never passed off as printed: when painting cannot
// begin or end, the printer reports an error, or the file printed to is not
// a whole PDF afterwards (a full disk leaves it empty or cut short), a
// window-modal warning over `parent` (objectName "PrintFailedMessage") says
// "打印失败，计算单没有打印出来。" with the reason beneath it.
// Where no printer is installed and the system's print dialog cannot work
// without one (Windows), a window-modal question ("NoPrinterMessage") offers
// to save the pages as a PDF file instead, then a save dialog
// ("SavePdfDialog") asks for the file.
using DrawPages = std::function<void(QPainter& painter, QPrinter& printer)>;
void Print(QWidget& parent, std::string_view jobName, DrawPages draw);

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
