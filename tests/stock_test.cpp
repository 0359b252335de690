// Busbar and rod weight and price texts, as the main window's buttons show them.
#include "core/stock.h"

#include <gtest/gtest.h>

#include <string>

#include "core/numtext.h"

namespace veltrane {
namespace {

const std::string kOverflow(kOverflowText);

// One press of the busbar button: the fields' texts in, the weight and price
// texts out. The volume text is never shown; the row carries it so that the
// 15-digit cut that the weight rests on is checked too.
struct BusbarCase {
  const char* rule;
  const char* length;
  const char* width;
  const char* thickness;
  const char* unitPrice;
  const char* volumeText;
  const char* weight;
  const char* price;
};

const BusbarCase kBusbarCases[] = {
    {"whole millimetres give a whole volume", "1000", "40", "10", "70", " 400000", "3.56",
     " 249.2"},
    {"weight rounds to the nearer cent", "2000", "60", "6", "70", " 720000", "6.41", " 448.7"},
    {"trailing zeros of weight and price are dropped", "1000", "100", "10", "70", " 1000000",
     "8.9", " 623"},
    {"weight exactly halfway goes to the even cent", "1000", "50", "5", "70", " 250000", "2.22",
     " 155.4"},
    {"weight below 1 kg keeps its zero before the point", "500", "30", "5", "70", " 75000",
     "0.67", " 46.9"},
    {"price below 1 yuan has no zero before the point", "10", "10", "10", "70", " 1000", "0.01",
     " .7"},
    {"price carries the decimals its product needs", "1000", "40", "10", "68.5", " 400000",
     "3.56", " 243.86"},
    {"price is not rounded to the fen", "3000", "120", "10", "72.3", " 3600000", "32.04",
     " 2316.492"},
    {"empty fields give zero weight and price", "", "", "", "70", " 0", "0", " 0"},
    {"empty unit price gives a zero price", "1000", "40", "10", "", " 400000", "3.56", " 0"},
    {"negative length gives negative weight and price", "-1000", "40", "10", "70", "-400000",
     "-3.56", "-249.2"},
    {"unit after the number and blanks around it are ignored", "1000mm", " 40 ", "10", "70",
     " 400000", "3.56", " 249.2"},
    {"blank inside is ignored and a comma ends the number", "1 000", "40,5", "10", "70",
     " 400000", "3.56", " 249.2"},
    {"volume a rounding error above a tie is cut back to the tie", "0.4", "0.4", "1562500", "70",
     " 250000", "2.22", " 155.4"},
    {"negative zero volume gives weight 0", "-1000", "", "10", "70", " 0", "0", " 0"},
    {"negative weight times empty unit price is a plain zero", "-1000", "40", "10", "", "-400000",
     "-3.56", " 0"},
    {"negative weight times zero unit price is a plain zero", "-1000", "40", "10", "0",
     "-400000", "-3.56", " 0"},
};

TEST(BusbarTest, WeightAndPriceTexts) {
  for (const BusbarCase& c : kBusbarCases) {
    SCOPED_TRACE(c.rule);
    const double volumeMm3 =
        ReadLeadingNumber(c.length) * ReadLeadingNumber(c.width) * ReadLeadingNumber(c.thickness);
    EXPECT_EQ(FormatSignedBlank(volumeMm3), c.volumeText);

    const std::string weight = BusbarWeightText(c.length, c.width, c.thickness);
    EXPECT_EQ(weight, c.weight);
    // The price is computed from the weight text as the field shows it.
    EXPECT_EQ(PriceText(weight, c.unitPrice), c.price);
  }
}

struct RodCase {
  const char* rule;
  const char* length;
  const char* diameter;
  const char* unitPrice;
  const char* volumeText;
  const char* weight;
  const char* price;
};

const RodCase kRodCases[] = {
    {"section uses pi as 3.1415926", "1000", "20", "70", " 314159.26", "2.8", " 196"},
    {"volume is cut to 15 digits before the weight", "100", "10", "70", " 7853.9815", "0.07",
     " 4.9"},
    {"price keeps three decimals", "500", "30", "68.5", " 353429.1675", "3.15", " 215.775"},
    {"weight above 10 kg", "1000", "50", "70", " 1963495.375", "17.48", " 1223.6"},
    {"long thin rod", "2000", "16", "70", " 402123.8528", "3.58", " 250.6"},
    {"pi has eight digits, not full precision", "100000", "1000", "70", " 78539815000",
     "699004.35", " 48930304.5"},
    {"empty diameter gives zero weight and price", "1000", "", "70", " 0", "0", " 0"},
    {"negative diameter weighs as the positive one", "1000", "-20", "70", " 314159.26", "2.8",
     " 196"},
    {"negative length gives negative weight and price", "-1000", "20", "70", "-314159.26",
     "-2.8", "-196"},
    {"negative zero volume gives weight 0", "-1000", "", "70", " 0", "0", " 0"},
};

TEST(RodTest, WeightAndPriceTexts) {
  for (const RodCase& c : kRodCases) {
    SCOPED_TRACE(c.rule);
    const double radiusMm = ReadLeadingNumber(c.diameter) / 2;
    const double volumeMm3 = ReadLeadingNumber(c.length) * (radiusMm * radiusMm * 3.1415926);
    EXPECT_EQ(FormatSignedBlank(volumeMm3), c.volumeText);

    const std::string weight = RodWeightText(c.length, c.diameter);
    EXPECT_EQ(weight, c.weight);
    EXPECT_EQ(PriceText(weight, c.unitPrice), c.price);
  }
}

TEST(BusbarTest, OverflowIsWrittenAsOverflowText) {
  struct Case {
    const char* rule;
    const char* length;
    const char* width;
    const char* thickness;
    std::string weight;
  };
  const Case cases[] = {
      {"product beyond the range", "1e200", "1e200", "1", kOverflow},
      {"negative product beyond the range", "-1e200", "1e200", "1", kOverflow},
      {"reading beyond the range", "1e309", "1", "1", kOverflow},
      {"reading beyond the range times zero", "1e309", "0", "0", kOverflow},
      {"overflowed first product is not undone by a zero", "1e200", "1e200", "0", kOverflow},
      {"volume whose 15-digit cut leaves the range", "1.7976931348623157e308", "1", "1",
       kOverflow},
      {"large volume inside the range still gives a figure", "1e300", "1", "1", "8.9E+294"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(BusbarWeightText(c.length, c.width, c.thickness), c.weight);
  }
}

TEST(RodTest, OverflowIsWrittenAsOverflowText) {
  struct Case {
    const char* rule;
    const char* length;
    const char* diameter;
  };
  const Case cases[] = {
      {"diameter beyond the range", "1", "1e309"},
      {"length beyond the range", "1e309", "20"},
      {"square of the radius beyond the range", "1", "1e200"},
      {"volume beyond the range", "1e300", "1e10"},
      {"infinite length times zero section", "1e309", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(RodWeightText(c.length, c.diameter), kOverflow);
  }
}

TEST(PriceTest, OverflowIsWrittenAsOverflowText) {
  struct Case {
    const char* rule;
    std::string weight;
    const char* unitPrice;
    std::string price;
  };
  const Case cases[] = {
      {"overflowed weight gives an overflowed price", kOverflow, "70", kOverflow},
      {"weight times a huge unit price", "3.56", "1e308", kOverflow},
      {"unit price beyond the range", "3.56", "1e309", kOverflow},
      {"unit price beyond the range times zero weight", "0", "1e309", kOverflow},
      {"weight text beyond the range", "1e309", "70", kOverflow},
      {"large price inside the range still gives a figure", "1E+300", "1.5", " 1.5E+300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(PriceText(c.weight, c.unitPrice), c.price);
  }
}

}  // namespace
}  // namespace veltrane
