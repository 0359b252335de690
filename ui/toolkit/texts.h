// SPDX-License-Identifier: MIT
// Veltrane: what the windows' handlers call on their controls: Get text and
// Set text, and the events that run the handlers (Click, Change).
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrane::toolkit {

// ---- Texts ---------------------------------------------------------------

// Get text: the UTF-8 text a field or a combo box shows now.
std::string GetText(const QLineEdit* field);
std::string GetText(const QComboBox* comboBox);
std::string GetText(const QLabel* label);  // its caption; empty for null

// Set text: the field shows the new text. When it differs from the old one,
// QLineEdit raises textChanged, and so the field's Change runs, before this
// returns; an unchanged text raises nothing. A null field (its window is
// closed) is left alone.
void SetText(QLineEdit* field, std::string_view text);

// ---- Events --------------------------------------------------------------

// Click of a button or a menu item; Change of a text field (every change of
// its text, typed or set); Click of a combo box (the user picked an entry from
// its list, by mouse or arrow key; typing into the edit part, even a list
// entry's text followed by Enter, raises none).
void OnClick(QPushButton* button, std::function<void()> handler);
void OnClick(QAction* item, std::function<void()> handler);
void OnChange(QLineEdit* field, std::function<void()> handler);
void OnClick(QComboBox* comboBox, std::function<void()> handler);

}  // namespace veltrane::toolkit
