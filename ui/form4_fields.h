// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window's four fields and what their changes do,
// without widgets: the texts Text1 to Text4 hold, the FlatWire they feed, and
// the Change of Text1, Text2 and Text3. Form4 shows these texts and hands the
// user's edits in; tests and benchmarks drive this class as Form4 does.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/flatwire.h"

namespace veltrane {

// The fields are wired so that a new cross-section text or a new weight text
// runs main() again inside the write that set it: Text1's Change first reads
// its text back into the state, so weight and resistance always rest on the
// cross-section as shown. The chain ends because a write of the text a field
// already holds raises no Change. main() nests at most three deep.
//
//   SelectThickness("1.40"): Text1 := "-0.215" (new) -> Text1Change: area,
//     main()  -> Text1 := "-0.215" (same); Text3 := "0" (new) -> Text3Change:
//       main() -> Text1, Text3 (same); Text4 := "0" (new)
//     ... then every later write repeats a text and raises nothing.
class Form4Fields : public FlatWireOutput {
 public:
  enum class Field {
    Text1,  // cross-section, mm²; written by main(), typing is read back
    Text2,  // length, m; the user's only
    Text3,  // weight, kg; written by main()
    Text4,  // resistance at 75 ℃, Ω; written by main(), raises nothing
  };

  // Told of every text main() writes, new or not, before the Change that a
  // new text raises runs: the window puts it into the field's widget there,
  // so that the widgets take the texts in the order they are written.
  using Written = std::function<void(Field field, const std::string& text)>;

  explicit Form4Fields(Written written = {});
  Form4Fields(const Form4Fields&) = delete;
  Form4Fields& operator=(const Form4Fields&) = delete;

  // The window's Load: its fields are created empty, and rho becomes
  // copper's to match the "铜线" its material list shows. Nothing is written.
  void Load();

  // The user's edit left `field` holding `text` (typing, deleting, paste,
  // drop, undo, an input method's commit): its Change runs, also when the
  // text came out as it was, since the field reports such an edit too.
  //   Edited(Text2, "100") -> wireLength 100, main()
  //   Edited(Text2, "") / ("-") / ("abc") -> text kept, nothing else
  void Edited(Field field, std::string text);

  const std::string& text(Field field) const;

  // The picks of the lists go to its selections.
  FlatWire& flatWire() { return flatWire_; }
  const FlatWire& flatWire() const { return flatWire_; }

  // Whether Text1 or Text2 holds a text that is not empty and cannot be
  // read, which its Change ignored (never Text3 or Text4, which are not
  // read).
  //   Text2 "abc" -> true   Text2 "12.5" or "" -> false
  bool Unreadable(Field field) const;

  // The value read before, which the figures on the screen rest on, while
  // Text1 or Text2 is Unreadable: area for Text1, wireLength for Text2.
  // Nothing while the weight and the resistance are both empty (a window
  // just opened or reopened), where no figure shown comes from it; nothing
  // otherwise.
  //   Text2 "abc" after "100", weight "6.039" -> 100
  //   Text2 "abc" in a reopened window, all results empty -> nothing
  //   Text2 "12.5" or "" -> nothing
  std::optional<float> KeptValue(Field field) const;

  // FlatWireOutput: Set text of Text1, Text3 and Text4.
  void SetAreaText(const std::string& text) override;
  void SetWeightText(const std::string& text) override;
  void SetResistanceText(const std::string& text) override;

 private:
  // Set text: the field holds `text`; a new text raises its Change before
  // this returns, the same text nothing.
  void Write(Field field, const std::string& text);
  void Change(Field field);

  void Text1Change();
  void Text2Change();
  void Text3Change();

  Written written_;
  std::array<std::string, 4> texts_;
  FlatWire flatWire_{*this};
};

}  // namespace veltrane
