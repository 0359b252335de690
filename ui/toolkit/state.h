// SPDX-License-Identifier: MIT
// Veltrane: everything the toolkit keeps for the whole program, in one
// place, with who may change each piece. Only the toolkit's own files
// include this header; windows never see it, and tests change the pieces
// marked "tests" only through ui/toolkit/testing.h.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <vector>

#include "ui/toolkit/printing.h"
#include "ui/toolkit/testing.h"
#include "ui/toolkit/window.h"

namespace veltrane::toolkit {

// A window class's slot: its window object, and how to clear the class's
// pointer to it when the slot is emptied.
struct WindowSlot {
  std::unique_ptr<Window> object;
  void (*forget)();
};

struct ProgramState {
  // The time the date and time panels show. The system clock; tests: SetClock.
  Clock clock = [] { return QDateTime::currentDateTime(); };

  // Answers in the user's place at the print dialog. None in the program;
  // tests: SetPrintDialogStandIn.
  PrintDialogStandIn printDialogStandIn;
  // Print offers a PDF file when no printer is installed. The platform's
  // need; tests: SetOfferPdfWithoutPrinter.
  bool offerPdfWithoutPrinter = kPrintDialogNeedsPrinter;

  // How often Beep sounded. Beep alone counts it; tests read it.
  int beepCount = 0;

  // The window objects, in the order they were first asked for. Filled by
  // WindowObject (through detail::RegisterSlot), emptied by EmptyWindowSlots.
  std::vector<WindowSlot> windowSlots;
  // The application whose end empties the slots, hooked once by the first
  // RegisterSlot after it was made.
  QPointer<QCoreApplication> slotsEmptiedWith;

  // Qt's Chinese translations, while installed. UseChineseInterface alone
  // replaces it.
  std::unique_ptr<QTranslator> qtTranslator;
};

// Not kept here: the once-only set-ups (the font substitutions, the picture
// resources, the compact combo style) keep a flag beside the code that does
// them, and StartApplication's record of a start-up in progress lives only
// while it runs.

// The one instance. Allocated once and never destroyed: when a lost display
// ends the program through exit(), the QApplication is never destroyed, and
// the windows must not be either, from a static destructor after Qt's font
// cache is gone.
ProgramState& State();

}  // namespace veltrane::toolkit
