// SPDX-License-Identifier: MIT
// Busbar and rod weight and price texts, as the main window's buttons show them.
#include "core/stock.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/rule_name.h"
#include "tests/stock_rows.h"

namespace veltrane {
namespace {

// Held as a std::string so the case tables below can list it beside other expected texts and
// compare it with what the functions return.
const std::string kOverflow(kOverflowText);

using testkit::BusbarRow;
using testkit::RodRow;

// The contract's examples, as the header writes them.
TEST(StockHeaderExamples, HoldAsWritten) {
  // Weight texts come back bare, while the price texts below carry a leading blank where a minus
  // sign would go.
  EXPECT_EQ(BusbarWeightText("1000", "40", "10"), "3.56");
  EXPECT_EQ(BusbarWeightText("1000", "50", "5"), "2.22");
  EXPECT_EQ(BusbarWeightText("", "", ""), "0");
  EXPECT_EQ(BusbarWeightText("-1000", "40", "10"), "-3.56");
  EXPECT_EQ(BusbarWeightText("1e200", "1e200", "1"), "溢出");
  EXPECT_EQ(RodWeightText("1000", "20"), "2.8");
  EXPECT_EQ(RodWeightText("100", "10"), "0.07");
  EXPECT_EQ(RodWeightText("1000", "-20"), "2.8");
  EXPECT_EQ(PriceText("3.56", "70"), " 249.2");
  EXPECT_EQ(PriceText("0.01", "70"), " .7");
  EXPECT_EQ(PriceText("3.56", ""), " 0");
}

class BusbarRowTest : public ::testing::TestWithParam<BusbarRow> {};

TEST_P(BusbarRowTest, WeightAndPriceTexts) {
  const BusbarRow& row = GetParam();
  // The price is taken from this text rather than from a number, so it follows the rounded weight:
  // 2.22 x 70 = 155.4 in the tie row, not 2.225 x 70.
  const std::string weight = BusbarWeightText(row.length, row.width, row.thickness);
  EXPECT_EQ(weight, row.weight);
  // The price is computed from the weight text as the field shows it.
  EXPECT_EQ(PriceText(weight, row.unitPrice), row.price);
}

// RuleName turns each row's rule into the case name, so a failure reads, for example,
// Busbar/BusbarRowTest.WeightAndPriceTexts/weight_rounds_to_the_nearer_cent.
INSTANTIATE_TEST_SUITE_P(Busbar, BusbarRowTest, ::testing::ValuesIn(testkit::kBusbarRows),
                         testkit::RuleName());

class RodRowTest : public ::testing::TestWithParam<RodRow> {};

TEST_P(RodRowTest, WeightAndPriceTexts) {
  const RodRow& row = GetParam();
  const std::string weight = RodWeightText(row.length, row.diameter);
  EXPECT_EQ(weight, row.weight);
  EXPECT_EQ(PriceText(weight, row.unitPrice), row.price);
}

INSTANTIATE_TEST_SUITE_P(Rod, RodRowTest, ::testing::ValuesIn(testkit::kRodRows), testkit::RuleName());

TEST(BusbarTest, OverflowIsWrittenAsOverflowText) {
  struct Case {
    const char* rule;
    const char* length;
    const char* width;
    const char* thickness;
    std::string weight;
  };
  // A reading past the double range counts as overflow even when a zero factor follows, and a zero
  // later on does not undo a product that overflowed. Inside the range, 1e300 x 8.9e-6 is written
  // in exponent form as 8.9E+294.
  const Case cases[] = {
      // clang-format off
      {"product beyond the range", "1e200", "1e200", "1", kOverflow},
      {"negative product beyond the range", "-1e200", "1e200", "1", kOverflow},
      {"reading beyond the range", "1e309", "1", "1", kOverflow},
      {"reading beyond the range times zero", "1e309", "0", "0", kOverflow},
      {"overflowed first product is not undone by a zero", "1e200", "1e200", "0", kOverflow},
      // clang-format on
      {"volume whose 15-digit cut leaves the range", "1.7976931348623157e308", "1", "1", kOverflow},
      {"large volume inside the range still gives a figure", "1e300", "1", "1", "8.9E+294"},
  };
  // SCOPED_TRACE adds the rule to any failure inside the loop, so the failing case is named.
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
  // Half of 1e200 squared is 2.5e399, beyond the largest double near 1.8e308, though the diameter
  // itself is in range.
  const Case cases[] = {
      // clang-format off
      {"diameter beyond the range", "1", "1e309"},
      {"length beyond the range", "1e309", "20"},
      {"square of the radius beyond the range", "1", "1e200"},
      {"volume beyond the range", "1e300", "1e10"},
      {"infinite length times zero section", "1e309", ""},
      // clang-format on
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
  // An overflow text given as the weight passes straight through to the price. A figure in
  // exponent form still keeps the price's leading blank, as in " 1.5E+300".
  const Case cases[] = {
      // clang-format off
      {"overflowed weight gives an overflowed price", kOverflow, "70", kOverflow},
      {"weight times a huge unit price", "3.56", "1e308", kOverflow},
      {"unit price beyond the range", "3.56", "1e309", kOverflow},
      {"unit price beyond the range times zero weight", "0", "1e309", kOverflow},
      {"weight text beyond the range", "1e309", "70", kOverflow},
      {"large price inside the range still gives a figure", "1E+300", "1.5", " 1.5E+300"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(PriceText(c.weight, c.unitPrice), c.price);
  }
}

}  // namespace
}  // namespace veltrane
