// Veltrane: the program opens its main window; it ends when the last window
// closes or the main window's exit button is pressed.
#include <QApplication>

#include "ui/program.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  veltrane::StartProgram();
  return application.exec();
}
