// SPDX-License-Identifier: MIT
// Veltrane: printing.
#include "ui/toolkit/printing.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>

#include "ui/toolkit/state.h"
#include "ui/toolkit/units.h"

namespace veltrane::toolkit {

namespace {

// Whether `file` holds a whole PDF: one that a full disk left empty or cut
// short lacks the end-of-file mark that closes every PDF.
bool IsWholePdf(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly) || pdf.size() == 0) {
    return false;
  }
  constexpr qint64 kTailBytes = 1024;
  pdf.seek(std::max<qint64>(0, pdf.size() - kTailBytes));
  return pdf.read(kTailBytes).contains("%%EOF");
}

// Paints the pages and finishes the job; the reason it failed, or empty.
QString PrintPages(QPrinter& printer, const DrawPages& draw) {
  const QString file = printer.outputFileName();
  const QString target = file.isEmpty() ? QStringLiteral("打印机“%1”").arg(printer.printerName())
                                        : QStringLiteral("文件“%1”").arg(QDir::toNativeSeparators(file));
  QPainter painter;
  if (!painter.begin(&printer)) {
    return file.isEmpty() ? target + QStringLiteral("无法开始打印。")
                          : target + QStringLiteral("无法写入：请检查文件夹是否存在、能否写入。");
  }
  draw(painter, printer);
  const bool ended = painter.end();
  if (!ended || printer.printerState() == QPrinter::Error ||
      printer.printerState() == QPrinter::Aborted) {
    return target + QStringLiteral("没有完成打印。");
  }
  if (!file.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat && !IsWholePdf(file)) {
    return target + QStringLiteral("没有完整写入，磁盘可能已满。");
  }
  return {};
}

// A message over `parent`, modal to it, that does not wait for its answer.
QMessageBox* OpenMessage(QWidget& parent, const char* name, QMessageBox::Icon icon,
                         const QString& text, const QString& reason) {
  auto* message = new QMessageBox(icon, QStringLiteral("打印"), text, QMessageBox::NoButton, &parent);
  message->setObjectName(QString::fromUtf8(name));
  message->setInformativeText(reason);
  message->setWindowModality(Qt::WindowModal);
  message->setAttribute(Qt::WA_DeleteOnClose);
  return message;
}

void PrintAndReport(QWidget& parent, QPrinter& printer, const DrawPages& draw) {
  const QString failure = PrintPages(printer, draw);
  if (failure.isEmpty()) {
    return;
  }
  QMessageBox* message = OpenMessage(parent, "PrintFailedMessage", QMessageBox::Warning,
                                     QStringLiteral("打印失败，计算单没有打印出来。"), failure);
  message->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  message->open();
}

// No printer, and a system dialog that needs one: offer a PDF file, then ask
// where to save it. The printer lives until the last of these dialogs goes.
void OfferPdf(QWidget& parent, std::unique_ptr<QPrinter> owned, DrawPages draw) {
  QMessageBox* question =
      OpenMessage(parent, "NoPrinterMessage", QMessageBox::Question,
                  QStringLiteral("没有可用的打印机。"), QStringLiteral("可以把计算单保存为 PDF 文件。"));
  QPushButton* save = question->addButton(QStringLiteral("保存为 PDF…"), QMessageBox::AcceptRole);
  question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  QPrinter* printer = owned.release();
  QPointer<QWidget> window(&parent);
  QObject::connect(question, &QMessageBox::finished, question, [=, draw = std::move(draw)] {
    if (question->clickedButton() != save || window == nullptr) {
      delete printer;
      return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* saveDialog = new QFileDialog(window, QStringLiteral("保存为 PDF"),
                                       QDir(folder).filePath(printer->docName() + QStringLiteral(".pdf")),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
    saveDialog->setObjectName(QStringLiteral("SavePdfDialog"));
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setDefaultSuffix(QStringLiteral("pdf"));
    saveDialog->setWindowModality(Qt::WindowModal);
    saveDialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(saveDialog, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(saveDialog, &QFileDialog::fileSelected, saveDialog,
                     [window, printer, draw](const QString& file) {
                       printer->setOutputFormat(QPrinter::PdfFormat);
                       printer->setOutputFileName(file);
                       if (window != nullptr) {
                         PrintAndReport(*window, *printer, draw);
                       }
                     });
    saveDialog->open();
  });
  question->open();
}

}  // namespace

void Print(QWidget& parent, std::string_view jobName, DrawPages draw) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setDocName(FromUtf8(jobName));
  if (const PrintDialogStandIn& standIn = State().printDialogStandIn) {
    if (standIn(*printer)) {
      PrintAndReport(parent, *printer, draw);
    }
    return;
  }
  // Without a printer QPrinter falls back to PDF output.
  if (State().offerPdfWithoutPrinter && printer->outputFormat() != QPrinter::NativeFormat) {
    OfferPdf(parent, std::move(printer), std::move(draw));
    return;
  }
  // open(), not exec(): no event loop of its own, so the handler that asked
  // for printing returns at once and the window waits, blocked, for the
  // answer. The printer lives as long as the dialog.
  auto* dialog = new QPrintDialog(printer.get(), &parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QObject::destroyed, [printer = printer.release()] { delete printer; });
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog, window = QPointer<QWidget>(&parent), draw = std::move(draw)](int result) {
                     if (result == QDialog::Accepted && window != nullptr) {
                       PrintAndReport(*window, *dialog->printer(), draw);
                     }
                   });
  dialog->open();
}

}  // namespace veltrane::toolkit
