// SPDX-License-Identifier: MIT
// Veltrane: what the tests of the fields share: the windows opened with the
// keyboard focus as the user has it, the pixels of a field, the tooltip a
// resting mouse shows, and a paste.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/field_text.h"
#include "ui/toolkit/window.h"

namespace veltrane::testkit {

constexpr qsizetype kBound = toolkit::kFieldMostCharacters;

// Whether the field's text, in the field's font, is wider than the field.
bool WiderThanTheField(const QLineEdit* field);

// A widget's pixels. References are windows of their own: compare colours,
// not formats.
QImage Pixels(QWidget& widget);

// Hides the tooltips shown before: one that is being hidden stays visible
// for a moment.
void HideTooltips();

// The tooltip that shows, as plain text; empty when none shows.
QString ShownTip();

// The tooltip that resting the mouse on the field shows: the event that Qt
// sends when the mouse rests, sent at once.
QString HoverTip(QLineEdit* field);

// Selects the whole text of the field and pastes over it with Ctrl+V.
void PasteOver(QLineEdit* field, const QString& text);

// Puts a text on the clipboard for the test and restores the one before.
class ClipboardText {
 public:
  explicit ClipboardText(const QString& text) : previous_(QGuiApplication::clipboard()->text()) {
    QGuiApplication::clipboard()->setText(text);
  }
  ~ClipboardText() { QGuiApplication::clipboard()->setText(previous_); }
  ClipboardText(const ClipboardText&) = delete;
  ClipboardText& operator=(const ClipboardText&) = delete;

 private:
  QString previous_;
};

// The windows with their keyboard focus, as the user has it: a field that
// takes the focus raises FocusOut in the one that had it.
class FieldWindowsTest : public ProgramTest {
 protected:
  Form1& OpenForm1() {
    veltrane::StartProgram();
    Form1& form1 = toolkit::WindowObject<Form1>();
    ActivateWindow(form1.form());
    return form1;
  }

  Form4& OpenForm4() {
    toolkit::ShowWindow<Form4>();
    Form4& form4 = toolkit::WindowObject<Form4>();
    ActivateWindow(form4.form());
    return form4;
  }

  // The worked sequence up to a length of 100: 6.785 / 6.039 / 0.31466.
  Form4& Form4WithLength100() {
    Form4& form4 = OpenForm4();
    Pick(form4.controls().Combo2, "1.40");
    Pick(form4.controls().Combo1, "5.00");
    TypeOver(form4.controls().Text2, "100");
    return form4;
  }

  // Rod 3000 x 120 mm at 70.123 yuan/kg: the price " 21175.04231", wider
  // than its field.
  static QLineEdit* LongRodPrice(Form1& form1) {
    TypeOver(form1.controls().Text7, "3000");
    TypeOver(form1.controls().Text8, "120");
    TypeOver(form1.controls().Text10, "70.123");
    Click(form1.controls().Command3);
    return form1.controls().Text11;
  }
};

}  // namespace veltrane::testkit
