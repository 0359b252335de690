// SPDX-License-Identifier: MIT
// Veltrane: what the windows' handlers call on their controls: Get text and
// Set text, and the events that run the handlers (Click, Edit).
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

// Set text: the field shows the new text, and its start unless the user is
// typing into it. It raises no Edit. A null field (its window is closed) is
// left alone.
void SetText(QLineEdit* field, std::string_view text);

// ---- Events --------------------------------------------------------------

// Click of a button or a menu item; Click of a combo box (the user picked an
// entry from its list, by mouse or arrow key; typing into the edit part, even
// a list entry's text followed by Enter, raises none); Edit of a text field:
// the user changed its text by typing, deleting, cutting, pasting, dropping,
// undoing or redoing, or through an input method, and the handler gets the
// text the field holds now. Set text raises no Edit.
void OnClick(QPushButton* button, std::function<void()> handler);
void OnClick(QAction* item, std::function<void()> handler);
void OnClick(QComboBox* comboBox, std::function<void()> handler);
void OnEdit(QLineEdit* field, std::function<void(std::string text)> handler);

}  // namespace veltrane::toolkit
