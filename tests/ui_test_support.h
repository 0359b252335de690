// SPDX-License-Identifier: MIT
// Veltrane: what the widget tests share: a program that is started afresh
// for each test and taken down after it, the user's actions, a fake clock,
// and the watchdog that keeps a modal dialog from hanging a test.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/window.h"

namespace veltrane::testkit {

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
  Widget* widget =
      window.form() != nullptr ? window.form()->findChild<Widget*>(QString::fromUtf8(name)) : nullptr;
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

// The text of every named field (line edit) of a loaded window, by name.
std::map<std::string, std::string> Fields(const toolkit::Window& window);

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
// Makes the window the active one, as a click on its title bar does, and
// returns once the platform says so.
void ActivateWindow(QWidget* window);

// The clock that the status bar panels and the calculation sheet read stands
// at `now` (until Set moves it); the previous clock is back when this goes.
class FakeClock {
 public:
  explicit FakeClock(QDateTime now);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Set(QDateTime now);

 private:
  QDateTime now_;
  toolkit::Clock previous_;
};

// Checks every `interval` for an open modal dialog. One that is still the
// active modal widget at the next check waits for a user who never comes
// (a dialog run with exec() would hang the test): the running test fails
// and the dialog is rejected, which ends its exec().
class ModalDialogWatchdog {
 public:
  explicit ModalDialogWatchdog(std::chrono::milliseconds interval);
  ModalDialogWatchdog(const ModalDialogWatchdog&) = delete;
  ModalDialogWatchdog& operator=(const ModalDialogWatchdog&) = delete;

 private:
  void Check();

  QTimer timer_;
  QPointer<QWidget> seen_;
};

// ---- Looking at what is drawn -------------------------------------------

// Ink: the pixels of an image darker than mid-grey, as dark text on a light
// ground leaves them. The count in `area` (image pixels), or in all of it.
int Ink(const QImage& image, const QRect& area);
int Ink(const QImage& image);
// The first and the last column with ink, or {-1, -1} when there is none.
std::pair<int, int> InkedColumns(const QImage& image);
// `text` drawn alone in `font`, black on white, from x = 0: how the same
// glyphs look without a widget around them.
QImage DrawnAlone(const QString& text, const QFont& font);

}  // namespace veltrane::testkit
