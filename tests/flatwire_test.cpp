// SPDX-License-Identifier: MIT
// Flat wire sizes, materials and the recompute chain through the window's fields.
#include "core/flatwire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/numtext.h"
#include "tests/rule_name.h"

namespace veltrane {
namespace {

enum class Field { kArea, kWeight, kResistance };

struct Write {
  Field field;
  std::string text;
  int depth;     // 1 for the run that the test (or the window's handler) started
  bool changed;  // the text differed from what the field showed
  bool operator==(const Write&) const = default;
};

void PrintTo(const Write& write, std::ostream* os) {
  static const char* const kNames[] = {"area", "weight", "resistance"};
  *os << kNames[static_cast<int>(write.field)] << " \"" << write.text << "\" depth "
      << write.depth << (write.changed ? " changed" : " same");
}

constexpr bool kChanged = true;
constexpr bool kSame = false;

Write Area(std::string text, int depth, bool changed) {
  return {Field::kArea, std::move(text), depth, changed};
}
Write Weight(std::string text, int depth, bool changed) {
  return {Field::kWeight, std::move(text), depth, changed};
}
Write Resistance(std::string text, int depth, bool changed) {
  return {Field::kResistance, std::move(text), depth, changed};
}

// The window's three result fields. Like the window, a new non-empty area
// text is read back into area and runs main() again inside the write, a new
// non-empty weight text runs main() again, the resistance text runs nothing,
// and a write of the text already shown raises nothing. Every write is
// recorded with its nesting depth.
class WindowFields : public FlatWireOutput {
 public:
  // A plain recorder (reentrant = false) for states the window never reaches,
  // where re-running main() would not settle.
  explicit WindowFields(bool reentrant) : reentrant_(reentrant) {}

  void Attach(FlatWire& wire) { wire_ = &wire; }

  void SetAreaText(const std::string& text) override {
    if (Record(Field::kArea, text, areaText_) && reentrant_) AreaChanged(/*nested=*/true);
  }
  void SetWeightText(const std::string& text) override {
    if (Record(Field::kWeight, text, weightText_) && reentrant_) WeightChanged(/*nested=*/true);
  }
  void SetResistanceText(const std::string& text) override {
    Record(Field::kResistance, text, resistanceText_);
  }

  // What the user types: the field's Change runs the top-level recompute.
  void TypeLength(const std::string& text) {
    if (text == lengthText_) return;
    lengthText_ = text;
    if (text.empty()) return;
    if (const std::optional<float> length = ReadSingle(text)) {
      wire_->state().wireLength = *length;
      wire_->main();
    }
  }
  void TypeArea(const std::string& text) {
    if (text == areaText_) return;
    areaText_ = text;
    AreaChanged(/*nested=*/false);
  }
  void TypeWeight(const std::string& text) {
    if (text == weightText_) return;
    weightText_ = text;
    WeightChanged(/*nested=*/false);
  }

  // The fields as a reopened window shows them.
  void Clear() { areaText_ = lengthText_ = weightText_ = resistanceText_ = ""; }

  const std::string& areaText() const { return areaText_; }
  const std::string& lengthText() const { return lengthText_; }
  const std::string& weightText() const { return weightText_; }
  const std::string& resistanceText() const { return resistanceText_; }

  const std::vector<Write>& writes() const { return writes_; }
  void ClearWrites() { writes_.clear(); }
  int maxDepth() const {
    int depth = 0;
    for (const Write& write : writes_) depth = std::max(depth, write.depth);
    return depth;
  }

 private:
  // Records the write and stores the text; true when the text changed.
  bool Record(Field field, const std::string& text, std::string& shown) {
    const bool changed = text != shown;
    writes_.push_back({field, text, nesting_ + 1, changed});
    shown = text;
    return changed;
  }

  void AreaChanged(bool nested) {
    if (areaText_.empty()) return;
    const std::optional<float> area = ReadSingle(areaText_);
    if (!area) {
      // main() writes only readable texts; a typed one is the window's concern.
      if (nested) ADD_FAILURE() << "main wrote an unreadable area text: " << areaText_;
      return;
    }
    wire_->state().area = *area;
    Run(nested);
  }

  void WeightChanged(bool nested) {
    if (!weightText_.empty()) Run(nested);
  }

  void Run(bool nested) {
    // The window's chain settles by the third level; far deeper means two
    // texts are replacing each other, which would otherwise end in a crash.
    if (nesting_ >= kRunawayNesting) {
      ADD_FAILURE() << "the recompute chain does not settle";
      return;
    }
    if (nested) ++nesting_;
    wire_->main();
    if (nested) --nesting_;
  }

  static constexpr int kRunawayNesting = 10;

  bool reentrant_;
  FlatWire* wire_ = nullptr;
  int nesting_ = 0;
  std::string areaText_, lengthText_, weightText_, resistanceText_;
  std::vector<Write> writes_;
};

// The flat wire window just after its load step.
struct Window {
  explicit Window(bool reentrant = true) : fields(reentrant), wire(fields) {
    fields.Attach(wire);
    wire.ResetResistivity();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowFields fields;
  FlatWire wire;
};

float Single(const char* text) { return ReadSingle(text).value(); }

constexpr float kCopperResistivity = 0.02135f;
constexpr float kAluminiumResistivity = 0.0357f;

// The header's examples, as it writes them.
TEST(FlatWireHeaderExamples, HoldAsWritten) {
  Window window;
  window.wire.SelectThickness("1.40");
  EXPECT_EQ(window.wire.state().a, 1.39999998f);
  EXPECT_FALSE(window.fields.writes().empty()) << "main() ran";

  for (const char* text : {"1.4", "1.40 ", "请选择a"}) {
    window.fields.ClearWrites();
    window.wire.state().a = 0;
    window.wire.SelectThickness(text);
    EXPECT_EQ(window.wire.state().a, 0) << text;
    EXPECT_TRUE(window.fields.writes().empty()) << text;
  }

  Window worked;
  worked.wire.SelectThickness("1.40");
  worked.wire.SelectWidth("5.00");
  worked.fields.TypeLength("100");
  EXPECT_EQ(worked.wire.state().wireLength, 100);
  EXPECT_EQ(worked.wire.state().rho, MaterialTable[0].resistivity) << "copper";
  worked.fields.ClearWrites();
  worked.wire.main();
  const std::vector<Write> expected = {
      Area("6.785", 1, kSame),
      Weight("6.039", 1, kSame),
      Resistance("0.31466", 1, kSame),
  };
  EXPECT_EQ(worked.fields.writes(), expected);
}

TEST(FlatWireTablesTest, EachValueIsTheSingleNearestItsText) {
  for (const auto* table : {&ThicknessTable, &WidthTable}) {
    for (std::size_t i = 0; i < table->size(); ++i) {
      const SizeRow& row = (*table)[i];
      SCOPED_TRACE(std::string(row.text));
      EXPECT_EQ(row.value, ReadSingle(row.text));
      // The lists show the rows in this order, smallest first.
      if (i > 0) {
        EXPECT_LT((*table)[i - 1].value, row.value);
      }
    }
  }
  EXPECT_EQ(MaterialTable[0].text, "铜线");
  EXPECT_EQ(MaterialTable[0].resistivity, Single("0.02135"));
  EXPECT_EQ(MaterialTable[0].density, 8.9);
  EXPECT_EQ(MaterialTable[1].text, "铝线");
  EXPECT_EQ(MaterialTable[1].resistivity, Single("0.0357"));
  EXPECT_EQ(MaterialTable[1].density, 2.7);
}

TEST(FlatWireSelectionTest, EachTableTextSelectsItsOwnValue) {
  Window window;
  for (const SizeRow& row : ThicknessTable) {
    window.wire.SelectThickness(row.text);
    EXPECT_EQ(window.wire.state().a, ReadSingle(row.text)) << row.text;
  }
  for (const SizeRow& row : WidthTable) {
    window.wire.SelectWidth(row.text);
    EXPECT_EQ(window.wire.state().b, ReadSingle(row.text)) << row.text;
  }
  window.wire.SelectMaterial("铝线");
  EXPECT_EQ(window.wire.state().rho, kAluminiumResistivity);
  window.wire.SelectMaterial("铜线");
  EXPECT_EQ(window.wire.state().rho, kCopperResistivity);
}

TEST(FlatWireSelectionTest, TextMatchingNoRowChangesNothingAndWritesNothing) {
  enum List { kThickness, kWidth, kMaterial };
  struct Case {
    const char* rule;
    List list;
    const char* text;
  };
  const Case cases[] = {
      {"the list's prompt", kThickness, "请选择a"},
      {"the width list's prompt", kWidth, "请选择b"},
      {"a blank after the text", kThickness, "1.40 "},
      {"a blank before the text", kWidth, " 5.00"},
      {"one decimal only", kThickness, "1.4"},
      {"no decimals", kWidth, "5"},
      {"same number, other text", kWidth, "10.0"},
      {"full-width digits", kThickness, "１.40"},
      {"a thickness text given to the width list", kWidth, "1.40"},
      {"empty text", kThickness, ""},
      {"first character of a material", kMaterial, "铜"},
      {"material with a blank after it", kMaterial, "铝线 "},
  };
  Window window;
  window.wire.SelectThickness("2.24");
  window.wire.SelectWidth("10.00");
  window.fields.TypeLength("50");
  const FlatWireState before = window.wire.state();
  window.fields.ClearWrites();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    switch (c.list) {
      case kThickness: window.wire.SelectThickness(c.text); break;
      case kWidth: window.wire.SelectWidth(c.text); break;
      case kMaterial: window.wire.SelectMaterial(c.text); break;
    }
    const FlatWireState& after = window.wire.state();
    EXPECT_EQ(after.a, before.a);
    EXPECT_EQ(after.b, before.b);
    EXPECT_EQ(after.rho, before.rho);
    EXPECT_EQ(after.wireLength, before.wireLength);
    EXPECT_EQ(after.area, before.area);
    EXPECT_TRUE(window.fields.writes().empty());
  }
}

TEST(FlatWireLoadTest, LoadStepSetsCopperAndWritesNothing) {
  Window window;
  EXPECT_TRUE(window.fields.writes().empty());
  const FlatWireState& state = window.wire.state();
  EXPECT_EQ(state.rho, kCopperResistivity);
  EXPECT_EQ(state.a, 0);
  EXPECT_EQ(state.b, 0);
  EXPECT_EQ(state.wireLength, 0);
  EXPECT_EQ(state.area, 0);
}

TEST(FlatWireLoadTest, ReopeningKeepsSizesAndLengthAndResetsCopper) {
  Window window;
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  window.fields.TypeLength("100");
  window.wire.SelectMaterial("铝线");

  // Closing destroys the fields; the state object lives on.
  window.fields.Clear();
  window.fields.ClearWrites();
  window.wire.ResetResistivity();
  EXPECT_TRUE(window.fields.writes().empty());
  EXPECT_EQ(window.wire.state().rho, kCopperResistivity);
  EXPECT_EQ(window.wire.state().a, Single("1.40"));
  EXPECT_EQ(window.wire.state().b, 5.0f);
  EXPECT_EQ(window.wire.state().wireLength, 100.0f);
  EXPECT_EQ(window.wire.state().area, Single("6.785"));

  window.wire.SelectMaterial("铝线");
  EXPECT_EQ(window.fields.areaText(), "6.785");
  EXPECT_EQ(window.fields.weightText(), "1.832");
  EXPECT_EQ(window.fields.resistanceText(), "0.52616");
  EXPECT_EQ(window.fields.lengthText(), "");
}

// From the opened window, a length typed before any size: band 1 with b = 0
// gives a negative area, and each new text re-runs the recompute inside its
// write until every field repeats itself.
TEST(FlatWireChainTest, LengthBeforeAnySizeNestsThreeDeep) {
  Window window;
  window.fields.TypeLength("100");
  const std::vector<Write> expected = {
      Area("-0.215", 1, kChanged),
      Area("-0.215", 2, kSame),
      Weight("-0.191", 2, kChanged),
      Area("-0.215", 3, kSame),
      Weight("-0.191", 3, kSame),
      Resistance("-9.93023", 3, kChanged),
      Resistance("-9.93023", 2, kSame),
      Weight("-0.191", 1, kSame),
      Resistance("-9.93023", 1, kSame),
  };
  EXPECT_EQ(window.fields.writes(), expected);
  EXPECT_EQ(window.wire.state().area, Single("-0.215"));

  // A thickness in the same band changes no text; the width then does.
  window.wire.SelectThickness("1.40");
  EXPECT_EQ(window.fields.areaText(), "-0.215");
  EXPECT_EQ(window.fields.weightText(), "-0.191");
  EXPECT_EQ(window.fields.resistanceText(), "-9.93023");
  window.wire.SelectWidth("5.00");
  EXPECT_EQ(window.fields.areaText(), "6.785");
  EXPECT_EQ(window.fields.weightText(), "6.039");
  EXPECT_EQ(window.fields.resistanceText(), "0.31466");
}

TEST(FlatWireChainTest, WorkedSequenceFromOpening) {
  struct Step {
    const char* user;
    std::function<void(Window&)> act;
    const char* areaText;
    const char* weightText;
    const char* resistanceText;
    float a, b, rho, wireLength, area;
    std::vector<Write> writes;  // checked when not empty
  };
  const Step steps[] = {
      {"opens the window", [](Window&) {}, "", "", "", 0, 0, kCopperResistivity, 0, 0, {}},
      {"picks 1.40",
       [](Window& w) { w.wire.SelectThickness("1.40"); },
       "-0.215",
       "0",
       "0",
       1.4f,
       0,
       kCopperResistivity,
       0,
       -0.215f,
       {
           Area("-0.215", 1, kChanged),
           Area("-0.215", 2, kSame),
           Weight("0", 2, kChanged),
           Area("-0.215", 3, kSame),
           Weight("0", 3, kSame),
           Resistance("0", 3, kChanged),
           Resistance("0", 2, kSame),
           Weight("0", 1, kSame),
           Resistance("0", 1, kSame),
       }},
      {"picks 5.00",
       [](Window& w) { w.wire.SelectWidth("5.00"); },
       "6.785",
       "0",
       "0",
       1.4f,
       5,
       kCopperResistivity,
       0,
       6.785f,
       {
           Area("6.785", 1, kChanged),
           Area("6.785", 2, kSame),
           Weight("0", 2, kSame),
           Resistance("0", 2, kSame),
           Weight("0", 1, kSame),
           Resistance("0", 1, kSame),
       }},
      {"types 1",
       [](Window& w) { w.fields.TypeLength("1"); },
       "6.785",
       "0.06",
       "0.00315",
       1.4f,
       5,
       kCopperResistivity,
       1,
       6.785f,
       {
           Area("6.785", 1, kSame),
           Weight("0.06", 1, kChanged),
           Area("6.785", 2, kSame),
           Weight("0.06", 2, kSame),
           Resistance("0.00315", 2, kChanged),
           Resistance("0.00315", 1, kSame),
       }},
      {"types 0", [](Window& w) { w.fields.TypeLength("10"); }, "6.785", "0.604", "0.03147", 1.4f,
       5, kCopperResistivity, 10, 6.785f, {}},
      {"types 0 again", [](Window& w) { w.fields.TypeLength("100"); }, "6.785", "6.039",
       "0.31466", 1.4f, 5, kCopperResistivity, 100, 6.785f, {}},
      {"picks aluminium", [](Window& w) { w.wire.SelectMaterial("铝线"); }, "6.785", "1.832",
       "0.52616", 1.4f, 5, kAluminiumResistivity, 100, 6.785f, {}},
  };

  Window window;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.user);
    window.fields.ClearWrites();
    step.act(window);
    EXPECT_EQ(window.fields.areaText(), step.areaText);
    EXPECT_EQ(window.fields.weightText(), step.weightText);
    EXPECT_EQ(window.fields.resistanceText(), step.resistanceText);
    const FlatWireState& state = window.wire.state();
    EXPECT_EQ(state.a, step.a);
    EXPECT_EQ(state.b, step.b);
    EXPECT_EQ(state.rho, step.rho);
    EXPECT_EQ(state.wireLength, step.wireLength);
    EXPECT_EQ(state.area, step.area);
    if (!step.writes.empty()) {
      EXPECT_EQ(window.fields.writes(), step.writes);
    }
    EXPECT_LE(window.fields.maxDepth(), 3);
  }
}

TEST(FlatWireChainTest, DeletingTheLengthKeyByKeyStopsAtTheLastNonEmptyText) {
  Window window;
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  for (const char* text : {"1", "10", "100", "10", "1"}) window.fields.TypeLength(text);
  window.fields.ClearWrites();
  window.fields.TypeLength("");
  EXPECT_TRUE(window.fields.writes().empty());
  EXPECT_EQ(window.wire.state().wireLength, 1.0f);
  EXPECT_EQ(window.fields.weightText(), "0.06");
  EXPECT_EQ(window.fields.resistanceText(), "0.00315");
}

struct ResultsRow {
  const char* rule;
  const char* material;  // nullptr: copper as loaded
  const char* thickness;
  const char* width;   // nullptr: not picked
  const char* length;  // nullptr: not typed
  const char* area;
  const char* weight;
  const char* resistance;
};
constexpr ResultsRow kResultsRows[] = {
    {"copper over 100 m", nullptr, "1.40", "5.00", "100", "6.785", "6.039", "0.31466"},
    {"aluminium keeps the area, lighter and more resistive", "铝线", "1.40", "5.00", "100",
     "6.785", "1.832", "0.52616"},
    {"2.24 is no more than band 3's bound: band 2 deduction", "铝线", "2.24", "10.00", "50",
     "22.037", "2.975", "0.081"},
    {"3.55 is no more than band 4's bound: band 3 deduction", nullptr, "3.55", "8.00", "10",
     "27.85", "2.479", "0.00767"},
    {"3.75 takes band 4's deduction", nullptr, "3.75", "8.00", "10", "29.14", "2.593",
     "0.00733"},
    {"Single of 2.65 lies above it, so 10.7125 rounds up", nullptr, "2.65", "4.25", nullptr,
     "10.713", "0", "0"},
    {"Single of 3.55 lies below it, so 4.2225 rounds down", nullptr, "1.25", "3.55", nullptr,
     "4.222", "0", "0"},
    {"exact tie at the third decimal goes to even", nullptr, "1.25", "3.75", nullptr, "4.472",
     "0", "0"},
    {"resistance is a Single: seven digits", nullptr, "1.12", "3.55", "100000", "3.761",
     "3347.29", "567.6682"},
    {"weight multiplies left to right: length x area, x density, / 1000", "铝线", "1.40",
     "10.60", "600", "14.625", "23.692", "1.46462"},
    {"copper weight divides by 1000 last", nullptr, "1.40", "10.60", "440", "14.625", "57.272",
     "0.64232"},
    {"a thickness alone shows minus its band's deduction", nullptr, "2.24", nullptr, nullptr,
     "-0.363", "0", "0"},
    {"a negative area over length 0 gives plain zeros", nullptr, "2.24", nullptr, "0", "-0.363",
     "0", "0"},
};

void PrintTo(const ResultsRow& row, std::ostream* os) { *os << row.rule; }

class FlatWireResultsRowTest : public ::testing::TestWithParam<ResultsRow> {};

TEST_P(FlatWireResultsRowTest, AreaWeightAndResistanceTexts) {
  const ResultsRow& c = GetParam();
  Window window;
  if (c.material) window.wire.SelectMaterial(c.material);
  window.wire.SelectThickness(c.thickness);
  if (c.width) window.wire.SelectWidth(c.width);
  if (c.length) window.fields.TypeLength(c.length);
  EXPECT_EQ(window.fields.areaText(), c.area);
  EXPECT_EQ(window.fields.weightText(), c.weight);
  EXPECT_EQ(window.fields.resistanceText(), c.resistance);
  EXPECT_LE(window.fields.maxDepth(), 3);
}

INSTANTIATE_TEST_SUITE_P(FlatWireResults, FlatWireResultsRowTest, ::testing::ValuesIn(kResultsRows),
                         testing::RuleName());

TEST(FlatWireResultsTest, WidthBeforeThicknessUsesTheFirstBand) {
  Window window;
  window.wire.SelectWidth("5.00");
  EXPECT_EQ(window.fields.areaText(), "-0.215");
  EXPECT_EQ(window.fields.weightText(), "0");
  EXPECT_EQ(window.fields.resistanceText(), "0");
}

// Weight and resistance come from the area as its text shows it, read back as
// a Single, not from b * a - d.
TEST(FlatWireResultsTest, AreaIsTheShownTextReadBack) {
  Window window;
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  window.fields.TypeLength("100");
  EXPECT_EQ(double(window.wire.state().area), 6.784999847412109);
}

// Whatever lands in the area or weight field, the recompute it raises puts the
// computed texts back, and the runs that were already under way compute from
// the restored area rather than from a value taken before their first write.
TEST(FlatWireChainTest, TypedResultIsReplacedByTheComputedText) {
  struct Case {
    const char* rule;
    Field field;
    const char* typed;
  };
  const Case cases[] = {
      {"a digit typed after the area", Field::kArea, "6.7851"},
      {"an area far from the computed one", Field::kArea, "1"},
      {"a negative area", Field::kArea, "-2"},
      {"one character of the area deleted", Field::kArea, "6.78"},
      {"a digit typed after the weight", Field::kWeight, "6.0391"},
      {"another weight", Field::kWeight, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Window window;
    window.wire.SelectThickness("1.40");
    window.wire.SelectWidth("5.00");
    window.fields.TypeLength("100");
    if (c.field == Field::kArea) {
      window.fields.TypeArea(c.typed);
    } else {
      window.fields.TypeWeight(c.typed);
    }
    EXPECT_EQ(window.fields.areaText(), "6.785");
    EXPECT_EQ(window.fields.weightText(), "6.039");
    EXPECT_EQ(window.fields.resistanceText(), "0.31466");
    EXPECT_EQ(window.wire.state().area, Single("6.785"));
    EXPECT_LE(window.fields.maxDepth(), 3);
  }
}

TEST(FlatWireChainTest, EmptiedResultFieldRecomputesNothing) {
  Window window;
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  window.fields.TypeLength("100");
  window.fields.ClearWrites();
  window.fields.TypeArea("");
  window.fields.TypeWeight("");
  EXPECT_TRUE(window.fields.writes().empty());
  EXPECT_EQ(window.wire.state().area, Single("6.785"));
}

TEST(FlatWireChainTest, PickingTheShownEntryAgainWritesTheSameTexts) {
  Window window;
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  window.fields.TypeLength("100");
  window.fields.ClearWrites();
  window.wire.SelectThickness("1.40");
  const std::vector<Write> expected = {
      Area("6.785", 1, kSame),
      Weight("6.039", 1, kSame),
      Resistance("0.31466", 1, kSame),
  };
  EXPECT_EQ(window.fields.writes(), expected);
}

// The deduction of the corner band each table thickness belongs to, decided
// by its place in the table rather than by comparing Singles.
double TableBandDeduction(std::size_t thicknessRow) {
  const std::string_view text = ThicknessTable[thicknessRow].text;
  if (text <= "1.60") return 0.215;
  if (text <= "2.24") return 0.363;
  if (text <= "3.55") return 0.55;
  return 0.86;
}

TEST(FlatWireResultsTest, EveryTablePairSettlesOnItsBandArea) {
  for (std::size_t i = 0; i < ThicknessTable.size(); ++i) {
    for (const SizeRow& width : WidthTable) {
      const SizeRow& thickness = ThicknessTable[i];
      SCOPED_TRACE(std::string(thickness.text) + " x " + std::string(width.text));
      Window window;
      window.fields.TypeLength("100");
      window.wire.SelectThickness(thickness.text);
      window.fields.ClearWrites();
      window.wire.SelectWidth(width.text);

      const double areaMm2 = double(width.value) * double(thickness.value) - TableBandDeduction(i);
      EXPECT_EQ(window.fields.areaText(), FormatGeneral(RoundHalfEven(areaMm2, 3)));
      EXPECT_EQ(window.wire.state().area, ReadSingle(window.fields.areaText()));
      // Exactly one band: the run the pick started writes the area once.
      EXPECT_EQ(std::count_if(window.fields.writes().begin(), window.fields.writes().end(),
                              [](const Write& w) { return w.field == Field::kArea && w.depth == 1; }),
                1);
      EXPECT_LE(window.fields.maxDepth(), 3);

      // Settled: one more run repeats every text.
      window.fields.ClearWrites();
      window.wire.main();
      for (const Write& write : window.fields.writes()) EXPECT_FALSE(write.changed);
    }
  }
}

// Thicknesses that no table row holds, set directly, with a recorder that
// does not re-run the recompute: values between two bands' bounds would make
// the window's chain alternate between two area texts without end.
TEST(FlatWireBandsTest, ThicknessOutsideTheTableMeetsTwoBandsOrNone) {
  struct Case {
    const char* rule;
    float a;
    std::vector<double> deductions;  // of the bands met, in band order
  };
  const Case cases[] = {
      {"just above 2.24 meets bands 2 and 3", std::nextafter(2.24f, 3.0f), {0.363, 0.55}},
      {"just below 2.241 meets bands 2 and 3", std::nextafter(2.241f, 2.0f), {0.363, 0.55}},
      {"just above 3.55 meets bands 3 and 4", std::nextafter(3.55f, 4.0f), {0.55, 0.86}},
      {"exactly 1.61 meets no band", 1.61f, {}},
      {"just below 1.61 is band 1", std::nextafter(1.61f, 0.0f), {0.215}},
      {"just above 1.61 is band 2", std::nextafter(1.61f, 2.0f), {0.363}},
      {"exactly 5.61 meets no band", 5.61f, {}},
      {"beyond 5.61 meets no band", 6.0f, {}},
      {"negative thickness is band 1", -1.0f, {0.215}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Window window(/*reentrant=*/false);
    window.wire.state().a = c.a;
    window.wire.state().b = 5;
    window.wire.main();

    std::vector<std::string> areaTexts;
    for (const Write& write : window.fields.writes()) {
      if (write.field == Field::kArea) areaTexts.push_back(write.text);
    }
    std::vector<std::string> expected;
    for (double deduction : c.deductions) {
      expected.push_back(FormatGeneral(RoundHalfEven(5.0 * double(c.a) - deduction, 3)));
    }
    EXPECT_EQ(areaTexts, expected);
  }
}

TEST(FlatWireBandsTest, AllWritesComeInOrderAreaWeightResistance) {
  Window window(/*reentrant=*/false);
  window.wire.state().a = std::nextafter(2.24f, 3.0f);
  window.wire.state().b = 5;
  window.wire.state().wireLength = 10;
  window.wire.state().area = 11.2f;
  window.wire.main();
  ASSERT_EQ(window.fields.writes().size(), 4u);
  EXPECT_EQ(window.fields.writes()[0].field, Field::kArea);
  EXPECT_EQ(window.fields.writes()[1].field, Field::kArea);
  EXPECT_NE(window.fields.writes()[0].text, window.fields.writes()[1].text);
  EXPECT_EQ(window.fields.writes()[2].field, Field::kWeight);
  EXPECT_EQ(window.fields.writes()[3].field, Field::kResistance);
}

TEST(FlatWireResultsTest, ZeroAreaLeavesTheResistanceUnwritten) {
  Window window(/*reentrant=*/false);
  window.wire.state().a = 1.61f;  // no band, so the area stays 0
  window.wire.state().wireLength = 100;
  window.wire.main();
  const std::vector<Write> expected = {Weight("0", 1, kChanged)};
  EXPECT_EQ(window.fields.writes(), expected);
}

TEST(FlatWireResultsTest, ResistivityOfNoMaterialWritesNoWeight) {
  WindowFields fields(/*reentrant=*/true);
  FlatWire wire(fields);  // no load step: rho is still 0
  fields.Attach(wire);
  wire.SelectWidth("5.00");
  for (const Write& write : fields.writes()) EXPECT_NE(write.field, Field::kWeight);
  EXPECT_EQ(fields.areaText(), "-0.215");
  EXPECT_EQ(fields.resistanceText(), "0");
}

}  // namespace
}  // namespace veltrane
