// SPDX-License-Identifier: MIT
// Veltrane: names of parameterised test cases taken from their rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace veltrane::testkit {

// A parameterised case's name from its row's rule: "tie goes to even"
// becomes "tie_goes_to_even", so a failure names the rule it breaks.
struct RuleName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    std::string name;
    for (const char c : std::string(info.param.rule)) {
      const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (word) {
        name += c;
      } else if (!name.empty() && name.back() != '_') {
        name += '_';
      }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
  }
};

}  // namespace veltrane::testkit
