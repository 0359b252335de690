// SPDX-License-Identifier: MIT
// Veltrane: what a text field does with its text, without a widget.
#include "ui/toolkit/field_text.h"

#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veltrane::toolkit {

namespace {

bool IsTabOrLineEnd(char16_t unit) {
  switch (unit) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default: return false;
  }
}

// Whether a UTF-16 unit is the second half of a surrogate pair, as 0 or 1.
std::uint16_t IsLowSurrogate(char16_t unit) { return static_cast<char16_t>(unit - 0xDC00) < 0x400 ? 1 : 0; }

// How many units of `units` [1, size) continue the character before them
// rather than start one: the low half of a surrogate pair, and with
// `crLfAsOne` the LF of a CR LF. Counted in blocks of 16-bit sums, which
// the compiler turns into vector code: ten million units take a couple of
// milliseconds in a release build.
qsizetype ContinuingUnits(const char16_t* units, qsizetype size, bool crLfAsOne) {
  constexpr qsizetype kBlock = 0x8000;  // a block's sum stays below 2^16
  qsizetype count = 0;
  for (qsizetype start = 1; start < size; start += kBlock) {
    const qsizetype end = std::min(size, start + kBlock);
    std::uint16_t block = 0;
    if (crLfAsOne) {
      for (qsizetype i = start; i < end; ++i) {
        block += IsLowSurrogate(units[i]) + ((units[i] == u'\n') & (units[i - 1] == u'\r'));
      }
    } else {
      for (qsizetype i = start; i < end; ++i) {
        block += IsLowSurrogate(units[i]);
      }
    }
    count += block;
  }
  return count;
}

qsizetype Characters(QStringView text, bool crLfAsOne) {
  if (text.isEmpty()) {
    return 0;
  }
  return text.size() - IsLowSurrogate(text.utf16()[0]) -
         ContinuingUnits(text.utf16(), text.size(), crLfAsOne);
}

}  // namespace

qsizetype CodePoints(QStringView text) { return Characters(text, /*crLfAsOne=*/false); }

qsizetype LandingLength(QStringView text) { return Characters(text, /*crLfAsOne=*/true); }

bool GoesPastTheBound(QStringView text, QStringView selected, qsizetype added) {
  // Most texts are far from the bound in UTF-16 units already, which are
  // never fewer than the code points; the rest are counted.
  if (text.size() + added <= kFieldMostCharacters) {
    return false;
  }
  return CodePoints(text) - CodePoints(selected) + added > kFieldMostCharacters;
}

QString BlanksForTabsAndLineEnds(const QString& text) {
  if (std::none_of(text.cbegin(), text.cend(), [](QChar unit) { return IsTabOrLineEnd(unit.unicode()); })) {
    return text;
  }
  QString blanked;
  blanked.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      continue;  // CR LF is one line end: its LF gives the blank
    }
    blanked += IsTabOrLineEnd(unit) ? QChar(u' ') : text[i];
  }
  return blanked;
}

QString RefusalMessage(qsizetype textCharacters, qsizetype held, bool dropped, bool fromClipboard) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  const QString what = dropped ? QStringLiteral("拖放的文本") : QStringLiteral("粘贴的文本");
  QString message = QStringLiteral("%1有 %2 个字符，").arg(what, chinese.toString(textCharacters));
  if (held > 0) {
    message += QStringLiteral("加上本栏其余的 %1 个字符，").arg(chinese.toString(held));
  }
  message += QStringLiteral("超过了本栏最多 %1 个字符的限度，所以没有%2。")
                 .arg(chinese.toString(kFieldMostCharacters),
                      dropped ? QStringLiteral("放入") : QStringLiteral("粘贴"));
  if (fromClipboard) {
    message += QStringLiteral("剪贴板里的文本没有改变。");
  }
  return message;
}

QString FullFieldMessage() {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  return QStringLiteral("本栏最多 %1 个字符，已经满了，所以没有输入。请先删去或选中一些字符再输入。")
      .arg(chinese.toString(kFieldMostCharacters));
}

bool KeyTypesText(const QString& keyText, Qt::KeyboardModifiers modifiers) {
  if (keyText.isEmpty()) {
    return false;
  }
  const QChar first = keyText.front();
  if (first.category() == QChar::Other_Format) {
    return true;
  }
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
         (first.isHighSurrogate() && keyText.size() > 1 && keyText[1].isLowSurrogate());
}

bool IsAltWithCharacter(const QString& keyText, Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !keyText.isEmpty() &&
         keyText.front().isPrint();
}

qsizetype ExponentStart(QStringView text) {
  qsizetype start = text.size();
  while (start > 0 && text[start - 1].isDigit()) {
    --start;
  }
  if (start == text.size()) {
    return text.size();
  }
  if (start > 0 && (text[start - 1] == u'+' || text[start - 1] == u'-')) {
    --start;
  }
  if (start < 2 || (text[start - 1] != u'E' && text[start - 1] != u'e') ||
      !(text[start - 2].isDigit() || text[start - 2] == u'.')) {
    return text.size();
  }
  return start - 1;
}

bool FitsInRoom(qreal width, int room) { return qRound(width) + 1 <= room; }

ShortenedFigure ShortenedText(const QString& text, int room, qreal markWidth,
                              const TextWidthFunction& width) {
  // The width of a shortened figure: the mark in its digit's place.
  const auto shortenedWidth = [&](const QString& head, const QString& tail) {
    return width(head) + markWidth + (tail.isEmpty() ? 0 : width(tail));
  };
  qsizetype headEnd = ExponentStart(text);
  QString tail = text.mid(headEnd);
  if (!FitsInRoom(shortenedWidth({}, tail), room)) {
    headEnd = text.size();  // no room for the exponent: the text is cut at the right
    tail.clear();
  }
  if (!FitsInRoom(shortenedWidth({}, tail), room)) {
    return {};
  }
  // Where the start may be cut: between graphemes, within as many
  // characters as the room has pixels (a figure's characters are each a
  // pixel wide or more).
  const QString head = text.left(std::min<qsizetype>(headEnd, std::max(room, 0) + 1));
  std::vector<qsizetype> cuts;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
  for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
    cuts.push_back(at);
  }
  // The longest start that fits: widths grow with the start.
  std::size_t fitting = 0;  // how many of the cuts fit; the empty start always does
  std::size_t tooLong = cuts.size() + 1;
  while (tooLong - fitting > 1) {
    const std::size_t middle = (fitting + tooLong) / 2;
    if (FitsInRoom(shortenedWidth(head.left(cuts[middle - 1]), tail), room)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  return {fitting > 0 ? head.left(cuts[fitting - 1]) : QString(), tail, true};
}

namespace {

// A tooltip keeps to the screen: the text in lines of 80 characters, and no
// more than 800 of them, a character being what a reader sees as one (a
// CJK Extension B character is two UTF-16 units, an accented letter may be
// two code points).
QString WholeTextLines(const QString& text) {
  constexpr int kCharactersPerLine = 80;
  constexpr int kMostCharacters = 800;
  // The boundaries of the first 800 characters and whether more follow,
  // found in as short a start of the text as holds them.
  QString start;
  std::vector<qsizetype> ends;
  bool more = false;
  for (qsizetype span = 4 * (kMostCharacters + 1);; span *= 2) {
    start = text.left(span);
    ends.clear();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, start);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && ends.size() <= kMostCharacters;
         at = graphemes.toNextBoundary()) {
      ends.push_back(at);
    }
    // The last boundary of a cut start may fall inside a character: it only
    // counts once a boundary follows it, or at the end of the text.
    if (ends.size() > kMostCharacters || start.size() == text.size()) {
      more = ends.size() > kMostCharacters;
      break;
    }
  }
  ends.resize(std::min<std::size_t>(ends.size(), kMostCharacters));
  QStringList lines;
  qsizetype lineStart = 0;
  for (std::size_t i = kCharactersPerLine - 1; lineStart < (ends.empty() ? 0 : ends.back());
       i += kCharactersPerLine) {
    const qsizetype lineEnd = ends[std::min(i, ends.size() - 1)];
    lines += start.mid(lineStart, lineEnd - lineStart).toHtmlEscaped();
    lineStart = lineEnd;
  }
  if (more) {
    lines.back() += QStringLiteral("…");
  }
  return lines.join(QStringLiteral("<br>"));
}

}  // namespace

QString FieldToolTip(const QString& text, bool textFits, const QString& warning) {
  QStringList parts;
  if (!textFits) {
    parts += WholeTextLines(text);
  }
  if (!warning.isEmpty()) {
    parts += warning.toHtmlEscaped();
  }
  if (parts.isEmpty()) {
    return {};
  }
  return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(parts.join(QStringLiteral("<br>")));
}

}  // namespace veltrane::toolkit
