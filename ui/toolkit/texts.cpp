// SPDX-License-Identifier: MIT
// Veltrane: Get text, Set text and the events.
#include "ui/toolkit/texts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "ui/toolkit/field.h"
#include "ui/toolkit/units.h"

namespace veltrane::toolkit {

std::string GetText(const QLineEdit* field) { return field->text().toStdString(); }

std::string GetText(const QComboBox* comboBox) { return comboBox->currentText().toStdString(); }

std::string GetText(const QLabel* label) {
  return label != nullptr ? label->text().toStdString() : std::string();
}

void SetText(QLineEdit* field, std::string_view text) {
  if (field == nullptr) {
    return;  // the window is closed: there is no field to show the text
  }
  field->setText(FromUtf8(text));
  ShowStartUnlessTyping(*field);
}

void OnClick(QPushButton* button, std::function<void()> handler) {
  QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(handler)] { handler(); });
}

void OnClick(QAction* item, std::function<void()> handler) {
  QObject::connect(item, &QAction::triggered, item, [handler = std::move(handler)] { handler(); });
}

void OnClick(QComboBox* comboBox, std::function<void()> handler) {
  QObject::connect(comboBox, &QComboBox::activated, comboBox, [handler = std::move(handler)] { handler(); });
}

// textEdited, not textChanged: QLineEdit raises it for the user's changes
// only, after its validator has had the text, and never for setText.
void OnEdit(QLineEdit* field, std::function<void(std::string text)> handler) {
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [handler = std::move(handler)](const QString& text) { handler(text.toStdString()); });
}

}  // namespace veltrane::toolkit
