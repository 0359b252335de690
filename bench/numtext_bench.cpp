// SPDX-License-Identifier: MIT
// Veltrane benchmarks: the number text rules against the standard library
// conversions they stand on, on the same values and texts.
#include <array>
#include <charconv>
#include <string_view>

#include "bench/figures.h"
#include "core/numtext.h"

namespace veltrane::bench {
namespace {

// What the windows write: weights, prices, volumes, cross-sections, and a
// few numbers in the exponent form.
// clang-format off
constexpr std::array kDoubles{
    3.56,      2.22,      0.07,               2.8,
    6.785,     6.039,     -0.215,             17.48,
    400000.0,  314159.26, 249.20000000000002, 0.7000000000000001,
    1e15,      1.5e-6,    7853.981500000001,  2316.4919999999997};
// clang-format on
// Resistances and lengths as the flat wire window holds them.
constexpr std::array kSingles{0.31466f, 567.66815f, 0.00315f, -9.93023f, 0.52616f, 6.785f, 100.0f, 0.081f};
// What people type and what the windows read back; std::from_chars takes
// each of them whole.
constexpr std::array<std::string_view, 16> kTexts{
    "1000",    "40",     "10",    "70",  "3.56",    "249.2",    "7853.9815", "400000",
    "0.31466", "-0.215", "6.785", "100", "1.5E-06", "2316.492", ".7",        "314159.26"};

template <typename T, std::size_t n>
auto ToCharsAll(const std::array<T, n>& values, int precision) {
  return [&values, precision] {
    char text[32];
    for (T value : values) {
      benchmark::DoNotOptimize(
          std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision).ptr);
    }
  };
}

template <typename T>
void FromCharsAll() {
  for (std::string_view text : kTexts) {
    T value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    benchmark::DoNotOptimize(value);
  }
}

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) {
  using namespace veltrane;
  using namespace veltrane::bench;
  const Goal withinOneAndAHalf = Goal::MaxRatio(1.5);
  const std::string toChars15 = "`to_chars` general, 15 digits";
  Figures figures;
  figures.Add(
      "FormatGeneralDouble", {"`FormatGeneral` (Double)", toChars15, kDoubles.size(), withinOneAndAHalf},
      [] {
        for (double value : kDoubles) benchmark::DoNotOptimize(FormatGeneral(value));
      },
      ToCharsAll(kDoubles, 15));
  figures.Add(
      "FormatSignedBlank", {"`FormatSignedBlank`", toChars15, kDoubles.size(), withinOneAndAHalf},
      [] {
        for (double value : kDoubles) benchmark::DoNotOptimize(FormatSignedBlank(value));
      },
      ToCharsAll(kDoubles, 15));
  figures.Add(
      "FormatGeneralSingle",
      {"`FormatGeneral` (Single)", "`to_chars` general, 7 digits", kSingles.size(), withinOneAndAHalf},
      [] {
        for (float value : kSingles) benchmark::DoNotOptimize(FormatGeneral(value));
      },
      ToCharsAll(kSingles, 7));
  figures.Add(
      "ReadLeadingNumber", {"`ReadLeadingNumber`", "`from_chars` (double)", kTexts.size(), withinOneAndAHalf},
      [] {
        for (std::string_view text : kTexts) benchmark::DoNotOptimize(ReadLeadingNumber(text));
      },
      FromCharsAll<double>);
  figures.Add(
      "ReadDouble", {"`ReadDouble`", "`from_chars` (double)", kTexts.size(), withinOneAndAHalf},
      [] {
        for (std::string_view text : kTexts) benchmark::DoNotOptimize(ReadDouble(text));
      },
      FromCharsAll<double>);
  figures.Add(
      "ReadSingle", {"`ReadSingle`", "`from_chars` (float)", kTexts.size(), withinOneAndAHalf},
      [] {
        for (std::string_view text : kTexts) benchmark::DoNotOptimize(ReadSingle(text));
      },
      FromCharsAll<float>);
  return figures.Run(argc, argv);
}
