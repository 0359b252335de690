// SPDX-License-Identifier: MIT
// Veltrane: the toolkit's units, fonts and colours: how the windows' tables
// measure (twips), name their fonts (GB2312 faces) and write their colours
// (&H00BBGGRR), and the one place each of them becomes Qt's. Platform font
// mapping lives here and nowhere else.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <string_view>

class QColor;
class QFont;

namespace veltrane::toolkit {

// ---- Units ---------------------------------------------------------------

// Twips (1/1440 inch) to device-independent pixels at the given logical dpi,
// to the nearest pixel: at 96 dpi 15 twips are 1 pixel. The one place where
// twips become pixels; the default dpi is the primary screen's logical dpi.
//   (15, 96) -> 1   (5985, 96) -> 399   (255, 96) -> 17   (1440, 120) -> 120
int TwipsToPixels(int twips, double logicalDpi);
int TwipsToPixels(int twips);

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

// The rectangle in pixels at the primary screen's dpi, each edge by
// TwipsToPixels.
QRect ToPixels(const TwipsRect& rect);

// ---- Texts ---------------------------------------------------------------

// The windows and the core hold texts as UTF-8; Qt holds them as UTF-16.
QString FromUtf8(std::string_view text);

// ---- Fonts and colours ---------------------------------------------------

// A GB2312 font as the windows name it: face, size in points, bold. A font
// without a face stands for the window's default font, "宋体" 9 pt.
struct FontLayout {
  const char* face = nullptr;
  double points = 0;
  bool bold = false;
};

inline constexpr FontLayout kWindowDefaultFont{"宋体", 9};
// The windows' labels and fields and the printed sheet's lines.
inline constexpr FontLayout kSong105{"宋体", 10.5};

// The QFont for a font description. The faces "宋体", "楷体_GB2312" and "仿宋_GB2312" are
// mapped onto installed fonts that cover GB2312 (Ming, Kai, and Ming again for
// FangSong, of which no free font is packaged), each falling back to
// WenQuanYi Zen Hei, so that no Chinese text falls back to a Latin font.
// On Windows the face is asked for as it is, then "宋体" falls back to SimSun,
// "楷体_GB2312" to "楷体"/KaiTi and "仿宋_GB2312" to "仿宋"/FangSong, each last
// to Microsoft YaHei.
QFont MakeFont(const FontLayout& font);

// A colour written &H00BBGGRR: blue in the high byte, red in the low byte.
//   0x00C0FFFF -> RGB(255, 255, 192) light yellow   0x00FF0000 -> RGB(0, 0, 255)
using BgrColor = std::uint32_t;
inline constexpr BgrColor kSystemColor = 0xFFFFFFFF;  // the toolkit's default

QColor FromBgr(BgrColor color);

}  // namespace veltrane::toolkit
