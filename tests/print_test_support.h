// SPDX-License-Identifier: MIT
// Veltrane: what the printing tests share: a PDF read back with the tools of
// poppler-utils (pdfinfo, pdftotext), and texts of many digits.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/printsheet.h"

namespace veltrane::testkit {

// What a tool of poppler-utils prints; a failure to run it fails the test.
std::string Poppler(const char* tool, const QStringList& arguments);

// The pages of a PDF.
int PageCount(const QString& pdf);

// The lines of each page as pdftotext lays them out, trimmed; blank lines
// left out.
std::vector<std::vector<QString>> PdfPages(const QString& pdf);

// Checks that every line of a one-page sheet is on the page, in order, and
// nothing else.
void ExpectPageShows(const QString& pdf, const CalculationSheet& sheet);

// A text of `count` digits, 0123456789 over and over.
std::string Digits(int count);

// Ends the test program, failing, when it is still alive `limit` from now:
// a print that waits for good would otherwise hang the whole run.
class HangGuard {
 public:
  HangGuard(std::chrono::seconds limit, std::string what);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace veltrane::testkit
