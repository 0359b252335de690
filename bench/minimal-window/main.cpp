// SPDX-License-Identifier: MIT
// A bare Qt Widgets main window: a menu bar with one menu, one field and a
// status bar, with the main window's client size (399 x 330 pixels). The
// start-up benchmark compares the program with it, so it does nothing that
// Qt does not do anyway.
//
// On Windows it also shows the program's two faces, "宋体" and "楷体_GB2312",
// at the program's sizes and asked for as the program asks for them, so
// that the floor under wine (scripts/windows bench) pays whatever finding,
// opening and drawing those faces costs, as any window showing them would.
// On Linux they are most of what the program adds to a bare window's
// start-up (README); under wine they measured too little to tell apart. The
// Linux window stays as it was, so that its figures compare with those
// measured before.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#ifdef Q_OS_WIN
#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#endif

#ifdef Q_OS_WIN
namespace {

// The face as ui/toolkit/units.cpp's MakeFont makes it on Windows: the face
// itself, then the faces it stands for; size in points.
QFont Face(const QString& face, const QStringList& standsFor, double points, bool bold = false) {
  QFont::insertSubstitutions(face, standsFor);
  QFont font(face);
  font.setFamilies(QStringList{face} + QFont::substitutes(face));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle("minimal-window");
  window.menuBar()->addMenu("File")->addAction("Exit", &application, &QApplication::quit);
#ifdef Q_OS_WIN
  const QString yaHei = QStringLiteral("Microsoft YaHei");
  const QStringList song{QStringLiteral("SimSun"), yaHei};
  const QStringList kai{QStringLiteral("楷体"), QStringLiteral("KaiTi"), yaHei};
  // The main window's own font, its labels' and fields', and its exit
  // button's (ui/toolkit/units.h, ui/form1.cpp).
  window.setFont(Face(QStringLiteral("宋体"), song, 9));
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* label = new QLabel(QStringLiteral("铜排长度(mm)"));
  label->setFont(Face(QStringLiteral("宋体"), song, 10.5));
  auto* field = new QLineEdit;
  field->setFont(label->font());
  auto* button = new QLabel(QStringLiteral("退  出"));
  button->setFont(Face(QStringLiteral("楷体_GB2312"), kai, 15.75, true));
  layout->addWidget(label);
  layout->addWidget(field);
  layout->addWidget(button);
  window.setCentralWidget(central);
#else
  window.setCentralWidget(new QLineEdit);
#endif
  window.statusBar()->showMessage("Ready");
  window.resize(399, 330 + window.menuBar()->sizeHint().height());
  window.show();
  return application.exec();
}
