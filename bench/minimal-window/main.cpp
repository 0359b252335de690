// SPDX-License-Identifier: MIT
// A bare Qt Widgets main window: a menu bar with one menu, one field and a
// status bar, with the main window's client size (399 x 330 pixels). The
// start-up benchmark compares the program with it, so it does nothing that
// Qt does not do anyway.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("minimal-window");
  window.menuBar()->addMenu("File")->addAction("Exit", &application, &QApplication::quit);
  window.setCentralWidget(new QLineEdit);
  window.statusBar()->showMessage("Ready");
  window.resize(399, 330 + window.menuBar()->sizeHint().height());
  window.show();
  return application.exec();
}
