// SPDX-License-Identifier: MIT
#include "core/numtext.h"
#include "oracle/number_oracle.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace veltrane {
namespace {

// Expected result wherever text reads beyond the Double range; the lenient reader gives infinity
// with the text's sign rather than failing.
constexpr double kInf = std::numeric_limits<double>::infinity();

using oracle::CutToSignificantDigits;

// ---------------------------------------------------------------- contract

// The header's examples, as it writes them, so that an edited example has to
// hold too.
TEST(NumberTextHeaderExamples, HoldAsWritten) {
  EXPECT_EQ(ReadLeadingNumber(""), 0);
  EXPECT_EQ(ReadLeadingNumber("1 000 "), 1000);
  EXPECT_EQ(ReadLeadingNumber("70元"), 70);
  // The comma is not a decimal mark here: reading stops at it, so "1,5" gives 1, not 1.5.
  EXPECT_EQ(ReadLeadingNumber("1,5"), 1);
  // Only the first point counts; the second ends the number, leaving 1.2.
  EXPECT_EQ(ReadLeadingNumber("1.2.3"), 1.2);
  EXPECT_EQ(ReadLeadingNumber("1.5e3"), 1500);
  EXPECT_EQ(ReadLeadingNumber("&HFF"), 255);
  // Overflow is not an error for this reader; 1e999 gives +infinity.
  EXPECT_EQ(ReadLeadingNumber("1e999"), kInf);
  // A lone sign reads as zero here, whereas the strict reader below refuses the same text.
  EXPECT_EQ(ReadLeadingNumber("-"), 0);

  EXPECT_EQ(ReadDouble(" 400000"), 400000);
  EXPECT_EQ(ReadDouble(" .5"), 0.5);
  // The strict reader takes the whole text or nothing, so a sign without digits gives no value.
  EXPECT_EQ(ReadDouble("-"), std::nullopt);
  EXPECT_EQ(ReadDouble("1.2.3"), std::nullopt);
  // 1e39 lies above the largest Single (about 3.4028235e38), so there is no value.
  EXPECT_EQ(ReadSingle("1e39"), std::nullopt);
  ASSERT_TRUE(ReadSingle("0.1").has_value());
  // 0.1 has no exact binary form; the widened Single is compared with the exact value of the
  // Single nearest 0.1.
  EXPECT_EQ(double(*ReadSingle("0.1")), 0.100000001490116119384765625);

  // The stored value lies just under 3.56 and still rounds to 3.56 at two decimals.
  EXPECT_EQ(RoundHalfEven(3.5599999999999996, 2), 3.56);
  // 0.125 is exact in binary, so 0.125 × 100 is exactly 12.5, a true tie, which goes to the even
  // 12.
  EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
  // 0.375 × 100 = 37.5, a tie, which goes to the even 38.
  EXPECT_EQ(RoundHalfEven(0.375, 2), 0.38);
  // Although 2.225 is stored below the decimal value, the scaled product comes out exactly 222.5,
  // and the tie goes to the even 222.
  EXPECT_EQ(RoundHalfEven(2.225, 2), 2.22);
  // 4.895 is stored below the decimal half, so its product falls under 489.5 and rounds down to
  // 489.
  EXPECT_EQ(RoundHalfEven(4.895, 2), 4.89);

  EXPECT_EQ(FormatGeneral(3.56), "3.56");
  EXPECT_EQ(FormatGeneral(-3.56), "-3.56");
  EXPECT_EQ(FormatGeneral(0.01), "0.01");
  // Negative zero prints with no sign.
  EXPECT_EQ(FormatGeneral(-0.0), "0");
  // Fifteen integer digits still print plainly; 1e15 needs sixteen and switches to the exponent
  // form.
  EXPECT_EQ(FormatGeneral(1e15), "1E+15");
  // The exponent always has a sign and at least two digits, zero-padded.
  EXPECT_EQ(FormatGeneral(1.5e-6), "1.5E-06");
  // The Single overload keeps seven significant digits: 567.66815 gives 567.6682.
  EXPECT_EQ(FormatGeneral(567.66815f), "567.6682");
  EXPECT_EQ(FormatGeneral(std::int16_t{70}), "70");

  // A positive value gets a leading blank where a negative one gets its minus.
  EXPECT_EQ(FormatSignedBlank(400000), " 400000");
  // The fifteen-digit cut drops the binary tail, leaving 249.2.
  EXPECT_EQ(FormatSignedBlank(249.20000000000002), " 249.2");
  // This writer leaves out the zero before the point.
  EXPECT_EQ(FormatSignedBlank(0.7), " .7");
  EXPECT_EQ(FormatSignedBlank(-0.5), "-.5");
  EXPECT_EQ(FormatSignedBlank(0), " 0");
  EXPECT_EQ(FormatSignedBlank(1e15), " 1E+15");
}

// ---------------------------------------------------------------- readers

struct LenientCase {
  // Streamed into the failure message, so a failing row names the rule it checks.
  const char* rule;
  std::string text;
  double value;
};

TEST(ReadLeadingNumber, ReadsTheLeadingNumberOfAnyText) {
  const LenientCase cases[] = {
      // clang-format off
      {"empty text is zero", "", 0},
      {"no digits is zero", "abc", 0},
      {"lone sign is zero", "-", 0},
      {"lone point is zero", ".", 0},
      {"sign and point without digits is zero", "-.", 0},
      {"plain integer", "1000", 1000},
      {"blanks anywhere are removed", " 1 000 ", 1000},
      {"tabs and line feeds are removed", "\t1\n000\r\n", 1000},
      {"unit behind the number is ignored", "1000mm", 1000},
      {"currency behind the number is ignored", "70元", 70},
      {"decimal", "40.5", 40.5},
      {"no digit before the point", ".5", 0.5},
      {"no digit after the point", "5.", 5},
      {"minus sign", "-40", -40},
      {"plus sign", "+40", 40},
      {"comma ends the number", "1,5", 1},
      {"second point ends the number", "1.2.3", 1.2},
      {"exponent", "1.5e3", 1500},
      {"capital exponent with sign", "15E-1", 1.5},
      {"exponent mark without digits is not part of it", "2e", 2},
      {"exponent sign without digits is not part of it", "2e+x", 2},
      {"exponent without mantissa digits is zero", ".e5", 0},
      {"D is no exponent mark", "1D3", 1},
      {"nearest double", "3.56", 3.56},
      {"hexadecimal prefix", "&HFF", 255},
      {"hexadecimal prefix in lower case", "&hff", 255},
      {"octal prefix", "&O17", 15},
      {"octal prefix stops at a non-octal digit", "&o178", 15},
      {"radix prefix without digits is zero", "&H", 0},
      {"radix integers are never negative", "&HFFFF", 65535},
      {"ampersand without radix letter is zero", "&X1", 0},
      {"full-width digits and point", "１０００．５", 1000.5},
      {"full-width minus", "－４０", -40},
      {"full-width plus", "＋４０", 40},
      {"ideographic space is a blank", "1\u30000\u300000", 1000},
      {"mixed full-width and ASCII", "1０0", 100},
      {"beyond the double range is infinite", "1e400", kInf},
      {"beyond the double range keeps the sign", "-1e400", -kInf},
      {"huge exponent", "1e99999999999999999999", kInf},
      {"tiny magnitude is zero", "1e-400", 0},
      {"tiny magnitude can be subnormal", "5e-324", 4.9406564584124654e-324},
      {"huge exponent on zero is zero", "0e99999999999999999999", 0},
      {"many leading zeros before a huge exponent", "0.0000001e309", 1e302},
      {"hexadecimal beyond the double range is infinite", "&H" + std::string(300, 'F'), kInf},
      {"long digit strings are read exactly", "0." + std::string(400, '0') + "1e405", 1e4},
      {"a thousand nines overflow", std::string(1000, '9'), kInf},
      {"invalid UTF-8 ends the number", "12\xff\xfe", 12},
      {"invalid UTF-8 before digits gives zero", "\xc3(12", 0},
      {"truncated full-width digit is not a digit", "1\xef\xbc", 1},
      // clang-format on
  };
  // EXPECT rather than ASSERT, so every failing row is reported, not only the first.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.rule << ": \"" << c.text << '"';
  }
}

TEST(ReadLeadingNumber, ReadsTheOctalAndHexadecimalLimitsExactly) {
  // &H1FFFFFFFFFFFFF is 2^53 - 1, the largest integer a Double holds exactly, so it must come back
  // with no rounding.
  EXPECT_EQ(ReadLeadingNumber("&H1FFFFFFFFFFFFF"), 9007199254740991.0);
  // 2^54 - 1 needs 54 bits; the nearest Double is 2^54.
  EXPECT_EQ(ReadLeadingNumber("&O777777777777777777"), 18014398509481984.0);
  // Two thousand leading zeros must neither overflow nor slow the read; only "10" counts, which is
  // 8 in octal.
  EXPECT_EQ(ReadLeadingNumber("&o" + std::string(2000, '0') + "10"), 8);
}

TEST(ReadLeadingNumber, NegativeZeroTextGivesNegativeZero) {
  // EXPECT_EQ cannot tell -0 from 0, so the sign bit is checked directly.
  EXPECT_TRUE(std::signbit(ReadLeadingNumber("-0")));
  // A negative value that underflows to zero keeps its minus sign.
  EXPECT_TRUE(std::signbit(ReadLeadingNumber("-1e-400")));
}

// An empty optional marks text the strict reader must refuse.
struct StrictCase {
  const char* rule;
  std::string text;
  std::optional<double> value;
};

TEST(ReadDouble, AcceptsExactlyTheStrictForm) {
  const StrictCase cases[] = {
      // clang-format off
      {"leading blank", " 400000", 400000},
      {"minus", "-400000", -400000},
      {"no zero before the point", " .5", 0.5},
      {"nearest double", " 7853.9815", 7853.9815},
      {"blanks after", "12  ", 12},
      {"plus", "+1", 1},
      {"exponent form the writers use", " 1E+15", 1e15},
      {"exponent form small", "1.5E-06", 1.5e-6},
      {"full-width", "\u3000１２．５\u3000", 12.5},
      {"tiny is zero", "1e-400", 0.0},
      {"empty", "", std::nullopt},
      {"blanks only", "   ", std::nullopt},
      {"lone sign", "-", std::nullopt},
      {"lone point", ".", std::nullopt},
      {"sign and point", "-.", std::nullopt},
      {"second point", "1.2.3", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"unit behind", "12mm", std::nullopt},
      {"blank inside", "1 000", std::nullopt},
      {"group separator", "1,000", std::nullopt},
      {"currency sign", "¥12", std::nullopt},
      {"parentheses", "(12)", std::nullopt},
      {"hexadecimal prefix", "&HFF", std::nullopt},
      {"exponent without digits", "1e", std::nullopt},
      {"exponent sign without digits", "1e+", std::nullopt},
      {"D exponent", "1D3", std::nullopt},
      {"infinity word", "inf", std::nullopt},
      {"nan word", "nan", std::nullopt},
      {"tab is not a blank here", "\t1", std::nullopt},
      {"beyond the double range", "1e309", std::nullopt},
      {"huge exponent", "-1e99999999999999999999", std::nullopt},
      {"invalid UTF-8", "1\xff", std::nullopt},
      // clang-format on
  };
  // Comparing optionals checks both whether a value is present and what it is.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDouble(c.text), c.value) << c.rule << ": \"" << c.text << '"';
  }
}

TEST(ReadSingle, GivesTheNearestSingleOrNothing) {
  EXPECT_EQ(ReadSingle("100"), 100.0f);
  EXPECT_EQ(static_cast<double>(*ReadSingle("0.1")), 0.100000001490116119384765625);
  // The text's trailing zero makes no difference: "1.40" gives the same Single as the literal
  // 1.4f.
  EXPECT_EQ(ReadSingle("1.40"), 1.4f);
  EXPECT_EQ(ReadSingle("6.785"), 6.785f);
  // The Single nearest 6.785 lies just below it; the widened value shows this exactly.
  EXPECT_EQ(static_cast<double>(*ReadSingle("6.785")), 6.784999847412109375);
  // Rounded directly from the decimal text, not through a Double: this text
  // lies just above the halfway point between two Singles, while its nearest
  // Double lies exactly on it (double rounding would go to even, downwards).
  EXPECT_EQ(ReadSingle("1.00000005960464477539062500001"), std::nextafter(1.0f, 2.0f));
  // The largest Single, written to eight digits, reads back as itself.
  EXPECT_EQ(ReadSingle("3.4028235e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(ReadSingle("3.40282357e38"), std::nullopt) << "rounds beyond the largest Single";
  EXPECT_EQ(ReadSingle("1e39"), std::nullopt);
  EXPECT_EQ(ReadSingle("-1e39"), std::nullopt);
  // 1e-46 lies under half the smallest subnormal Single, so it rounds to zero.
  EXPECT_EQ(ReadSingle("1e-46"), 0.0f);
  // 1e-45 lies nearer to the smallest subnormal Single (about 1.4e-45) than to zero, so it rounds
  // up to it.
  EXPECT_EQ(ReadSingle("1e-45"), std::numeric_limits<float>::denorm_min());
  // Each of these fails the strict form that ReadSingle shares with ReadDouble, including
  // full-width text with two points and an exponent mark with no digits.
  for (const char* junk : {"", " ", "-", ".", "-.", "1.2.3", "abc", "1m", "１.２.", "1e"}) {
    EXPECT_EQ(ReadSingle(junk), std::nullopt) << '"' << junk << '"';
  }
}

// ---------------------------------------------------------------- rounding

TEST(RoundHalfEven, RoundsTheScaledProductHalfToEven) {
  struct Case {
    const char* rule;
    double value;
    int decimals;
    double result;
  } const cases[] = {
      // clang-format off
      {"just below a half", 3.5599999999999996, 2, 3.56},
      {"just below the next hundredth", 6.4079999999999995, 2, 6.41},
      {"above a half", 0.6675, 2, 0.67},
      {"small rounds up", 0.0089, 2, 0.01},
      {"small rounds to zero", 0.004, 2, 0},
      {"exact half to even below", 0.125, 2, 0.12},
      {"exact half to even above", 0.375, 2, 0.38},
      {"negative half by magnitude", -0.125, 2, -0.12},
      {"product exactly 222.5", 2.225, 2, 2.22},
      {"product exactly 4472.5", 4.6875 - 0.215, 3, 4.472},
      {"stored below the decimal half", 4.895, 2, 4.89},
      {"stored above the decimal half", 0.545, 2, 0.55},
      {"no decimals", 37.5, 0, 38},
      {"no decimals even", 222.5, 0, 222},
      {"resistance decimals", 0.31466001272201538, 5, 0.31466},
      {"product beyond the range is left as it is", 1e307, 5, 1e307},
      {"infinity is left as it is", kInf, 2, kInf},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.result) << c.rule;
  }
  // NaN never compares equal, so the test checks that NaN passes through rather than comparing
  // results.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
}

TEST(RoundHalfEven, SingleArgumentGivesTheNearestSingleOfTheDoubleResult) {
  // The Single is widened, rounded as a Double, and the result is narrowed to the nearest Single.
  EXPECT_EQ(RoundHalfEven(0.31466001272201538f, 5), 0.31466f);
  // 567.66815f widens to 567.66815185546875; × 1e5 gives 56766815.1855…, which rounds to 56766815,
  // so the result is the Single nearest 567.66815.
  EXPECT_EQ(RoundHalfEven(567.66815f, 5), static_cast<float>(567.66815));
  // 0.125f is exact, so the tie 12.5 goes to the even 12 here too.
  EXPECT_EQ(RoundHalfEven(0.125f, 2), 0.12f);
}

// ---------------------------------------------------------------- writers

TEST(FormatGeneral, WritesDoublesToFifteenDigits) {
  struct Case {
    const char* rule;
    double value;
    const char* text;
  } const cases[] = {
      // clang-format off
      {"two decimals", 3.56, "3.56"},
      {"one decimal", 8.9, "8.9"},
      {"zero before the point", 0.01, "0.01"},
      {"weight", 17.48, "17.48"},
      {"zero", 0.0, "0"},
      {"negative zero has no sign", -0.0, "0"},
      {"negative", -3.56, "-3.56"},
      {"integer", 400000.0, "400000"},
      {"cut to fifteen digits", 7853.981500000001, "7853.9815"},
      {"cut to fifteen digits carries", 0.30000000000000004, "0.3"},
      {"largest plain integer", 999999999999999.0, "999999999999999"},
      {"the cut carries into the exponent form", 999999999999999.9, "1E+15"},
      {"exponent form for large", 1e15, "1E+15"},
      {"exponent form with mantissa digits", -2.5e20, "-2.5E+20"},
      {"three exponent digits", 1.7976931348623157e308, "1.79769313486232E+308"},
      {"smallest plain", 0.00001, "0.00001"},
      {"exponent form for small", 1.5e-6, "1.5E-06"},
      {"subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
      {"exact tie at the 16th digit goes to even (down)", 1000000000000005.0, "1E+15"},
      {"exact tie at the 16th digit goes to even (up)", 1000000000000015.0, "1.00000000000002E+15"},
      {"infinity", kInf, "inf"},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value), c.text) << c.rule;
  }
}

TEST(FormatGeneral, WritesSinglesToSevenDigitsAndIntegersInFull) {
  struct Case {
    const char* rule;
    float value;
    const char* text;
  } const cases[] = {
      // clang-format off
      {"resistance", 567.66815185546875f, "567.6682"},
      {"small resistance", 0.31466001272201538f, "0.31466"},
      {"stored area", 6.785f, "6.785"},
      {"negative", -9.93023f, "-9.93023"},
      {"negative zero", -0.0f, "0"},
      {"largest plain", 9999999.0f, "9999999"},
      {"exponent form from eight digits", 12345678.0f, "1.234568E+07"},
      {"exact tie goes to even", 10000005.0f, "1E+07"},
      {"exact tie goes to even, up", 10000015.0f, "1.000002E+07"},
      {"exponent form for small", 0.000001f, "1E-06"},
      {"largest single", std::numeric_limits<float>::max(), "3.402823E+38"},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value), c.text) << c.rule;
  }
  // Integers print in full, with no digit cut and no exponent form.
  EXPECT_EQ(FormatGeneral(std::int16_t{70}), "70");
  EXPECT_EQ(FormatGeneral(std::int16_t{-32768}), "-32768");
  EXPECT_EQ(FormatGeneral(std::int16_t{0}), "0");
}

TEST(FormatSignedBlank, MarksPositiveWithABlankAndDropsTheZeroBeforeThePoint) {
  struct Case {
    const char* rule;
    double value;
    const char* text;
  } const cases[] = {
      // clang-format off
      {"volume", 400000, " 400000"},
      {"rod volume", 314159.26, " 314159.26"},
      {"cut to fifteen digits", 7853.981500000001, " 7853.9815"},
      {"price", 249.20000000000002, " 249.2"},
      {"integer price", 623, " 623"},
      {"three decimals", 2316.4919999999997, " 2316.492"},
      {"no zero before the point", 0.7000000000000001, " .7"},
      {"zero", 0, " 0"},
      {"negative zero is written as zero", -0.0, " 0"},
      {"negative", -249.20000000000002, "-249.2"},
      {"negative below one", -0.5, "-.5"},
      {"small plain", 0.00001, " .00001"},
      {"exponent form large", 1e15, " 1E+15"},
      {"exponent form small negative", -1.5e-6, "-1.5E-06"},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSignedBlank(c.value), c.text) << c.rule;
  }
}

TEST(NumberTextProperties, TheFifteenDigitCutOfTheLargestDoublesLeavesTheRange) {
  // 1.7976931348623157E+308 to 15 digits is 1.79769313486232E+308, above the
  // largest Double: the strict reader refuses it, the lenient one gives inf.
  const double largest = std::numeric_limits<double>::max();
  // The cut rounds the last kept digit up, from ...23157 to ...232.
  EXPECT_EQ(FormatSignedBlank(largest), " 1.79769313486232E+308");
  // The written text exceeds the largest Double once it is read back, so the strict reader gives
  // nothing.
  EXPECT_EQ(ReadDouble(FormatSignedBlank(largest)), std::nullopt);
  // The lenient reader turns the same overflow into infinity and keeps the minus sign.
  EXPECT_EQ(ReadLeadingNumber(FormatGeneral(-largest)), -kInf);
}

// ---------------------------------------------------------------- properties

// Doubles spread over the whole range: random bit patterns (finite only), and
// decimal-looking values of the sizes the windows meet.
class GeneratedDoubles {
 public:
  // A fixed seed makes every run draw the same values, so a failure can be repeated.
  explicit GeneratedDoubles(std::uint64_t seed) : engine_(seed) {}
  double Next() {
    // One of three kinds is picked at random for each value, in roughly equal shares.
    switch (engine_() % 3) {
      case 0: {
        double x;
        do {
          // Raw 64-bit patterns reach every exponent, including subnormals and the extremes;
          // infinities and NaNs are drawn again.
          x = std::bit_cast<double>(engine_());
        } while (!std::isfinite(x));
        return x;
      }
      // Values of ordinary size with fractional parts, where the fifteen-digit cut matters most.
      case 1: return std::uniform_real_distribution<double>(-1e7, 1e7)(engine_);
      default: {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(engine_);
        const int exponent = std::uniform_int_distribution<int>(-30, 30)(engine_);
        // A decimal-looking mantissa scaled by 10^-30 to 10^30 covers both exponent-form ranges
        // and the plain range between them.
        return mantissa * std::pow(10.0, exponent);
      }
    }
  }
  // Exposes the engine so that other draws, such as a count of decimals, come from the same seeded
  // sequence.
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

TEST(NumberTextProperties, ReadDoubleOfFormatSignedBlankIsTheValueCutToFifteenDigits) {
  GeneratedDoubles values(20071115);
  for (int i = 0; i < 200000; ++i) {
    const double x = values.Next();
    const std::string text = FormatSignedBlank(x);
    // The oracle gives the expected value independently of the writer under test.
    const double expected = CutToSignificantDigits(x, 15);
    const std::optional<double> back = ReadDouble(text);
    // Where the cut rounds past the largest Double, the strict reader must refuse; otherwise it
    // must give exactly the cut value. Hexfloat shows the input's exact bits.
    ASSERT_EQ(back, std::isinf(expected) ? std::nullopt : std::optional(expected))
        << std::hexfloat << x << " -> \"" << text << '"';
    // The lenient reader gives the same value, infinity included.
    ASSERT_EQ(ReadLeadingNumber(text), expected) << text;
  }
}

TEST(NumberTextProperties, FormatGeneralOfARoundedResultReadsBackToItself) {
  GeneratedDoubles values(1128);
  std::uniform_int_distribution<int> decimals(0, 5);
  for (int i = 0; i < 200000; ++i) {
    // The count of decimals is drawn from the same engine, interleaved with the values.
    const int n = decimals(values.engine());
    // fmod keeps the sign and at most nine integer digits, so with up to five decimals the rounded
    // value fits in the fifteen digits the writer keeps.
    const double x = std::fmod(values.Next(), 1e9);
    const double r = RoundHalfEven(x, n);
    const std::string text = FormatGeneral(r);
    // The text must read back bit-for-bit to the rounded Double, through both readers.
    ASSERT_EQ(ReadLeadingNumber(text), r) << std::hexfloat << x << ", " << n << " -> " << text;
    ASSERT_EQ(ReadDouble(text), r) << text;
  }
}

TEST(NumberTextProperties, FormatGeneralOfASingleReadsBackAsTheSingleCutToSevenDigits) {
  std::mt19937 engine(75);
  for (int i = 0; i < 200000; ++i) {
    float x;
    do {
      // Every 32-bit pattern is a possible Single; infinities and NaNs are drawn again.
      x = std::bit_cast<float>(static_cast<std::uint32_t>(engine()));
    } while (!std::isfinite(x));
    const std::string text = FormatGeneral(x);
    // Seven digits for Singles, matching the writer's cut.
    const float expected = CutToSignificantDigits(x, 7);
    ASSERT_EQ(ReadSingle(text), expected) << std::hexfloat << x << " -> \"" << text << '"';
  }
}

TEST(NumberTextProperties, WritersUseTheFixedFormOnly) {
  GeneratedDoubles values(3180);
  for (int i = 0; i < 50000; ++i) {
    const double x = values.Next();
    for (const std::string& text : {FormatGeneral(x), FormatSignedBlank(x)}) {
      // Only blank, signs, point, digits and a capital E may appear; no lower-case e, and no
      // comma.
      ASSERT_EQ(text.find_first_not_of(" -+.0123456789E"), std::string::npos) << text;
      // When there is no E, e is npos and substr keeps the whole text as the mantissa.
      const std::size_t e = text.find('E');
      const std::string mantissa = text.substr(0, e);
      if (mantissa.find('.') != std::string::npos) {
        // A mantissa with a point ends in neither a zero nor a bare point.
        ASSERT_NE(mantissa.back(), '0') << "trailing zero in " << text;
        ASSERT_NE(mantissa.back(), '.') << text;
      }
      if (e != std::string::npos) {
        // E, sign and at least two digits make at least four characters from the E to the end.
        ASSERT_GE(text.size() - e, 4u) << "two exponent digits: " << text;
      }
    }
  }
}

}  // namespace
}  // namespace veltrane
