// SPDX-License-Identifier: MIT
// Veltrane: the toolkit's program-wide state, and the test hooks that set it.
#include "ui/toolkit/state.h"

#include <utility>

namespace veltrane::toolkit {

ProgramState& State() {
  static auto* const state = new ProgramState;
  return *state;
}

// ---- ui/toolkit/testing.h ------------------------------------------------

Clock SetClock(Clock clock) {
  return std::exchange(State().clock, std::move(clock));
}

PrintDialogStandIn SetPrintDialogStandIn(PrintDialogStandIn standIn) {
  return std::exchange(State().printDialogStandIn, std::move(standIn));
}

bool SetOfferPdfWithoutPrinter(bool offer) {
  return std::exchange(State().offerPdfWithoutPrinter, offer);
}

int BeepCount() {
  return State().beepCount;
}

}  // namespace veltrane::toolkit
