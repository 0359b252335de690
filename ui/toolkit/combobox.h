// SPDX-License-Identifier: MIT
// Veltrane: the combo boxes' own look and list: compact metrics for the
// layout's narrow boxes, and a list that opens with no entry highlighted
// until a pick. The edit part of every box is a Field (field.h).
// CreateControls gives every box both.
#pragma once

class QComboBox;
class QStyle;

namespace veltrane::toolkit {

// ---- Compact combo boxes -------------------------------------------------
//
// The boxes keep the narrow widths of their layout (as little as 47 px for
// two Chinese characters), in which the platform style's drop-down button and
// frame margins would leave the edit part too little room for its text.

// The platform's own style with compact combo box metrics: a drop-down button
// kCompactComboArrowPixels wide at the right edge, and an edit part from just
// inside the frame up to that button. Everything else, the drawing included,
// is the platform style's. One instance for all boxes, owned by the
// application; set it on combo boxes only (QWidget::setStyle), so that no
// other control changes its look.
QStyle* CompactComboStyle();

inline constexpr int kCompactComboArrowPixels = 13;

// ---- The list --------------------------------------------------------------

// From now on the box opens its list with no entry highlighted while nothing
// has been picked from it, so that Enter (which closes the list) and Escape
// pick nothing; after a pick the list opens on that entry.
void OpenListWithNoEntryUntilPicked(QComboBox& comboBox);

// From now on the box looks at rest again once its list has closed with the
// pointer elsewhere (a pick by mouse leaves the pointer where the list was).
void KeepListPopupsInStep(QComboBox& comboBox);

// Once, after the application is made and before its first window shows:
// on Windows, makes what the style needs to highlight list entries, so that
// it is not made while a list is open (see combobox.cpp). Elsewhere nothing.
void PrepareListHighlights();

}  // namespace veltrane::toolkit
