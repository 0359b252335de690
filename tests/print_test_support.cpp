// SPDX-License-Identifier: MIT
// Veltrane: a PDF read back for the printing tests.
#include "tests/print_test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <utility>

#include <chrono>
#include <optional>
#include <utility>

namespace veltrane::testkit {

namespace {

#ifdef Q_OS_WIN
// Under wine, poppler-utils are the Linux programs. wine starts a Linux
// program from the Z: drive, but hands it Windows paths as they are, does not
// connect its output to a pipe and does not wait for it. So a shell runs the
// tool on Linux paths into a file, renamed when complete, which is awaited.
// Empty when not under wine.
std::optional<std::string> PopplerUnderWine(const char* tool, const QStringList& arguments) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixFileName == nullptr) {
    return std::nullopt;
  }
  const auto toUnix = [unixFileName](const QString& path) {
    char* unixPath = unixFileName(reinterpret_cast<const wchar_t*>(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).utf16()));
    const QString result = QString::fromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
  };
  QTemporaryDir folder;
  const QString output = folder.filePath("output.txt");
  // The output file's name is taken in its folder before the file exists.
  const QString unixOutput = toUnix(folder.path()) + "/output.txt";
  QStringList command = {"-c",
                         R"(out=$1; shift; "$@" >"$out.part" && mv "$out.part" "$out" || : >"$out.failed")",
                         "sh", unixOutput, "/usr/bin/" + QString::fromUtf8(tool)};
  for (const QString& argument : arguments) {
    command << (QFileInfo::exists(argument) ? toUnix(argument) : argument);
  }
  EXPECT_TRUE(QProcess::startDetached(QStringLiteral("Z:\\bin\\sh"), command)) << "wine did not start sh";
  QDeadlineTimer deadline(std::chrono::seconds(60));
  while (!QFile::exists(output) && !QFile::exists(output + ".failed") && !deadline.hasExpired()) {
    QThread::msleep(20);
  }
  QFile file(output);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << tool << " (from poppler-utils) failed or did not run";
  return file.readAll().toStdString();
}
#endif

}  // namespace

std::string Poppler(const char* tool, const QStringList& arguments) {
#ifdef Q_OS_WIN
  if (std::optional<std::string> printed = PopplerUnderWine(tool, arguments)) {
    return *printed;
  }
#endif
  QProcess process;
  process.start(QString::fromUtf8(tool), arguments);
  EXPECT_TRUE(process.waitForFinished()) << tool << " (from poppler-utils) did not run";
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

int PageCount(const QString& pdf) {
  static const QRegularExpression pages(R"(Pages:\s+(\d+))");
  return pages.match(QString::fromStdString(Poppler("pdfinfo", {pdf}))).captured(1).toInt();
}

std::vector<std::vector<QString>> PdfPages(const QString& pdf) {
  std::vector<std::vector<QString>> pages;
  const QString text = QString::fromStdString(Poppler("pdftotext", {"-layout", pdf, "-"}));
  // pdftotext ends every page with a form feed.
  for (const QString& page : text.split(u'\f')) {
    std::vector<QString> lines;
    for (const QString& line : page.split(u'\n')) {
      if (!line.trimmed().isEmpty()) {
        lines.push_back(line.trimmed());
      }
    }
    if (!lines.empty()) {
      pages.push_back(std::move(lines));
    }
  }
  return pages;
}

namespace {

// The lines of every page, one page after the other.
std::vector<QString> PdfLines(const QString& pdf) {
  std::vector<QString> lines;
  for (const std::vector<QString>& page : PdfPages(pdf)) {
    lines.insert(lines.end(), page.begin(), page.end());
  }
  return lines;
}

// Where each line of `expected` stands among `lines`, in order: a line reads
// as the label, then blanks and the text (with its leading blanks merged
// into the gap), or the label alone when the text is empty. -1 for a line
// not found after the one before it.
std::vector<int> FindInOrder(const std::vector<QString>& lines, const CalculationSheet& sheet) {
  std::vector<QRegularExpression> patterns = {
      QRegularExpression("^" + QRegularExpression::escape(QString::fromStdString(sheet.programName)) + "$"),
      QRegularExpression("^日期：" + QRegularExpression::escape(QString::fromStdString(sheet.date)) +
                         "\\s+时间：" + QRegularExpression::escape(QString::fromStdString(sheet.time)) + "$"),
  };
  for (const SheetSection& section : sheet.sections) {
    patterns.emplace_back("^" + QRegularExpression::escape(QString::fromStdString(section.title)) + "$");
    for (const SheetLine& line : section.lines) {
      const QString text = QString::fromStdString(line.text).trimmed();
      patterns.emplace_back("^" + QRegularExpression::escape(QString::fromStdString(line.label)) +
                            (text.isEmpty() ? QString() : "\\s+" + QRegularExpression::escape(text)) + "$");
    }
  }
  patterns.emplace_back("^第 1 页，共 1 页$");
  std::vector<int> found;
  std::size_t next = 0;
  for (const QRegularExpression& pattern : patterns) {
    std::size_t at = next;
    while (at < lines.size() && !pattern.match(lines[at]).hasMatch()) {
      ++at;
    }
    found.push_back(at < lines.size() ? static_cast<int>(at) : -1);
    next = at < lines.size() ? at + 1 : next;
  }
  return found;
}

}  // namespace

void ExpectPageShows(const QString& pdf, const CalculationSheet& sheet) {
  const std::vector<QString> lines = PdfLines(pdf);
  const std::vector<int> found = FindInOrder(lines, sheet);
  std::string page;
  for (const QString& line : lines) {
    page += "\n  " + line.toStdString();
  }
  std::vector<int> expected(found.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    expected[i] = static_cast<int>(i);
  }
  EXPECT_EQ(found, expected) << "the page reads:" << page;
}

std::string Digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += static_cast<char>('0' + i % 10);
  }
  return text;
}

HangGuard::HangGuard(std::chrono::seconds limit, std::string what)
    : thread_([this, limit, what = std::move(what)] {
        std::unique_lock lock(mutex_);
        if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
          std::cerr << "HUNG: " << what << " did not end within " << limit.count() << " s" << std::endl;
          std::_Exit(EXIT_FAILURE);
        }
      }) {}

HangGuard::~HangGuard() {
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  ended_.notify_all();
  thread_.join();
}

}  // namespace veltrane::testkit
