// Veltrane: the main of the widget tests. Creates the QApplication, on the
// offscreen platform unless the environment names another one.
#include <QApplication>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "ui/toolkit.h"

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
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  veltrane::toolkit::EmptyWindowSlots();
  return result;
}
