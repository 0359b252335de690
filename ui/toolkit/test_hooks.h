// SPDX-License-Identifier: MIT
// Veltrane: the one door through which tests and benchmarks reach into the
// toolkit: a clock of their own, a stand-in for the user at the print
// dialog, the no-printer path on any platform, and a count of the beeps. No
// window includes this header. Each of these is defined beside the state it
// reaches: the clock in statusbar.cpp, the print dialog stand-in and the PDF
// offer in printing.cpp, the beep count in window.cpp. Nothing here changes
// what the program does until a test calls it. Each setter returns what it
// replaced, so that a test's guard can put it back.
#pragma once

#include <QDateTime>

#include <functional>

class QPrinter;

namespace veltrane::toolkit {

// Where date and time panels (and DateText, TimeText) read the time; the
// program uses the system clock. Returns the previous clock.
using Clock = std::function<QDateTime()>;
Clock SetClock(Clock clock);

// Stands in for the user at the print dialog: it gets the printer as the
// dialog would show it, sets it up, and tells whether the user accepted.
// While one is set, Print asks it instead of opening the dialog and draws
// (or opens its question before many pages, and any failure message) before
// it returns. Returns the previous
// stand-in; an empty one brings the system dialog back.
using PrintDialogStandIn = std::function<bool(QPrinter& printer)>;
PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn);

// Whether Print offers a PDF file in place of the print dialog when no
// printer is installed (kPrintDialogNeedsPrinter by default), so that the
// Windows path runs on any platform. Returns the previous setting.
bool SetOfferPdfWithoutPrinter(bool offer);

// How often Beep has sounded since the program started.
int BeepCount();

}  // namespace veltrane::toolkit
