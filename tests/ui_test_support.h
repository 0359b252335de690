// Veltrane: what the widget tests share: a program that is started afresh
// for each test and taken down after it, and the user's actions.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

#include "ui/toolkit.h"

namespace veltrane::testing {

// A fresh program for each test: every window slot is empty when the test
// starts and emptied when it ends.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { toolkit::EmptyWindowSlots(); }
  ~ProgramTest() override { toolkit::EmptyWindowSlots(); }
};

// The control `name` of a loaded window, found by its objectName.
template <class Widget>
Widget* Control(const toolkit::Window& window, const char* name) {
  Widget* widget = window.form() != nullptr
                       ? window.form()->findChild<Widget*>(QString::fromUtf8(name))
                       : nullptr;
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// The face a font is drawn with, and what the windows' Song and Kai faces
// are: on Linux the installed family the font resolves to. On Windows the
// tests run offscreen, which reads font files and not Windows' font list
// (the toolkit's font test checks that list on the windows platform), so
// there it is the face the font asks for first.
QString DrawnFace(const QFont& font);
#ifdef Q_OS_WIN
inline const QString kSongFace = QStringLiteral("宋体");
inline const QString kKaiFace = QStringLiteral("楷体_GB2312");
#else
inline const QString kSongFace = QStringLiteral("AR PL UMing CN");
inline const QString kKaiFace = QStringLiteral("AR PL UKai CN");
#endif

std::string Text(const QLineEdit* field);
std::string Text(const QComboBox* comboBox);

// Types `text` key by key into the widget with the focus-holding keys.
void TypeKeys(QWidget* widget, const QString& text);
// Clicks into the field, selects all of its text and types `text` key by key.
void TypeOver(QLineEdit* field, const QString& text);
// Puts the caret at the end of the field's text and types `text` key by key.
void TypeAtEnd(QLineEdit* field, const QString& text);
// Presses Backspace `count` times with the caret at the end of the text.
void BackspaceAtEnd(QLineEdit* field, int count);
// Clicks the button with the mouse.
void Click(QPushButton* button);
// Opens the combo box's list, moves to the entry and presses Enter on it.
void Pick(QComboBox* comboBox, const QString& entry);

}  // namespace veltrane::testing
