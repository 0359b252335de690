// SPDX-License-Identifier: MIT
// Veltrane: the widget tests' own support, where a fault would hide others:
// the modal dialog watchdog, the fake clock and the field texts.
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

using std::chrono::milliseconds;

// A dialog run with exec() in a test would wait for a user for ever; the
// watchdog fails the test and ends the dialog, so the run goes on.
TEST(ModalDialogWatchdog, FailsTheTestAndEndsADialogRunWithExec) {
  const testkit::ModalDialogWatchdog watchdog(milliseconds(10));
  QDialog dialog;
  dialog.setWindowTitle("left open");
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = dialog.exec(), "QDialog \"left open\" was left open");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  QMessageBox box(QMessageBox::Warning, "message", "text", QMessageBox::Ok);
  EXPECT_NONFATAL_FAILURE(box.exec(), "QMessageBox \"message\" was left open");
  EXPECT_FALSE(box.isVisible());
}

// A dialog that a test opens without exec() and closes itself, with no event
// loop running in between, is not the watchdog's business.
TEST(ModalDialogWatchdog, LeavesADialogClosedByTheTestAlone) {
  const testkit::ModalDialogWatchdog watchdog(milliseconds(1));
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FakeClock, StandsWhereItIsSetAndRestoresThePreviousClock) {
  const QDateTime outer(QDate(2007, 11, 15), QTime(11, 28));
  const testkit::FakeClock outerClock(outer);
  {
    testkit::FakeClock clock(QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    EXPECT_EQ(toolkit::SetClock({})(), QDateTime(QDate(2001, 2, 3), QTime(4, 5))) << "reads as set";
  }
  // The inner guard put back the outer fake clock, whatever happened inside.
  const toolkit::Clock current = toolkit::SetClock({});
  ASSERT_TRUE(current);
  EXPECT_EQ(current(), outer);
  toolkit::SetClock(current);
}

class FieldsTest : public testkit::ProgramTest {};

TEST_F(FieldsTest, NamesEveryFieldOfTheWindowWithItsText) {
  StartProgram();
  Form1& form1 = toolkit::WindowObject<Form1>();
  testkit::TypeOver(form1.controls().Text3, "10");
  const auto fields = testkit::Fields(form1);
  EXPECT_EQ(fields.size(), 11u);
  EXPECT_EQ(fields.at("Text3"), "10");
  EXPECT_EQ(fields.at("Text5"), "70");
  EXPECT_EQ(fields.at("Text11"), "");
}

}  // namespace
}  // namespace veltrane
