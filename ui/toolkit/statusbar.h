// SPDX-License-Identifier: MIT
// Veltrane: a window's status bar panels and the clock they show: text,
// date and time panels at their own widths, and the date and time as the
// panels show them, for anything else that states them (the printed sheet).
#pragma once

#include <span>
#include <string>

class QWidget;

namespace veltrane::toolkit {

// Status bar panels, left to right.
enum class PanelKind { Text, Date, Time };
struct PanelRow {
  PanelKind kind;
  int widthTwips;
  int minWidthTwips;
  const char* text = "";  // for PanelKind::Text
};

// Fills a status bar control with its panels. Date panels show "yyyy-MM-dd",
// time panels "HH:mm"; both renew themselves at every full minute. The time
// comes from the program's clock, the system's (tests set another one
// through ui/toolkit/test_hooks.h).
void SetPanels(QWidget& statusBar, std::span<const PanelRow> panels);

// The date and the time as the date and time panels show them now, from the
// same clock: "2007-11-15" and "11:28".
std::string DateText();
std::string TimeText();

}  // namespace veltrane::toolkit
