// SPDX-License-Identifier: MIT
// Veltrane benchmarks: the calculations as the windows run them, each beside
// a twin that does the same arithmetic and the same conversions directly on
// std::from_chars / std::to_chars, without the number text rules.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/figures.h"
#include "core/flatwire.h"
#include "core/numtext.h"
#include "core/stock.h"
#include "ui/form4_fields.h"

namespace veltrane::bench {
namespace {

constexpr std::string_view kUnitPriceText = "70";

struct BusbarPress {
  std::string_view length, width, thickness;
};
constexpr std::array<BusbarPress, 4> kBusbarPresses{
    {{"1000", "40", "10"}, {"1000", "50", "5"}, {"2500", "100", "10"}, {"600", "63", "6.3"}}};

struct RodPress {
  std::string_view length, diameter;
};
constexpr std::array<RodPress, 4> kRodPresses{
    {{"1000", "20"}, {"100", "10"}, {"3000", "12.5"}, {"500", "80"}}};

double FromChars(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string ToChars(double value) {
  char text[32];
  return std::string(text,
                     std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr);
}

// The weight text of a volume the way WeightTextOfVolume makes it: written to
// 15 digits, read back, times the density, rounded to 2 decimals, written.
std::string StandardWeightText(double volumeMm3) {
  const double weightKg = FromChars(ToChars(volumeMm3)) * kCopperDensityKgPerMm3;
  return ToChars(std::nearbyint(weightKg * 100) / 100);
}

std::string StandardPriceText(std::string_view weight, std::string_view unitPrice) {
  return ToChars(FromChars(weight) * FromChars(unitPrice));
}

// Command1's Click: the weight text, then the price from it.
void BusbarWeightAndPrice() {
  for (const BusbarPress& press : kBusbarPresses) {
    const std::string weight = BusbarWeightText(press.length, press.width, press.thickness);
    benchmark::DoNotOptimize(PriceText(weight, kUnitPriceText));
  }
}

void StandardBusbarWeightAndPrice() {
  for (const BusbarPress& press : kBusbarPresses) {
    const std::string weight =
        StandardWeightText(FromChars(press.length) * FromChars(press.width) * FromChars(press.thickness));
    benchmark::DoNotOptimize(StandardPriceText(weight, kUnitPriceText));
  }
}

// Command3's Click.
void RodWeightAndPrice() {
  for (const RodPress& press : kRodPresses) {
    const std::string weight = RodWeightText(press.length, press.diameter);
    benchmark::DoNotOptimize(PriceText(weight, kUnitPriceText));
  }
}

void StandardRodWeightAndPrice() {
  for (const RodPress& press : kRodPresses) {
    const double radiusMm = FromChars(press.diameter) / 2;
    const std::string weight = StandardWeightText(FromChars(press.length) * (radiusMm * radiusMm * kRodPi));
    benchmark::DoNotOptimize(StandardPriceText(weight, kUnitPriceText));
  }
}

// The flat wire window's fields, driven as the window drives them; a count
// of the texts they write stands in for the window's widgets.
struct CountedFields {
  int writes = 0;
  Form4Fields fields{[this](Form4Fields::Field, const std::string&) { ++writes; }};
};

// Thickness 1.40, copper, length 100; then each pick of the other width
// changes the cross-section text, and with it the weight, so main() runs
// three deep and writes nine texts.
bool PrepareDeepestChain(CountedFields& counted) {
  Form4Fields& fields = counted.fields;
  fields.Load();
  fields.flatWire().SelectThickness("1.40");
  fields.Edited(Form4Fields::Field::Text2, "100");
  fields.flatWire().SelectWidth("5.00");
  counted.writes = 0;
  fields.flatWire().SelectWidth("6.00");
  return counted.writes == 9 && fields.text(Form4Fields::Field::Text1) == "8.185";
}

void Write(std::string& field, const char* text, const char* end) {
  if (std::string_view(text, static_cast<std::size_t>(end - text)) != field) field.assign(text, end);
}

// The same nine writes and one read with the standard conversions and the
// same arithmetic, without the nesting.
struct StandardChain {
  std::string areaText, weightText, resistanceText;
  bool wide = false;

  void operator()() {
    const float a = 1.4f;
    const float b = wide ? 6.0f : 5.0f;
    const float rho = 0.02135f;
    const float wireLength = 100;
    wide = !wide;
    char text[32];
    float area = 0;
    for (int run = 0; run < 3; ++run) {
      const double areaMm2 = std::nearbyint((double(b) * double(a) - 0.215) * 1000) / 1000;
      Write(areaText, text,
            std::to_chars(text, text + sizeof text, areaMm2, std::chars_format::general, 15).ptr);
      if (run == 0) std::from_chars(areaText.data(), areaText.data() + areaText.size(), area);
      const double weightKg = std::nearbyint(double(wireLength) * double(area) * 8.9 / 1000 * 1000) / 1000;
      Write(weightText, text,
            std::to_chars(text, text + sizeof text, weightKg, std::chars_format::general, 15).ptr);
      const float resistance = float(double(wireLength) / double(area) * double(rho));
      const float shown = float(std::nearbyint(double(resistance) * 100000) / 100000);
      Write(resistanceText, text,
            std::to_chars(text, text + sizeof text, shown, std::chars_format::general, 7).ptr);
    }
  }
};

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) {
  using namespace veltrane::bench;
  CountedFields counted;
  if (!PrepareDeepestChain(counted)) {
    std::fprintf(stderr, "chain_bench: the flat wire chain is not three runs deep\n");
    return 1;
  }
  const std::string standardSteps = "same steps on `from_chars`/`to_chars`";
  Figures figures;
  figures.Add("BusbarWeightAndPrice",
              {"`BusbarWeightText` + `PriceText` (one press)", standardSteps, kBusbarPresses.size(),
               Goal::ReportOnly()},
              BusbarWeightAndPrice, StandardBusbarWeightAndPrice);
  figures.Add(
      "RodWeightAndPrice",
      {"`RodWeightText` + `PriceText` (one press)", standardSteps, kRodPresses.size(), Goal::ReportOnly()},
      RodWeightAndPrice, StandardRodWeightAndPrice);
  bool wide = false;
  figures.Add(
      "FlatWireDeepestChain",
      {"flat wire recompute, three runs deep (9 writes)", "9 `to_chars` + 1 `from_chars`", 1,
       Goal::ReportOnly()},
      [&counted, &wide] {
        counted.fields.flatWire().SelectWidth(wide ? "6.00" : "5.00");
        wide = !wide;
      },
      StandardChain{});
  return figures.Run(argc, argv);
}
