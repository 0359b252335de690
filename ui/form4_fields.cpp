// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window's fields and their Change reactions.
#include "ui/form4_fields.h"

#include <cstddef>
#include <utility>

#include "core/numtext.h"

namespace veltrane {

namespace {

std::size_t Index(Form4Fields::Field field) { return static_cast<std::size_t>(field); }

// The number a length or cross-section text stands for: none for an empty
// text, nor for one that is no number yet ("-", "." while typing) or none
// at all. Such a text is kept in its field, and nothing is stored or
// recomputed until a readable text follows.
std::optional<float> FieldNumber(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  return ReadSingle(text);
}

}  // namespace

Form4Fields::Form4Fields(Written written) : written_(std::move(written)) {}

void Form4Fields::Load() {
  texts_ = {};
  flatWire_.ResetResistivity();
}

void Form4Fields::Edited(Field field, std::string text) {
  texts_[Index(field)] = std::move(text);
  Change(field);
}

const std::string& Form4Fields::text(Field field) const { return texts_[Index(field)]; }

bool Form4Fields::Unreadable(Field field) const {
  const std::string& shown = text(field);
  return (field == Field::Text1 || field == Field::Text2) && !shown.empty() && !FieldNumber(shown);
}

std::optional<float> Form4Fields::KeptValue(Field field) const {
  if (!Unreadable(field) || (text(Field::Text3).empty() && text(Field::Text4).empty())) {
    return std::nullopt;
  }
  switch (field) {
    case Field::Text1: return flatWire_.state().area;
    case Field::Text2: return flatWire_.state().wireLength;
    case Field::Text3:
    case Field::Text4: break;
  }
  return std::nullopt;
}

void Form4Fields::SetAreaText(const std::string& text) { Write(Field::Text1, text); }

void Form4Fields::SetWeightText(const std::string& text) { Write(Field::Text3, text); }

void Form4Fields::SetResistanceText(const std::string& text) { Write(Field::Text4, text); }

void Form4Fields::Write(Field field, const std::string& text) {
  std::string& shown = texts_[Index(field)];
  const bool isNew = text != shown;
  shown = text;
  if (written_) {
    written_(field, text);
  }
  if (isNew) {
    Change(field);
  }
}

void Form4Fields::Change(Field field) {
  switch (field) {
    case Field::Text1: Text1Change(); break;
    case Field::Text2: Text2Change(); break;
    case Field::Text3: Text3Change(); break;
    case Field::Text4: break;  // the resistance raises nothing
  }
}

// Runs nested inside SetAreaText whenever main() writes a new cross-section:
// the state takes the value as shown, rounded to three decimals.
void Form4Fields::Text1Change() {
  if (const std::optional<float> area = FieldNumber(text(Field::Text1))) {
    flatWire_.SetArea(*area);
    flatWire_.main();
  }
}

void Form4Fields::Text2Change() {
  if (const std::optional<float> length = FieldNumber(text(Field::Text2))) {
    flatWire_.SetWireLength(*length);
    flatWire_.main();
  }
}

// The weight text itself is not read: main() computes it from length and area.
void Form4Fields::Text3Change() {
  if (!text(Field::Text3).empty()) {
    flatWire_.main();
  }
}

}  // namespace veltrane
