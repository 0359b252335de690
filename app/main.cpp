// SPDX-License-Identifier: MIT
// Veltrane: the program opens its main window; it ends when the last window
// closes or the main window's exit button is pressed.
#include <QApplication>
#include <QIcon>

#include "ui/program.h"
#include "ui/toolkit/combobox.h"
#include "ui/toolkit/startup.h"
#include "ui/toolkit/window.h"

int main(int argc, char* argv[]) {
  // The program takes no command line: Qt sees argv[0] alone, so that its
  // own options (-reverse, -style, -platform, ...) change nothing; the
  // windowing system comes from QT_QPA_PLATFORM or the system. Ends the
  // program with one line and status 1 when there is no display.
  QApplication application = veltrane::toolkit::StartApplication(argc, argv);
  // The id of the installed menu entry: desktops find the program's name and
  // icon through it and group its windows under it.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));
  QApplication::setWindowIcon(veltrane::toolkit::ProgramIcon());
  // Before the first window: Qt's texts in Chinese and "." as the decimal
  // point whatever the locale; without Qt's translations it runs in English.
  veltrane::toolkit::UseChineseInterface();
  veltrane::toolkit::PrepareListHighlights();
  veltrane::StartProgram();
  return application.exec();
}
