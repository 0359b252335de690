// SPDX-License-Identifier: MIT
// Veltrane: what a field does with its text without a widget: the bound, the
// blanks for tabs and line ends, the keys that type, the shortened figure
// and the tooltip, each against its header's examples and the rules behind
// them.
#include "ui/toolkit/field_text.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane {
namespace {

using toolkit::kFieldMostCharacters;
using toolkit::ShortenedFigure;

// Every character 7 px wide, as digits, signs, "." and "E" are in the
// fields' 10.5 pt song face at 96 dpi; the mark as wide as a digit.
constexpr qreal kDigitPixels = 7;
// Measures a text as 7 px for each UTF-16 unit, so a surrogate pair such as 𠀀 measures 14 px.
// ShortenedText is handed this as its width function, which makes every cut in the cases below
// plain arithmetic.
qreal FixedWidth(const QString& text) { return kDigitPixels * static_cast<qreal>(text.size()); }

// Gives `times` copies of `unit`. With u"𠀀" each copy is two UTF-16 units, so the result holds
// twice as many units as characters.
QString Repeated(QStringView unit, qsizetype times) { return unit.toString().repeated(times); }

// ---- The bound -----------------------------------------------------------

TEST(FieldBound, CharactersAreCodePointsAndALandingCrLfIsOne) {
  struct Case {
    const char* rule;
    QString text;
    qsizetype codePoints;
    qsizetype landing;
  };
  // CodePoints counts whole characters, and LandingLength counts them as they will land, where a
  // CR directly followed by LF makes one blank. For example, "250\r\n" has 5 code points but lands
  // as 4. The last case is 20,000 pairs (40,000 units) plus CR LF, giving 20,002 and 20,001.
  const std::vector<Case> cases = {
      // clang-format off
      {"empty", QString(), 0, 0},
      {"ASCII digits", QStringLiteral("250"), 3, 3},
      {"CR LF lands as one blank", QStringLiteral("250\r\n"), 5, 4},
      {"CR CR lands as two", QStringLiteral("2\r\r3"), 4, 4},
      {"an Extension B character is one", QStringLiteral("𠀀"), 1, 1},
      {"a lone low surrogate at the start counts as nothing", QString(QChar(0xDC00)), 0, 0},
      // clang-format on
      {"past a block of 32768 units", Repeated(u"𠀀", 20'000) + QStringLiteral("\r\n"), 20'002, 20'001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::CodePoints(c.text), c.codePoints);
    EXPECT_EQ(toolkit::LandingLength(c.text), c.landing);
  }
}

// A text is expected to go past the bound when its characters, less the selected ones, plus the
// added ones exceed kFieldMostCharacters. For example, almost + 2 is one past and true, while full
// with "11" selected and 2 added lands exactly on the bound and is false.
TEST(FieldBound, GoesPastItOnlyWhatLeavesMoreThanTheMost) {
  const QString almost = Repeated(u"1", kFieldMostCharacters - 1);
  const QString full = Repeated(u"1", kFieldMostCharacters);
  // This text has kFieldMostCharacters characters but twice as many units. Adding 0 stays within
  // the bound and adding 1 goes past it, which shows the count is in characters, not units.
  const QString wide = Repeated(u"𠀀", kFieldMostCharacters);  // twice the bound in units
  struct Case {
    const char* rule;
    QString text;
    QString selected;
    qsizetype added;
    bool past;
  };
  const std::vector<Case> cases = {
      // clang-format off
      {"one more up to the bound", almost, {}, 1, false},
      {"two more past it", almost, {}, 2, true},
      {"a full text replaced whole", full, full, kFieldMostCharacters, false},
      {"a full text with one more", full, {}, 1, true},
      {"a selection makes room", full, QStringLiteral("11"), 2, false},
      {"units are not characters", wide, {}, 0, false},
      {"one character past a text of pairs", wide, {}, 1, true},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::GoesPastTheBound(c.text, c.selected, c.added), c.past);
  }
}

// Counts are written with group separators, as in 25,000. A paste from the clipboard ends with a
// sentence saying the clipboard is unchanged. A drop has no such sentence, and when the field
// already holds text (19,995 here), the message adds that count too.
TEST(FieldBound, RefusalMessageSaysWhatAndHowMany) {
  EXPECT_EQ(toolkit::RefusalMessage(25'000, 0, /*dropped=*/false, /*fromClipboard=*/true),
            QStringLiteral("粘贴的文本有 25,000 个字符，超过了本栏最多 20,000 个字符的限度，所以没有粘贴。"
                           "剪贴板里的文本没有改变。"));
  EXPECT_EQ(toolkit::RefusalMessage(12, 19'995, /*dropped=*/true, /*fromClipboard=*/false),
            QStringLiteral("拖放的文本有 12 个字符，加上本栏其余的 19,995 个字符，"
                           "超过了本栏最多 20,000 个字符的限度，所以没有放入。"));
}

// Takes nothing and names only the bound, so it reads the same for every field.
TEST(FieldBound, FullFieldMessageSaysWhyNothingWasTyped) {
  EXPECT_EQ(toolkit::FullFieldMessage(),
            QStringLiteral("本栏最多 20,000 个字符，已经满了，所以没有输入。请先删去或选中一些字符再输入。"));
}

// ---- How text lands ------------------------------------------------------

TEST(FieldLanding, TabsAndLineEndsBecomeOneBlankEach) {
  struct Case {
    const char* rule;
    QString text;
    QString landed;
  };
  // Tab, LF, CR, VT, FF, NEL, U+2028 and U+2029 each become one blank. The one exception is CR
  // directly followed by LF, which makes a single blank; LF CR and CR CR make two. The no-break
  // space, ordinary blanks and commas stay as they are, so the length matches LandingLength.
  const std::vector<Case> cases = {
      // clang-format off
      {"CR LF is one line end", QStringLiteral("250\r\n"), QStringLiteral("250 ")},
      {"tabs around", QStringLiteral("\t1\t"), QStringLiteral(" 1 ")},
      {"a tab between", QStringLiteral("2\t3"), QStringLiteral("2 3")},
      {"CR CR is two", QStringLiteral("2\r\r3"), QStringLiteral("2  3")},
      {"LF CR is two", QStringLiteral("2\n\r3"), QStringLiteral("2  3")},
      // clang-format on
      {"VT, FF, NEL, U+2028, U+2029",
       QStringLiteral("1\v2\f3") + QChar(0x85) + QStringLiteral("4") + QChar(0x2028) + QStringLiteral("5") +
           QChar(0x2029),
       QStringLiteral("1 2 3 4 5 ")},
      {"other blanks and signs stay", QStringLiteral(" 1\u00a02,5 "), QStringLiteral(" 1\u00a02,5 ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::BlanksForTabsAndLineEnds(c.text), c.landed);
  }
}

// ---- Keys ------------------------------------------------------------------

TEST(FieldKeys, WhichKeysTypeAndWhichAltKeysAreKeptOut) {
  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
  constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
  constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
  // Ctrl+Alt is the pair an AltGr key reports, and the cases expect a character held with it to
  // type.
  constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
  constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  struct Case {
    const char* rule;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool types;
    bool altWithCharacter;
  };
  // KeyTypesText is expected to be false for an empty text, a control character, or a letter held
  // with Ctrl or Ctrl+Shift, yet true for a zero-width joiner even with Ctrl. IsAltWithCharacter
  // is true only for plain Alt with a character that would type.
  const std::vector<Case> cases = {
      // clang-format off
      {"a digit", QStringLiteral("5"), kNone, true, false},
      {"Ctrl+V is a shortcut", QStringLiteral("v"), kCtrl, false, false},
      {"Ctrl+Shift+V is a shortcut", QStringLiteral("V"), kCtrlShift, false, false},
      {"AltGr types", QStringLiteral("@"), kCtrlAlt, true, false},
      {"Alt+F would type an f", QStringLiteral("f"), kAlt, true, true},
      {"Alt+arrow has no text", QString(), kAlt, false, false},
      {"a key without text", QString(), kNone, false, false},
      {"a control character", QStringLiteral("\x01"), kNone, false, false},
      {"a zero-width joiner types even with Ctrl", QString(QChar(0x200D)), kCtrl, true, false},
      {"a private-use character", QString(QChar(0xE000)), kNone, true, false},
      {"a whole surrogate pair", QStringLiteral("𠀀"), kNone, true, false},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::KeyTypesText(c.text, c.modifiers), c.types);
    EXPECT_EQ(toolkit::IsAltWithCharacter(c.text, c.modifiers), c.altWithCharacter);
  }
}

// ---- A figure shortened ------------------------------------------------------

TEST(ShortenedText, ExponentStartsAtItsE) {
  struct Case {
    const char* rule;
    QString text;
    qsizetype start;
  };
  // The expected start is the index of an E or e that follows a digit or point and is followed by
  // an optional sign and at least one digit to the end. Otherwise it is the text's size. For
  // example, "1.5E+297" gives 3, while "E5" and "1.5E+" give their sizes, 2 and 5.
  const std::vector<Case> cases = {
      // clang-format off
      {"after a digit", QStringLiteral("1.5E+297"), 3},
      {"after a decimal point", QStringLiteral("2.E-5"), 2},
      {"without a sign", QStringLiteral("1E5"), 1},
      {"a small e", QStringLiteral("1.31851850665185e-297"), 16},
      {"nothing before the E", QStringLiteral("E5"), 2},
      {"no digits after the sign", QStringLiteral("1.5E+"), 5},
      {"a letter before the E", QStringLiteral("xE5"), 3},
      {"no exponent", QStringLiteral("250"), 3},
      {"empty", QString(), 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::ExponentStart(c.text), c.start);
  }
}

// The cases agree with a width that, once rounded, must be below the room. So 58.4 rounds to 58
// and fits 59, 58.5 rounds to 59 and does not, and a zero width needs a room of at least 1.
TEST(ShortenedText, FitsAsQLineEditScrollsOneCaretPixelLater) {
  EXPECT_TRUE(toolkit::FitsInRoom(58.4, 59));
  EXPECT_FALSE(toolkit::FitsInRoom(58.5, 59));
  EXPECT_TRUE(toolkit::FitsInRoom(0, 1));
  EXPECT_FALSE(toolkit::FitsInRoom(0, 0));
}

TEST(ShortenedText, KeepsTheLongestStartThatFitsAndTheExponent) {
  struct Case {
    const char* rule;
    QString text;
    int room;
    ShortenedFigure shown;
  };
  // Worked at 7 px a unit for " 21175.04231" in 59 px: the mark takes 7, and 7 characters (49)
  // bring the total to 56, which fits, while 8 make 63, which does not. For the exponent case,
  // "E+297" and the mark take 42, leaving room for "1." (56 in all). With 85 px the same sum
  // allows 6 characters (84).
  const std::vector<Case> cases = {
      {"a price cut after its point",
       QStringLiteral(" 21175.04231"),
       59,
       {QStringLiteral(" 21175."), QString(), true}},
      {"the exponent kept in a narrow room",
       QStringLiteral("1.31851850665185E+297"),
       59,
       {QStringLiteral("1."), QStringLiteral("E+297"), true}},
      {"more digits before the exponent in more room",
       QStringLiteral("1.31851850665185E+297"),
       85,
       {QStringLiteral("1.3185"), QStringLiteral("E+297"), true}},
      {"a negative figure",
       QStringLiteral("-19135000.318"),
       59,
       {QStringLiteral("-191350"), QString(), true}},
      {"no room for the exponent: cut at the right",
       QStringLiteral("1.5E+297"),
       40,
       // clang-format off
       {QStringLiteral("1.5E"), QString(), true}},
      {"room for the mark alone", QStringLiteral("1.5E+297"), 8, {QString(), QString(), true}},
      {"no room even for the mark", QStringLiteral("1.5E+297"), 5, {}},
      {"a room of no pixels", QStringLiteral("250"), -3, {}},
      // clang-format on
      // 14 px a character (7 a unit): three units would fit the 22 px left
      // beside the mark.
      {"a character of two units is never split",
       QStringLiteral("𠀀𠀀𠀀𠀀𠀀"),
       30,
       {QStringLiteral("𠀀"), QString(), true}},
  };
  // Head, tail and marked are compared one by one, so a failure names the part that differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const ShortenedFigure shown = toolkit::ShortenedText(c.text, c.room, kDigitPixels, FixedWidth);
    EXPECT_EQ(shown.head, c.shown.head);
    EXPECT_EQ(shown.tail, c.shown.tail);
    EXPECT_EQ(shown.marked, c.shown.marked);
  }
}

// Whatever the room, what is drawn fits it, and one more character of the
// start would not.
TEST(ShortenedText, WhatIsDrawnFitsAndOneMoreCharacterWouldNot) {
  // Sweeps every room from 0 to 170 px over one figure with a sign, a point and an exponent. Where
  // the result is unmarked, even the mark alone must not fit. Otherwise the head must be a start
  // of the figure and the tail an end of it.
  const QString figure = QStringLiteral("-1.31851850665185E+297");
  for (int room = 0; room <= 170; ++room) {
    SCOPED_TRACE(room);
    const ShortenedFigure shown = toolkit::ShortenedText(figure, room, kDigitPixels, FixedWidth);
    if (!shown.marked) {
      EXPECT_FALSE(toolkit::FitsInRoom(kDigitPixels, room));
      continue;
    }
    EXPECT_TRUE(figure.startsWith(shown.head));
    EXPECT_TRUE(figure.endsWith(shown.tail));
    // The drawn width is head, then the mark at a digit's width, then tail, measured as
    // ShortenedText measures.
    const qreal width = FixedWidth(shown.head) + kDigitPixels + FixedWidth(shown.tail);
    EXPECT_TRUE(toolkit::FitsInRoom(width, room));
    // The one-more-character check applies only when some characters were dropped. When head and
    // tail together cover the whole figure, there is nothing more to add.
    if (shown.head.size() + shown.tail.size() < figure.size()) {
      EXPECT_FALSE(toolkit::FitsInRoom(width + kDigitPixels, room));
    }
  }
}

// ---- The tooltip ------------------------------------------------------------

TEST(FieldToolTip, SaysTheWholeTextWhenItDoesNotFitAndTheWarning) {
  // The expected tips sit in a paragraph with white-space:pre, so runs of blanks survive. The text
  // is escaped rather than read as markup, so "<" becomes &lt;. The warning follows the text after
  // a <br>, and when the text fits and there is no warning, no tip is expected.
  const QString pre = QStringLiteral("<p style=\"white-space:pre\">%1</p>");
  struct Case {
    const char* rule;
    QString text;
    bool fits;
    QString warning;
    QString tip;
  };
  const std::vector<Case> cases = {
      // clang-format off
      {"a text that fits has none", QStringLiteral("1.3E+297"), true, QString(), QString()},
      {"a text is never markup", QStringLiteral("1<2"), false, QString(), pre.arg(QStringLiteral("1&lt;2"))},
      {"the warning alone", QStringLiteral("1.3"), true, QStringLiteral("无法识别"), pre.arg(QStringLiteral("无法识别"))},
      // clang-format on
      {"the text, then the warning", QStringLiteral(" 21175.04231"), false, QStringLiteral("无法识别"),
       pre.arg(QStringLiteral(" 21175.04231<br>无法识别"))},
      {"blanks stay", QStringLiteral("1  2"), false, QString(), pre.arg(QStringLiteral("1  2"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(toolkit::FieldToolTip(c.text, c.fits, c.warning), c.tip);
  }
}

// Lines break after 80 characters, not 80 units. So 80 pairs (160 units) stay on one line, and the
// 81st pair starts a second line.
TEST(FieldToolTip, LinesHoldEightyCharactersAsAReaderCountsThem) {
  const QString pre = QStringLiteral("<p style=\"white-space:pre\">%1</p>");
  const QString eighty = Repeated(u"1", 80);
  EXPECT_EQ(toolkit::FieldToolTip(eighty, false, {}), pre.arg(eighty));
  EXPECT_EQ(toolkit::FieldToolTip(eighty + QStringLiteral("2"), false, {}),
            pre.arg(eighty + QStringLiteral("<br>2")));
  const QString wide = Repeated(u"𠀀", 80);  // 160 units, 80 characters
  EXPECT_EQ(toolkit::FieldToolTip(wide + QStringLiteral("𠀀"), false, {}),
            pre.arg(wide + QStringLiteral("<br>𠀀")));
}

// The tip holds at most 800 characters, in ten lines of 80. Exactly 800 gets no mark, while a
// longer text, up to the bound, gets "…" right after its 800th character.
TEST(FieldToolTip, ShowsTheFirstEightHundredCharactersAndAMark) {
  const QString pre = QStringLiteral("<p style=\"white-space:pre\">%1</p>");
  QStringList lines;
  for (int i = 0; i < 10; ++i) {
    lines += Repeated(u"9", 80);
  }
  EXPECT_EQ(toolkit::FieldToolTip(Repeated(u"9", 800), false, {}),
            pre.arg(lines.join(QStringLiteral("<br>"))));
  lines.back() += QStringLiteral("…");
  EXPECT_EQ(toolkit::FieldToolTip(Repeated(u"9", kFieldMostCharacters), false, {}),
            pre.arg(lines.join(QStringLiteral("<br>"))));
}

}  // namespace
}  // namespace veltrane
