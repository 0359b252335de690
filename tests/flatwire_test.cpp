// SPDX-License-Identifier: MIT
// Flat wire sizes, materials, and the recompute chain through the flat wire
// window's fields.
#include "core/flatwire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/numtext.h"
#include "tests/rule_name.h"
#include "ui/form4_fields.h"

namespace veltrane {
namespace {

using Field = Form4Fields::Field;

// One text the fields write into a widget, with how deep in the chain of
// nested Change reactions the write ran.
struct NestedWrite {
  Field field;
  std::string text;
  int depth;     // 1 for the run that the test (or the window's handler) started
  bool changed;  // the text differed from what the field showed
  bool operator==(const NestedWrite&) const = default;
};

void PrintTo(const NestedWrite& write, std::ostream* os) {
  static const char* const kNames[] = {"Text1", "Text2", "Text3", "Text4"};
  *os << kNames[static_cast<int>(write.field)] << " \"" << write.text << "\" depth " << write.depth
      << (write.changed ? " changed" : " same");
}

constexpr bool kChanged = true;
constexpr bool kSame = false;

NestedWrite Area(std::string text, int depth, bool changed) {
  return {Field::Text1, std::move(text), depth, changed};
}
NestedWrite Weight(std::string text, int depth, bool changed) {
  return {Field::Text3, std::move(text), depth, changed};
}
NestedWrite Resistance(std::string text, int depth, bool changed) {
  return {Field::Text4, std::move(text), depth, changed};
}

// The nested writes of a log, and how deep the deepest ran.
class NestedWriteLog {
 public:
  const std::vector<NestedWrite>& writes() const { return writes_; }
  void ClearWrites() { writes_.clear(); }
  int maxDepth() const {
    int depth = 0;
    for (const NestedWrite& write : writes_) depth = std::max(depth, write.depth);
    return depth;
  }

 protected:
  std::vector<NestedWrite> writes_;
};

// The flat wire window's fields, as the window holds them: the texts the
// widgets would show are kept from the callback alone, as the window's
// widgets are, and each write is logged with how deep it runs. The depth is
// counted here, around each of the fields' writes; the fields keep no count.
class LoggedFields : public Form4Fields, public NestedWriteLog {
 public:
  // `load`: the window's load step; without it rho is still 0.
  explicit LoggedFields(bool load = true)
      : Form4Fields([this](Field field, const std::string& text) { Shown(field, text); }) {
    if (load) Load();
  }

  void SetAreaText(const std::string& text) override {
    Nested([&] { Form4Fields::SetAreaText(text); });
  }
  void SetWeightText(const std::string& text) override {
    Nested([&] { Form4Fields::SetWeightText(text); });
  }
  void SetResistanceText(const std::string& text) override {
    Nested([&] { Form4Fields::SetResistanceText(text); });
  }

  // What the user does: the field's widget takes the text, and the window
  // hands it to the fields.
  void Type(Field field, const std::string& text) {
    shown_[Index(field)] = text;
    Edited(field, text);
  }

  void TypeArea(const std::string& text) { Type(Field::Text1, text); }
  void TypeLength(const std::string& text) { Type(Field::Text2, text); }
  void TypeWeight(const std::string& text) { Type(Field::Text3, text); }

  // The window's load: its widgets are made anew, empty.
  void Reopen() {
    shown_ = {};
    Load();
  }

  // What the widget of `field` shows; always what the fields hold.
  const std::string& shown(Field field) const {
    EXPECT_EQ(shown_[Index(field)], text(field)) << "the callback left a widget behind";
    return shown_[Index(field)];
  }
  const std::string& areaText() const { return shown(Field::Text1); }
  const std::string& lengthText() const { return shown(Field::Text2); }
  const std::string& weightText() const { return shown(Field::Text3); }
  const std::string& resistanceText() const { return shown(Field::Text4); }

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

  void Shown(Field field, const std::string& text) {
    std::string& widget = shown_[Index(field)];
    writes_.push_back({field, text, depth_, text != widget});
    widget = text;
  }

  void Nested(const std::function<void()>& write) {
    // The window's chain settles by the third level; far deeper means two
    // texts are replacing each other, which would otherwise end in a crash.
    if (depth_ >= kRunawayDepth) {
      ADD_FAILURE() << "the recompute chain does not settle";
      return;
    }
    ++depth_;
    write();
    --depth_;
  }

  static constexpr int kRunawayDepth = 10;

  int depth_ = 0;
  std::array<std::string, 4> shown_;
};

// Records what main() writes and re-runs nothing: for states the window never
// reaches, where re-running main() would not settle.
class Recorder : public FlatWireOutput, public NestedWriteLog {
 public:
  void SetAreaText(const std::string& text) override { Record(Field::Text1, text); }
  void SetWeightText(const std::string& text) override { Record(Field::Text3, text); }
  void SetResistanceText(const std::string& text) override { Record(Field::Text4, text); }

 private:
  void Record(Field field, const std::string& text) {
    std::string& shown = shown_[static_cast<std::size_t>(field)];
    writes_.push_back({field, text, 1, text != shown});
    shown = text;
  }

  std::array<std::string, 4> shown_;
};

// The flat wire window just after its load step (or before it).
struct Window {
  explicit Window(bool load = true) : fields(load), wire(fields.flatWire()) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  LoggedFields fields;
  FlatWire& wire;
};

// The worked sequence up to a length of 100: 6.785 / 6.039 / 0.31466.
void PickSizesAndTypeLength100(Window& window) {
  window.wire.SelectThickness("1.40");
  window.wire.SelectWidth("5.00");
  window.fields.TypeLength("100");
}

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
    Window unpicked;
    unpicked.wire.SelectThickness(text);
    EXPECT_EQ(unpicked.wire.state().a, 0) << text;
    EXPECT_TRUE(unpicked.fields.writes().empty()) << text;
  }

  Window worked;
  worked.wire.SelectThickness("1.40");
  worked.wire.SelectWidth("5.00");
  worked.fields.TypeLength("100");
  EXPECT_EQ(worked.wire.state().wireLength, 100);
  EXPECT_EQ(worked.wire.state().rho, MaterialTable[0].resistivity) << "copper";
  worked.fields.ClearWrites();
  worked.wire.main();
  const std::vector<NestedWrite> expected = {
      Area("6.785", 1, kSame),
      Weight("6.039", 1, kSame),
      Resistance("0.31466", 1, kSame),
  };
  EXPECT_EQ(worked.fields.writes(), expected);
}

// The fields' header examples, as it writes them.
TEST(Form4FieldsHeaderExamples, HoldAsWritten) {
  Window window;
  window.fields.TypeLength("100");
  EXPECT_EQ(window.wire.state().wireLength, 100);
  EXPECT_FALSE(window.fields.writes().empty()) << "main() ran";
  EXPECT_FALSE(window.fields.KeptValue(Field::Text2).has_value());

  for (const char* text : {"", "-", "abc"}) {
    window.fields.ClearWrites();
    window.fields.TypeLength(text);
    EXPECT_EQ(window.fields.text(Field::Text2), text);
    EXPECT_EQ(window.wire.state().wireLength, 100) << text;
    EXPECT_TRUE(window.fields.writes().empty()) << text;
  }
  EXPECT_EQ(window.fields.KeptValue(Field::Text2), 100.0f) << "after abc";
  window.fields.TypeLength("12.5");
  EXPECT_FALSE(window.fields.KeptValue(Field::Text2).has_value());
  window.fields.TypeLength("");
  EXPECT_FALSE(window.fields.KeptValue(Field::Text2).has_value());

  // The first pick, write by write, as the class's comment draws it.
  Window picked;
  picked.wire.SelectThickness("1.40");
  ASSERT_GE(picked.fields.writes().size(), 6u);
  EXPECT_EQ(std::vector<NestedWrite>(picked.fields.writes().begin(), picked.fields.writes().begin() + 6),
            (std::vector<NestedWrite>{Area("-0.215", 1, kChanged), Area("-0.215", 2, kSame),
                                      Weight("0", 2, kChanged), Area("-0.215", 3, kSame),
                                      Weight("0", 3, kSame), Resistance("0", 3, kChanged)}));
  for (std::size_t i = 6; i < picked.fields.writes().size(); ++i) {
    EXPECT_FALSE(picked.fields.writes()[i].changed) << i;
  }
}

// Only the length and the cross-section are read; a reopened window's empty
// fields hold nothing unread.
TEST(Form4FieldsTest, KeptValueOnlyForAnUnreadableLengthOrCrossSection) {
  Window window;
  PickSizesAndTypeLength100(window);
  window.fields.TypeLength("1,5");
  window.fields.TypeWeight("x");  // put back by the recompute it raises
  window.fields.TypeArea("x");
  window.fields.Type(Field::Text4, "x");
  EXPECT_EQ(window.fields.weightText(), "6.039");
  EXPECT_EQ(window.fields.KeptValue(Field::Text1), Single("6.785"));
  EXPECT_EQ(window.fields.KeptValue(Field::Text2), 100.0f);
  EXPECT_FALSE(window.fields.KeptValue(Field::Text3).has_value()) << "the weight is not read";
  EXPECT_FALSE(window.fields.KeptValue(Field::Text4).has_value()) << "nor the resistance";

  window.fields.Reopen();
  for (const Field field : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
    EXPECT_EQ(window.fields.text(field), "");
    EXPECT_FALSE(window.fields.KeptValue(field).has_value());
  }
}

// A value read before is named only where a figure on the screen rests on
// it: not while the weight and the resistance are empty, in a window just
// opened (length 0) or reopened (the length before, 100), until a pick
// writes them from it.
TEST(Form4FieldsTest, KeptValueOnlyWhereAFigureShownRestsOnIt) {
  Window opened;
  opened.fields.TypeLength("abc");
  EXPECT_TRUE(opened.fields.Unreadable(Field::Text2));
  EXPECT_EQ(opened.fields.weightText(), "");
  EXPECT_FALSE(opened.fields.KeptValue(Field::Text2).has_value());

  Window reopened;
  PickSizesAndTypeLength100(reopened);
  reopened.fields.Reopen();
  reopened.fields.TypeLength("abc");
  EXPECT_TRUE(reopened.fields.Unreadable(Field::Text2));
  EXPECT_FALSE(reopened.fields.Unreadable(Field::Text3)) << "the weight is not read";
  EXPECT_FALSE(reopened.fields.KeptValue(Field::Text2).has_value());
  reopened.wire.SelectThickness("1.40");  // figures again, from the length kept
  EXPECT_EQ(reopened.fields.weightText(), "6.039");
  EXPECT_EQ(reopened.fields.KeptValue(Field::Text2), 100.0f);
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
      // clang-format off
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
      // clang-format on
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
  PickSizesAndTypeLength100(window);
  window.wire.SelectMaterial("铝线");

  // Closing destroys the widgets; the fields' state lives on.
  window.fields.ClearWrites();
  window.fields.Reopen();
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
  const std::vector<NestedWrite> expected = {
      Area("-0.215", 1, kChanged),      Area("-0.215", 2, kSame),   Weight("-0.191", 2, kChanged),
      Area("-0.215", 3, kSame),         Weight("-0.191", 3, kSame), Resistance("-9.93023", 3, kChanged),
      Resistance("-9.93023", 2, kSame), Weight("-0.191", 1, kSame), Resistance("-9.93023", 1, kSame),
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
    // The state after the step.
    float a;
    float b;
    float rho;
    float wireLength;
    float area;
    std::vector<NestedWrite> writes = {};  // checked when not empty
  };
  const Step steps[] = {
      {.user = "opens the window",
       .act = [](Window&) {},
       .areaText = "",
       .weightText = "",
       .resistanceText = "",
       .a = 0,
       .b = 0,
       .rho = kCopperResistivity,
       .wireLength = 0,
       .area = 0},
      {.user = "picks 1.40",
       .act = [](Window& w) { w.wire.SelectThickness("1.40"); },
       .areaText = "-0.215",
       .weightText = "0",
       .resistanceText = "0",
       .a = 1.4f,
       .b = 0,
       .rho = kCopperResistivity,
       .wireLength = 0,
       .area = -0.215f,
       .writes =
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
      {.user = "picks 5.00",
       .act = [](Window& w) { w.wire.SelectWidth("5.00"); },
       .areaText = "6.785",
       .weightText = "0",
       .resistanceText = "0",
       .a = 1.4f,
       .b = 5,
       .rho = kCopperResistivity,
       .wireLength = 0,
       .area = 6.785f,
       .writes =
           {
               Area("6.785", 1, kChanged),
               Area("6.785", 2, kSame),
               Weight("0", 2, kSame),
               Resistance("0", 2, kSame),
               Weight("0", 1, kSame),
               Resistance("0", 1, kSame),
           }},
      {.user = "types 1",
       .act = [](Window& w) { w.fields.TypeLength("1"); },
       .areaText = "6.785",
       .weightText = "0.06",
       .resistanceText = "0.00315",
       .a = 1.4f,
       .b = 5,
       .rho = kCopperResistivity,
       .wireLength = 1,
       .area = 6.785f,
       .writes =
           {
               Area("6.785", 1, kSame),
               Weight("0.06", 1, kChanged),
               Area("6.785", 2, kSame),
               Weight("0.06", 2, kSame),
               Resistance("0.00315", 2, kChanged),
               Resistance("0.00315", 1, kSame),
           }},
      {.user = "types 0",
       .act = [](Window& w) { w.fields.TypeLength("10"); },
       .areaText = "6.785",
       .weightText = "0.604",
       .resistanceText = "0.03147",
       .a = 1.4f,
       .b = 5,
       .rho = kCopperResistivity,
       .wireLength = 10,
       .area = 6.785f},
      {.user = "types 0 again",
       .act = [](Window& w) { w.fields.TypeLength("100"); },
       .areaText = "6.785",
       .weightText = "6.039",
       .resistanceText = "0.31466",
       .a = 1.4f,
       .b = 5,
       .rho = kCopperResistivity,
       .wireLength = 100,
       .area = 6.785f},
      {.user = "picks aluminium",
       .act = [](Window& w) { w.wire.SelectMaterial("铝线"); },
       .areaText = "6.785",
       .weightText = "1.832",
       .resistanceText = "0.52616",
       .a = 1.4f,
       .b = 5,
       .rho = kAluminiumResistivity,
       .wireLength = 100,
       .area = 6.785f},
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
    {"aluminium keeps the area, lighter and more resistive", "铝线", "1.40", "5.00", "100", "6.785", "1.832",
     "0.52616"},
    {"2.24 is no more than band 3's bound: band 2 deduction", "铝线", "2.24", "10.00", "50", "22.037",
     "2.975", "0.081"},
    {"3.55 is no more than band 4's bound: band 3 deduction", nullptr, "3.55", "8.00", "10", "27.85", "2.479",
     "0.00767"},
    {"3.75 takes band 4's deduction", nullptr, "3.75", "8.00", "10", "29.14", "2.593", "0.00733"},
    {"Single of 2.65 lies above it, so 10.7125 rounds up", nullptr, "2.65", "4.25", nullptr, "10.713", "0",
     "0"},
    {"Single of 3.55 lies below it, so 4.2225 rounds down", nullptr, "1.25", "3.55", nullptr, "4.222", "0",
     "0"},
    {"exact tie at the third decimal goes to even", nullptr, "1.25", "3.75", nullptr, "4.472", "0", "0"},
    {"resistance is a Single: seven digits", nullptr, "1.12", "3.55", "100000", "3.761", "3347.29",
     "567.6682"},
    {"weight multiplies left to right: length x area, x density, / 1000", "铝线", "1.40", "10.60", "600",
     "14.625", "23.692", "1.46462"},
    {"copper weight divides by 1000 last", nullptr, "1.40", "10.60", "440", "14.625", "57.272", "0.64232"},
    {"a thickness alone shows minus its band's deduction", nullptr, "2.24", nullptr, nullptr, "-0.363", "0",
     "0"},
    {"a negative area over length 0 gives plain zeros", nullptr, "2.24", nullptr, "0", "-0.363", "0", "0"},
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
                         testkit::RuleName());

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
  PickSizesAndTypeLength100(window);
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
      // clang-format off
      {"a digit typed after the area", Field::Text1, "6.7851"},
      {"an area far from the computed one", Field::Text1, "1"},
      {"a negative area", Field::Text1, "-2"},
      {"one character of the area deleted", Field::Text1, "6.78"},
      {"a digit typed after the weight", Field::Text3, "6.0391"},
      {"another weight", Field::Text3, "5"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Window window;
    PickSizesAndTypeLength100(window);
    if (c.field == Field::Text1) {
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
  PickSizesAndTypeLength100(window);
  window.fields.ClearWrites();
  window.fields.TypeArea("");
  window.fields.TypeWeight("");
  EXPECT_TRUE(window.fields.writes().empty());
  EXPECT_EQ(window.wire.state().area, Single("6.785"));
}

TEST(FlatWireChainTest, PickingTheShownEntryAgainWritesTheSameTexts) {
  Window window;
  PickSizesAndTypeLength100(window);
  window.fields.ClearWrites();
  window.wire.SelectThickness("1.40");
  const std::vector<NestedWrite> expected = {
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
                              [](const NestedWrite& w) { return w.field == Field::Text1 && w.depth == 1; }),
                1);
      EXPECT_LE(window.fields.maxDepth(), 3);

      // Settled: one more run repeats every text.
      window.fields.ClearWrites();
      window.wire.main();
      for (const NestedWrite& write : window.fields.writes()) EXPECT_FALSE(write.changed);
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
      // clang-format off
      {"just above 2.24 meets bands 2 and 3", std::nextafter(2.24f, 3.0f), {0.363, 0.55}},
      {"just below 2.241 meets bands 2 and 3", std::nextafter(2.241f, 2.0f), {0.363, 0.55}},
      {"just above 3.55 meets bands 3 and 4", std::nextafter(3.55f, 4.0f), {0.55, 0.86}},
      {"exactly 1.61 meets no band", 1.61f, {}},
      {"just below 1.61 is band 1", std::nextafter(1.61f, 0.0f), {0.215}},
      {"just above 1.61 is band 2", std::nextafter(1.61f, 2.0f), {0.363}},
      {"exactly 5.61 meets no band", 5.61f, {}},
      {"beyond 5.61 meets no band", 6.0f, {}},
      {"negative thickness is band 1", -1.0f, {0.215}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Recorder recorder;
    FlatWire wire(recorder, {.a = c.a, .b = 5, .rho = kCopperResistivity});
    wire.main();

    std::vector<std::string> areaTexts;
    for (const NestedWrite& write : recorder.writes()) {
      if (write.field == Field::Text1) areaTexts.push_back(write.text);
    }
    std::vector<std::string> expected;
    for (double deduction : c.deductions) {
      expected.push_back(FormatGeneral(RoundHalfEven(5.0 * double(c.a) - deduction, 3)));
    }
    EXPECT_EQ(areaTexts, expected);
  }
}

TEST(FlatWireBandsTest, AllWritesComeInOrderAreaWeightResistance) {
  Recorder recorder;
  FlatWire wire(
      recorder,
      {.a = std::nextafter(2.24f, 3.0f), .b = 5, .rho = kCopperResistivity, .wireLength = 10, .area = 11.2f});
  wire.main();
  ASSERT_EQ(recorder.writes().size(), 4u);
  EXPECT_EQ(recorder.writes()[0].field, Field::Text1);
  EXPECT_EQ(recorder.writes()[1].field, Field::Text1);
  EXPECT_NE(recorder.writes()[0].text, recorder.writes()[1].text);
  EXPECT_EQ(recorder.writes()[2].field, Field::Text3);
  EXPECT_EQ(recorder.writes()[3].field, Field::Text4);
}

TEST(FlatWireResultsTest, ZeroAreaLeavesTheResistanceUnwritten) {
  Recorder recorder;
  // No band, so the area stays 0.
  FlatWire wire(recorder, {.a = 1.61f, .rho = kCopperResistivity, .wireLength = 100});
  wire.main();
  const std::vector<NestedWrite> expected = {Weight("0", 1, kChanged)};
  EXPECT_EQ(recorder.writes(), expected);
}

TEST(FlatWireResultsTest, ResistivityOfNoMaterialWritesNoWeight) {
  Window window(/*load=*/false);  // no load step: rho is still 0
  window.wire.SelectWidth("5.00");
  for (const NestedWrite& write : window.fields.writes()) EXPECT_NE(write.field, Field::Text3);
  EXPECT_EQ(window.fields.areaText(), "-0.215");
  EXPECT_EQ(window.fields.resistanceText(), "0");
}

}  // namespace
}  // namespace veltrane
