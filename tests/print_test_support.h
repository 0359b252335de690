// SPDX-License-Identifier: MIT
// Veltrane: what the printing tests share: a PDF read back with the tools of
// poppler-utils (pdfinfo, pdftotext), and texts of many digits.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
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

}  // namespace veltrane::testkit
