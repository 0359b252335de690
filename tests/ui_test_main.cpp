// SPDX-License-Identifier: MIT
// Veltrane: the main of the widget tests. Creates the QApplication, on the
// offscreen platform unless the environment names another one, in the
// program's language, and a watchdog that fails a test whose modal dialog
// waits for a user.
#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>

#include "tests/ui_test_support.h"
#include "ui/toolkit/startup.h"
#include "ui/toolkit/window.h"

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
  // Under wine the prefix's environment names the windows platform, for the
  // real program, over any QT_QPA_PLATFORM from Linux; the runner hands the
  // tests' platform over under a name of its own (packaging/windows/wine-run).
  if (!qEnvironmentVariableIsEmpty("VELTRANE_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", qgetenv("VELTRANE_QPA_PLATFORM"));
  }
#endif
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  // As the program does at start-up.
  veltrane::toolkit::UseChineseInterface();
  testing::InitGoogleTest(&argc, argv);
  const veltrane::testkit::ModalDialogWatchdog watchdog(std::chrono::seconds(3));
  const int result = RUN_ALL_TESTS();
  veltrane::toolkit::EmptyWindowSlots();
  return result;
}
