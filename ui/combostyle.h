// Veltrane: the look of the windows' combo boxes. The boxes keep the narrow
// widths of their layout (as little as 47 px for two Chinese characters), in
// which the platform style's drop-down button and frame margins would leave
// the edit part too little room for its text.
#pragma once

class QStyle;

namespace veltrane::toolkit {

// The platform's own style with compact combo box metrics: a drop-down button
// kCompactComboArrowPixels wide at the right edge, and an edit part from just
// inside the frame up to that button. Everything else, the drawing included,
// is the platform style's. One instance for all boxes, owned by the
// application; set it on combo boxes only (QWidget::setStyle), so that no
// other control changes its look.
QStyle* CompactComboStyle();

inline constexpr int kCompactComboArrowPixels = 13;

}  // namespace veltrane::toolkit
