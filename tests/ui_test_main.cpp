// SPDX-License-Identifier: MIT
// Veltrane: the main of the widget tests. Creates the QApplication, on the
// offscreen platform unless the environment names another one, in the
// program's language, and a watchdog that fails a test whose modal dialog
// waits for a user.
#include <QApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>

#include "tests/ui_test_support.h"
#include "ui/toolkit/startup.h"
#include "ui/toolkit/window.h"

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
  // wine passes no QT_* variable on to a Windows program; its runner hands
  // them over as WINEQT_* instead (see packaging/windows/wine-run).
  for (const QString& variable : QProcessEnvironment::systemEnvironment().keys()) {
    if (variable.startsWith(QStringLiteral("WINEQT_"))) {
      qputenv(variable.mid(4).toLocal8Bit(), qgetenv(variable.toLocal8Bit()));
    }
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
