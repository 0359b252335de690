// SPDX-License-Identifier: MIT
// Veltrane: units, fonts and colours.
#include "ui/toolkit/units.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <cmath>

namespace veltrane::toolkit {

int TwipsToPixels(int twips, double logicalDpi) {
  constexpr double kTwipsPerInch = 1440;
  return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

int TwipsToPixels(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsToPixels(twips, screen != nullptr ? screen->logicalDotsPerInch() : 96.0);
}

QRect ToPixels(const TwipsRect& rect) {
  return QRect(TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
               TwipsToPixels(rect.height));
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

void InstallFontSubstitutions() {
  static const bool installed = [] {
#ifdef Q_OS_WIN
    // Windows has "宋体" (SimSun) itself. Its GB2312 editions of Kai and
    // FangSong are gone since Windows 8; "楷体" (KaiTi) and "仿宋" (FangSong),
    // which every Windows 10 and 11 has, are the same faces with the full
    // character set. Microsoft YaHei comes last, so that no Chinese text
    // falls back to a Latin font.
    const QString yaHei = QStringLiteral("Microsoft YaHei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("SimSun"), yaHei});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                               {QStringLiteral("楷体"), QStringLiteral("KaiTi"), yaHei});
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"),
                               {QStringLiteral("仿宋"), QStringLiteral("FangSong"), yaHei});
#else
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString heiFallback = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, heiFallback});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {kai, heiFallback});
    // FangSong is a Song face with the slant and strokes of Kai; no free
    // FangSong is packaged, and Ming is the nearer of the two in weight.
    QFont::insertSubstitutions(QStringLiteral("仿宋_GB2312"), {ming, kai, heiFallback});
#endif
    return true;
  }();
  (void)installed;
}

}  // namespace

QFont MakeFont(const FontLayout& fontLayout) {
  InstallFontSubstitutions();
  const FontLayout& resolved = fontLayout.face != nullptr ? fontLayout : kWindowDefaultFont;
  const QString face = QString::fromUtf8(resolved.face);
  QFont font(face);
  // Ask for the installed faces the face maps onto, not for the face itself:
  // the same font is chosen either way, but a face that is not installed
  // first makes Qt ask fontconfig for a sorted list of fallback fonts for it,
  // once per face, style and script, which is a good part of the start-up.
  QStringList installed = QFont::substitutes(face);
#ifdef Q_OS_WIN
  // Windows looks the face up in its own font list without that cost, and a
  // machine that still has the GB2312 edition of a face gets it.
  installed.prepend(face);
#endif
  if (!installed.isEmpty()) {
    font.setFamilies(installed);
  }
  font.setPointSizeF(resolved.points);
  font.setBold(resolved.bold);
  return font;
}

QColor FromBgr(BgrColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace veltrane::toolkit
