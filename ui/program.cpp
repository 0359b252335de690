// Veltrane: start-up.
#include "ui/program.h"

#include <QApplication>
#include <QIcon>

#include "ui/form1.h"
#include "ui/toolkit.h"

namespace veltrane {

void StartProgram() {
  static const bool connected = [] {
    // Destroy the windows while Qt is still there to take them down.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { toolkit::EmptyWindowSlots(); });
    return true;
  }();
  (void)connected;
  toolkit::ShowWindow<Form1>();
}

}  // namespace veltrane
