// SPDX-License-Identifier: MIT
// Veltrane: start-up.
#include "ui/program.h"

#include "ui/form1.h"
#include "ui/toolkit/window.h"

namespace veltrane {

void StartProgram() { toolkit::ShowWindow<Form1>(); }

}  // namespace veltrane
