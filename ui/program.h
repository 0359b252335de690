// SPDX-License-Identifier: MIT
// Veltrane: what the program does when it starts.
#pragma once

namespace veltrane {

// Opens the main window, nothing else. The window objects live until the
// application leaves its event loop.
void StartProgram();

}  // namespace veltrane
