// SPDX-License-Identifier: MIT
// Veltrane: the printed calculation sheet, read back from a PDF with
// pdftotext, and the main window's "打印" item with its print dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <iterator>
#include <chrono>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/printsheet.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

using testkit::Click;
using testkit::Control;
using testkit::Fields;
using testkit::Text;
using testkit::TypeOver;

// ---- Reading a PDF back --------------------------------------------------

#ifdef Q_OS_WIN
// Under wine, poppler-utils are the Linux programs. wine starts a Linux
// program from the Z: drive, but hands it Windows paths as they are, does not
// connect its output to a pipe and does not wait for it. So a shell runs the
// tool on Linux paths into a file, renamed when complete, which is awaited.
// Empty when not under wine.
std::optional<std::string> PopplerUnderWine(const char* tool, const QStringList& arguments) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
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
  QStringList command = {"-c", R"(out=$1; shift; "$@" >"$out.part" && mv "$out.part" "$out" || : >"$out.failed")",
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

// What a tool of poppler-utils prints.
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

// The lines of each page as pdftotext lays them out, trimmed; blank lines
// left out.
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

// Checks that every line of a one-page sheet is on the page, in order, and
// nothing else.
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

// The left edge, in points, of each word on the page, by the word.
std::multimap<std::string, double> WordLeftEdges(const QString& pdf) {
  std::multimap<std::string, double> edges;
  const QString html = QString::fromStdString(Poppler("pdftotext", {"-bbox", pdf, "-"}));
  static const QRegularExpression word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
    edges.emplace(match.captured(2).toStdString(), match.captured(1).toDouble());
  }
  return edges;
}

// ---- Reading a sheet of several pages back --------------------------------

QString WithoutBlanks(QString text) {
  static const QRegularExpression blanks("\\s");
  return text.remove(blanks);
}

// A field as read back: its section and label, its text with the pieces of
// every line and page joined and blanks taken out, the page where its box
// starts (1 is the first) and the lines of its box on each page it stands on.
struct ReadField {
  std::string section;
  std::string label;
  std::string text;
  int firstPage = 0;
  std::vector<int> linesPerPage;

  bool operator==(const ReadField& other) const {
    return std::tie(section, label, text) == std::tie(other.section, other.label, other.text);
  }
};

std::ostream& operator<<(std::ostream& out, const ReadField& field) {
  return out << field.section << " / " << field.label << " / " << field.text;
}

// What a sheet's fields read as, blanks taken out.
std::vector<ReadField> ExpectedFields(const CalculationSheet& sheet) {
  std::vector<ReadField> fields;
  for (const SheetSection& section : sheet.sections) {
    for (const SheetLine& line : section.lines) {
      fields.push_back(
          {section.title, line.label, WithoutBlanks(QString::fromStdString(line.text)).toStdString(), 0, {}});
    }
  }
  return fields;
}

struct ReadSheet {
  int pages = 0;
  std::vector<ReadField> fields;
  // Each section title as it reads ("铜排", "铜排（续）"), with its page.
  std::vector<std::pair<int, std::string>> titles;
  // What does not read as a page of the sheet should: a page without its
  // heading or number, a page that begins without a title, a continued
  // title of another section, a page that holds no box.
  std::vector<std::string> faults;
};

// Reads the sheet's pages back. Every page must begin with the program's
// name and the date and time, and end with "第 N 页，共 M 页"; every page
// after the first must begin, below the heading, with a section's title or
// with the title of the section that goes on, followed by "（续）". A box
// that starts a page below a continued title, with the label of a field
// whose text is not yet whole, goes on with that field.
ReadSheet ReadSheetBack(const QString& pdf, const CalculationSheet& sheet) {
  const std::vector<std::vector<QString>> pages = PdfPages(pdf);
  const std::vector<ReadField> expected = ExpectedFields(sheet);
  const QRegularExpression dateLine("^日期：" + QRegularExpression::escape(QString::fromStdString(sheet.date)) +
                                    "\\s+时间：" + QRegularExpression::escape(QString::fromStdString(sheet.time)) +
                                    "$");
  ReadSheet read;
  read.pages = static_cast<int>(pages.size());
  const SheetSection* section = nullptr;
  for (int number = 1; number <= read.pages; ++number) {
    const std::vector<QString>& lines = pages[static_cast<std::size_t>(number - 1)];
    const auto fault = [&](const std::string& what) {
      std::string page;
      for (const QString& line : lines) {
        page += "\n    " + line.toStdString();
      }
      read.faults.push_back("page " + std::to_string(number) + ": " + what + "; it reads:" + page);
    };
    const QString pageNumber = QString("第 %1 页，共 %2 页").arg(number).arg(read.pages);
    if (lines.size() < 3 || lines[0].toStdString() != sheet.programName || !dateLine.match(lines[1]).hasMatch() ||
        lines.back() != pageNumber) {
      fault("no heading, or no \"" + pageNumber.toStdString() + "\" at its foot");
      continue;
    }
    bool continuedTitle = false;  // the line before was "…（续）"
    bool boxes = false;
    for (std::size_t at = 2; at + 1 < lines.size(); ++at) {
      const QString& line = lines[at];
      const bool firstOnPage = at == 2;
      const SheetSection* titled = nullptr;
      bool continued = false;
      for (const SheetSection& candidate : sheet.sections) {
        const QString title = QString::fromStdString(candidate.title);
        if (line == title || line == title + "（续）") {
          titled = &candidate;
          continued = line != title;
        }
      }
      if (titled != nullptr) {
        if (continued && (!firstOnPage || number == 1 || titled != section)) {
          fault("\"" + line.toStdString() + "\" where its section does not go on from the page before");
        }
        if (!continued && titled == section) {
          fault("\"" + line.toStdString() + "\" again, not marked as continued");
        }
        section = titled;
        continuedTitle = continued;
        read.titles.emplace_back(number, line.toStdString());
        continue;
      }
      if (firstOnPage && number > 1) {
        fault("no title at its top");
      }
      const SheetLine* labelled = nullptr;
      static const std::vector<SheetLine> kNoLines;
      for (const SheetLine& candidate : section != nullptr ? section->lines : kNoLines) {
        const QString label = QString::fromStdString(candidate.label);
        if (line.startsWith(label) && (line.size() == label.size() || line[label.size()].isSpace()) &&
            (labelled == nullptr || candidate.label.size() > labelled->label.size())) {
          labelled = &candidate;
        }
      }
      if (labelled == nullptr && read.fields.empty()) {
        fault("\"" + line.toStdString() + "\" outside any box");
        continue;
      }
      if (labelled != nullptr) {
        const QString text = WithoutBlanks(line.mid(QString::fromStdString(labelled->label).size()));
        ReadField* last = read.fields.empty() ? nullptr : &read.fields.back();
        const std::size_t index = read.fields.size() - 1;
        const bool goesOn = continuedTitle && !boxes && last != nullptr && last->label == labelled->label &&
                            index < expected.size() && last->text.size() < expected[index].text.size();
        if (goesOn) {
          last->text += text.toStdString();
          last->linesPerPage.push_back(1);
        } else {
          read.fields.push_back({section->title, labelled->label, text.toStdString(), number, {1}});
        }
      } else {
        read.fields.back().text += WithoutBlanks(line).toStdString();
        ++read.fields.back().linesPerPage.back();
      }
      boxes = true;
    }
    if (!boxes) {
      fault("no box");
    }
  }
  return read;
}

// ---- The sheet -----------------------------------------------------------

// A text of `count` digits, 0123456789 over and over.
std::string Digits(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += static_cast<char>('0' + i % 10);
  }
  return text;
}


class CalculationSheetTest : public ::testing::Test {
 protected:
  // Draws the sheet into a PDF on A4 paper and gives the file's path.
  QString DrawToPdf(const CalculationSheet& sheet) {
    const QString path = folder.filePath("sheet.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    DrawCalculationSheet(sheet, writer);
    return path;
  }

  // How a box of digits fills A4 pages: the digits on one line of a box,
  // and the lines of a box that starts right below its section's title, the
  // most that a page holds. Measured on a box of several pages.
  struct BoxMeasures {
    int digitsPerLine = 0;
    int linesPerPage = 0;
  };
  BoxMeasures MeasureBoxes() {
    constexpr int kDigits = 10000;
    const CalculationSheet sheet{"Veltrane1.0", "2007-11-15", "11:28", {{"铜排", {{"重量(kg)", Digits(kDigits)}}}}};
    const ReadSheet read = ReadSheetBack(DrawToPdf(sheet), sheet);
    EXPECT_EQ(read.fields.size(), 1u);
    if (read.fields.size() != 1 || read.fields[0].linesPerPage.size() < 2) {
      ADD_FAILURE() << "10000 digits fill more than a page";
      return {1, 1};
    }
    const std::vector<int>& perPage = read.fields[0].linesPerPage;
    EXPECT_EQ(perPage[1], perPage[0]) << "a continued title is as high as a title";
    const int lines = std::accumulate(perPage.begin(), perPage.end(), 0);
    return {(kDigits + lines - 1) / lines, perPage[0]};
  }

  QTemporaryDir folder;
};

TEST_F(CalculationSheetTest, EveryLabelAndTextReadsBackInOrder) {
  const CalculationSheet sheet{
      "Veltrane1.0",
      "2007-11-15",
      "11:28",
      {
          {"铜排",
           {
               {"铜排长度(mm)", "1000"},
               {"铜排宽度(mm)", "40"},
               {"铜排厚度(mm)", "10"},
               {"重量(kg)", "3.56"},
               {"单价（元)", "70"},
               {"价格 (元)", " 249.2"},  // the price's leading blank
           }},
          {"铜棒",
           {
               {"铜棒长度(mm)", ""},  // an empty field prints empty
               {"铜棒直径(mm)", "２０"},  // full-width digits as typed
               {"重量(kg)", "溢出"},
               {"单价（元)", "元70"},
               {"价格 (元)", "-249.2"},
           }},
      },
  };
  ExpectPageShows(DrawToPdf(sheet), sheet);
}

TEST_F(CalculationSheetTest, LeadingBlankIsPrintedAndNotTrimmed) {
  const CalculationSheet sheet{
      "Veltrane1.0", "2007-11-15", "11:28",
      {{"铜排", {{"重量(kg)", "3.56"}, {"价格 (元)", " 249.2"}}}},
  };
  const std::multimap<std::string, double> edges = WordLeftEdges(DrawToPdf(sheet));
  ASSERT_EQ(edges.count("3.56"), 1u);
  ASSERT_EQ(edges.count("249.2"), 1u);
  // Both texts start at the same padding inside boxes with one left edge;
  // the blank moves the price by its width, half of the 10.5 pt font.
  EXPECT_NEAR(edges.find("249.2")->second - edges.find("3.56")->second, 10.5 / 2, 0.5);
}

// Long texts reach the page whole: read back with every blank and line
// break taken out, the pages hold each text after its label, and each
// text's pieces stand in its box's column, no wider than the box.
TEST_F(CalculationSheetTest, LongTextsWrapWithinTheirBoxAndGoOnToFurtherPages) {
  const auto digits = Digits;
  struct Case {
    const char* rule;
    std::vector<SheetLine> lines;
    int pages;
  };
  const std::vector<Case> cases = {
      {"30 characters, wider than the box", {{"重量(kg)", "-" + digits(29)}, {"价格 (元)", " 249.2"}}, 1},
      {"208 characters over several lines", {{"价格 (元)", digits(208)}, {"单价（元)", "70"}}, 1},
      {"a long Chinese text breaks between characters too", {{"重量(kg)", "溢出" + digits(40) + "元"}}, 1},
      {"eleven fields of 900 characters go on to further pages",
       std::vector<SheetLine>(11, SheetLine{"铜排长度(mm)", digits(900)}), 0},
  };
  // The box is 50 mm wide, 1.5 mm of it padding on each side.
  constexpr double kTextWidthPoints = 47 / 25.4 * 72;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    const CalculationSheet sheet{"Veltrane1.0", "2007-11-15", "11:28", {{"铜排", row.lines}}};
    const QString pdf = DrawToPdf(sheet);
    const ReadSheet read = ReadSheetBack(pdf, sheet);
    EXPECT_EQ(read.fields, ExpectedFields(sheet));
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    const int pages = PageCount(pdf);
    if (row.pages > 0) {
      EXPECT_EQ(pages, row.pages);
    } else {
      EXPECT_GT(pages, 1);
    }
    // Every piece of a text starts at the box's padding and ends inside it.
    const QString html = QString::fromStdString(Poppler("pdftotext", {"-bbox", pdf, "-"}));
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]+)</word>)re");
    std::vector<double> starts;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
      const QString piece = match.captured(3);
      if (piece.size() < 8 || piece == u"Veltrane1.0" || piece.contains(u'：') || piece.contains(u'(') ||
          piece.contains(u'页')) {
        continue;  // short figures, the title, the date and the time, the labels, the page numbers
      }
      starts.push_back(match.captured(1).toDouble());
      EXPECT_LE(match.captured(2).toDouble() - match.captured(1).toDouble(), kTextWidthPoints + 0.5)
          << match.captured(3).toStdString();
    }
    ASSERT_FALSE(starts.empty());
    for (const double start : starts) {
      EXPECT_NEAR(start, starts.front(), 0.5) << "a piece out of its column";
    }
  }
}

// Where pages break, and what each page says: the heading and the page
// number on every page, the title of a section that goes on. L is the lines
// of a box right below its section's title, the most a page holds.
TEST_F(CalculationSheetTest, PagesBreakWhereTheyShouldAndEachPageSaysWhatItIs) {
  const BoxMeasures measures = MeasureBoxes();
  const int L = measures.linesPerPage;
  const auto box = [&measures](int lineCount) { return Digits(lineCount * measures.digitsPerLine); };

  struct Case {
    const char* rule;
    std::vector<SheetSection> sections;
    const char* label;  // the field whose box is looked at
    int firstPage;      // where its box starts
    std::vector<int> linesPerPage;  // its lines on each page; not looked at when empty
  };
  const std::vector<Case> cases = {
      {"a first box taller than a page starts on the first page",
       {{"铜排", {{"重量(kg)", box(2 * L + 10)}}}},
       "重量(kg)", 1, {L, L, 10}},
      {"a box taller than a page after a short one starts where it comes",
       {{"铜排", {{"铜排长度(mm)", "1000"}, {"重量(kg)", box(2 * L)}, {"价格 (元)", " 249.2"}}},
        {"铜棒", {{"铜棒长度(mm)", "1000"}, {"价格 (元)", "-196"}}}},
       "重量(kg)", 1, {}},
      {"a box that fits on a page fills the rest of this one and goes on",
       {{"铜排", {{"铜排长度(mm)", box(L / 2)}, {"重量(kg)", box(L)}}}}, "重量(kg)", 1, {}},
      {"a box of five lines does not break: it goes whole onto the next page",
       {{"铜排", {{"铜排长度(mm)", box(L - 3)}, {"重量(kg)", box(5)}}}}, "重量(kg)", 2, {5}},
      {"a box goes to the next page where fewer than three of its lines fit",
       {{"铜排", {{"铜排长度(mm)", box(L - 2)}, {"重量(kg)", box(40)}}}}, "重量(kg)", 2, {40}},
      {"a section's title does not stand alone at the foot of a page",
       {{"铜排", {{"铜排长度(mm)", box(L - 1)}}}, {"铜棒", {{"铜棒长度(mm)", "1000"}}}},
       "铜棒长度(mm)", 2, {1}},
      {"two sections of many boxes go on over several pages",
       {{"铜排", std::vector<SheetLine>{{"铜排长度(mm)", box(L / 2)}, {"铜排宽度(mm)", box(L / 3)},
                                       {"铜排厚度(mm)", box(L)}, {"重量(kg)", box(7)},
                                       {"单价（元)", "70"}, {"价格 (元)", box(L / 2)}}},
        {"铜棒", std::vector<SheetLine>{{"铜棒长度(mm)", box(L)}, {"铜棒直径(mm)", ""},
                                       {"重量(kg)", box(L / 4)}, {"单价（元)", "70"}, {"价格 (元)", box(3)}}}},
       "铜棒长度(mm)", 0, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    const CalculationSheet sheet{"Veltrane1.0", "2007-11-15", "11:28", row.sections};
    const QString pdf = DrawToPdf(sheet);
    const ReadSheet read = ReadSheetBack(pdf, sheet);
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    EXPECT_EQ(read.fields, ExpectedFields(sheet));
    EXPECT_EQ(read.pages, PageCount(pdf));
    for (const ReadField& field : read.fields) {
      if (field.linesPerPage.size() > 1) {
        for (const int piece : field.linesPerPage) {
          EXPECT_GE(piece, 3) << field.label << ": fewer than three lines on one side of a break";
        }
      }
      if (field.label == row.label && row.firstPage > 0) {
        EXPECT_EQ(field.firstPage, row.firstPage) << field.label;
        if (!row.linesPerPage.empty()) {
          EXPECT_EQ(field.linesPerPage, row.linesPerPage) << field.label;
        }
      }
    }
    // Every section's title, and on each further page the title of the
    // section that goes on there.
    for (const SheetSection& section : sheet.sections) {
      const auto own = std::find_if(read.titles.begin(), read.titles.end(),
                                    [&](const auto& title) { return title.second == section.title; });
      ASSERT_NE(own, read.titles.end()) << section.title;
    }
  }

  // The second case again: the tall box fills all of the first page below
  // the short box before it.
  const CalculationSheet afterShort{"Veltrane1.0", "2007-11-15", "11:28", cases[1].sections};
  const ReadSheet read = ReadSheetBack(DrawToPdf(afterShort), afterShort);
  ASSERT_GE(read.fields.size(), 2u);
  EXPECT_GE(read.fields[1].linesPerPage.front(), L - 3);
  EXPECT_EQ(read.titles, (std::vector<std::pair<int, std::string>>{
                             {1, "铜排"}, {2, "铜排（续）"}, {3, "铜排（续）"}, {3, "铜棒"}}));
}

// A box that breaks where one line too many fits keeps three lines for the
// next page.
TEST_F(CalculationSheetTest, ABreakKeepsThreeLinesForTheNextPage) {
  const BoxMeasures measures = MeasureBoxes();
  const auto sheetWith = [&measures](int secondBoxLines) {
    const auto box = [&measures](int lineCount) { return Digits(lineCount * measures.digitsPerLine); };
    return CalculationSheet{
        "Veltrane1.0", "2007-11-15", "11:28",
        {{"铜排", {{"铜排长度(mm)", box(measures.linesPerPage / 2)}, {"重量(kg)", box(secondBoxLines)}}}}};
  };
  // How many lines of the second box fit on the first page.
  const CalculationSheet measured = sheetWith(2 * measures.linesPerPage);
  const ReadSheet first = ReadSheetBack(DrawToPdf(measured), measured);
  ASSERT_EQ(first.fields.size(), 2u);
  ASSERT_EQ(first.fields[1].firstPage, 1);
  const int room = first.fields[1].linesPerPage.front();
  ASSERT_GE(room, 4);

  const CalculationSheet sheet = sheetWith(room + 1);
  const ReadSheet read = ReadSheetBack(DrawToPdf(sheet), sheet);
  EXPECT_EQ(read.faults, std::vector<std::string>{});
  EXPECT_EQ(read.fields, ExpectedFields(sheet));
  ASSERT_EQ(read.fields.size(), 2u);
  EXPECT_EQ(read.fields[1].linesPerPage, (std::vector<int>{room - 2, 3}));
}

// A character cluster wider than the box (conjoining jamo in a row, a
// consonant with a run of vowel signs) never reaches past the box's right
// edge. The installed fonts may lack these glyphs, so the page is looked at
// as an image, not read as text.
TEST_F(CalculationSheetTest, AClusterWiderThanTheBoxStaysInsideIt) {
  struct Case {
    const char* rule;
    QString cluster;
  };
  const std::vector<Case> cases = {
      {"200 leading jamo, one cluster", QString(200, QChar(0x1100))},
      {"a consonant with 200 vowel signs, one cluster", QChar(0x0915) + QString(200, QChar(0x093E))},
      {"a letter outside the basic plane with 100 vowel signs",
       QString::fromUcs4(U"\U00011013") + QString(100, QChar(0x093E))},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    ASSERT_EQ(QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, row.cluster).toNextBoundary(), row.cluster.size())
        << "one cluster";
    const CalculationSheet sheet{"Veltrane1.0", "2007-11-15", "11:28",
                                 {{"铜排", {{"重量(kg)", row.cluster.toStdString()}, {"单价（元)", "70"}}}}};
    const QString pdf = DrawToPdf(sheet);
    // In points from the page's top left: where the texts start (1.5 mm in
    // from the boxes' left edge), where the cluster's row begins and ends.
    std::map<std::string, std::pair<double, double>> words;  // left and top, by word
    static const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (const QRegularExpressionMatch& match :
         word.globalMatch(QString::fromStdString(Poppler("pdftotext", {"-bbox", pdf, "-"})))) {
      words.emplace(match.captured(3).toStdString(),
                    std::pair(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    ASSERT_EQ(words.count("70"), 1u);
    ASSERT_EQ(words.count("重量(kg)"), 1u);
    ASSERT_EQ(words.count("单价（元)"), 1u);
    constexpr double kPointsPerMm = 72 / 25.4;
    const double boxRight = words["70"].first - 1.5 * kPointsPerMm + 50 * kPointsPerMm;
    const double rowTop = words["重量(kg)"].second - 3;
    const double rowBottom = words["单价（元)"].second - 3;

    // The page at 144 dpi, two pixels to the point, without smoothing, so
    // that thin strokes are ink.
    constexpr int kPixelsPerPoint = 2;
    const std::string png =
        Poppler("pdftoppm", {"-r", "144", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf});
    const QImage page = QImage::fromData(QByteArray::fromStdString(png), "PNG");
    ASSERT_FALSE(page.isNull());
    const auto pixels = [](double points) { return static_cast<int>(std::lround(points * kPixelsPerPoint)); };
    const int frame = pixels(boxRight + 1);  // the box's right edge, drawn 0.3 mm wide
    const QRect beyond(frame + 1, pixels(rowTop), page.width() - frame - 1, pixels(rowBottom - rowTop));
    const QRect inside(pixels(words["70"].first), pixels(rowTop + 4), pixels(boxRight - words["70"].first - 2),
                       pixels(rowBottom - rowTop - 10));
    EXPECT_EQ(testkit::Ink(page, beyond), 0) << "ink right of the box";
    EXPECT_GT(testkit::Ink(page, inside), 0) << "the cluster is drawn";
    // Broken over lines, not squeezed into one: the box is several lines high.
    EXPECT_GT(rowBottom - rowTop, 4 * 10.5) << "the cluster's box is one line high";
  }
}

// ---- The "打印" item ------------------------------------------------------

// Stands in for the user at the print dialog: chooses to print into a PDF
// file, makes the choices of `choose` (pages, order, copies) and presses
// Print, or Cancel. Brings the system dialog back at the end.
class UserAtPrintDialog {
 public:
  UserAtPrintDialog(QString pdf, bool accepts)
      : previous_(toolkit::SetPrintDialogStandIn([this, pdf, accepts](QPrinter& printer) {
          ++dialogs;
          pageSize = printer.pageLayout().pageSize().id();
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(pdf);
          if (choose) {
            choose(printer);
          }
          return accepts;
        })) {}
  ~UserAtPrintDialog() { toolkit::SetPrintDialogStandIn(previous_); }
  UserAtPrintDialog(const UserAtPrintDialog&) = delete;
  UserAtPrintDialog& operator=(const UserAtPrintDialog&) = delete;

  int dialogs = 0;
  QPageSize::PageSizeId pageSize = QPageSize::Custom;
  std::function<void(QPrinter& printer)> choose;

 private:
  toolkit::PrintDialogStandIn previous_;
};

class PrintItemTest : public testkit::ProgramTest {
 protected:
  PrintItemTest() : form1(toolkit::WindowObject<Form1>()) {
    StartProgram();
    // Busbar computed; rod length typed and nothing computed, so the rod's
    // diameter, weight and price are empty.
    TypeOver(form1.controls().Text1, "1000");
    TypeOver(form1.controls().Text2, "40");
    TypeOver(form1.controls().Text3, "10");
    Click(form1.controls().Command1);
    TypeOver(form1.controls().Text7, "1000mm");
    form1.controls().Text5->setFocus();
  }

  // The sheet of the fields set up above, on 15 November 2007 at 11:28.
  static CalculationSheet ExpectedSheet() {
    return {
        "Veltrane1.0",
        "2007-11-15",
        "11:28",
        {
            {"铜排",
             {{"铜排长度(mm)", "1000"}, {"铜排宽度(mm)", "40"}, {"铜排厚度(mm)", "10"},
              {"重量(kg)", "3.56"}, {"单价（元)", "70"}, {"价格 (元)", " 249.2"}}},
            {"铜棒",
             {{"铜棒长度(mm)", "1000mm"}, {"铜棒直径(mm)", ""}, {"重量(kg)", ""},
              {"单价（元)", "70"}, {"价格 (元)", ""}}},
        },
    };
  }

  const testkit::FakeClock clock{QDateTime(QDate(2007, 11, 15), QTime(11, 28, 40))};
  QTemporaryDir folder;
  const QString pdf = folder.filePath("sheet.pdf");
  Form1& form1;
};

TEST_F(PrintItemTest, AcceptedDialogPrintsEveryFieldAsShownOnOneA4Page) {
  UserAtPrintDialog user(pdf, true);
  const auto before = Fields(form1);
  form1.controls().打印1->trigger();
  EXPECT_EQ(user.dialogs, 1);
  EXPECT_EQ(user.pageSize, QPageSize::A4) << "the dialog offers A4 paper";
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  const std::string info = Poppler("pdfinfo", {pdf});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Veltrane计算单\n"), std::string::npos) << info;

  EXPECT_EQ(Fields(form1), before) << "printing computes and writes nothing";
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->focusWidget(), form1.controls().Text5.data());
}

TEST_F(PrintItemTest, CancelledDialogPrintsNothingAndChangesNothing) {
  UserAtPrintDialog user(pdf, false);
  const auto before = Fields(form1);
  form1.controls().打印1->trigger();
  EXPECT_EQ(user.dialogs, 1);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Fields(form1), before);
  EXPECT_TRUE(form1.form()->isVisible());
  EXPECT_EQ(form1.form()->focusWidget(), form1.controls().Text5.data());
}

TEST_F(PrintItemTest, EachChoicePrintsTheFieldsAsTheyAreThen) {
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  TypeOver(form1.controls().Text8, "20");
  Click(form1.controls().Command3);
  form1.controls().打印1->trigger();
  CalculationSheet expected = ExpectedSheet();
  expected.sections[1].lines = {{"铜棒长度(mm)", "1000mm"}, {"铜棒直径(mm)", "20"},
                                {"重量(kg)", "2.8"}, {"单价（元)", "70"}, {"价格 (元)", " 196"}};
  EXPECT_EQ(user.dialogs, 2);
  ExpectPageShows(pdf, expected);
}

// Turns the offer of a PDF file for a missing printer on, or off so that the
// system's print dialog opens even without a printer.
class OfferPdfWithoutPrinter {
 public:
  explicit OfferPdfWithoutPrinter(bool offer = true) : previous_(toolkit::SetOfferPdfWithoutPrinter(offer)) {}
  ~OfferPdfWithoutPrinter() { toolkit::SetOfferPdfWithoutPrinter(previous_); }
  OfferPdfWithoutPrinter(const OfferPdfWithoutPrinter&) = delete;
  OfferPdfWithoutPrinter& operator=(const OfferPdfWithoutPrinter&) = delete;

 private:
  bool previous_;
};

// Without a stand-in the item opens Qt's own print dialog. It blocks the
// window but not the caller, and prints only what the user accepts.
TEST_F(PrintItemTest, SystemDialogIsModalToTheWindowAndPrintsOnlyWhenAccepted) {
#ifdef Q_OS_WIN
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    GTEST_SKIP() << "no printer installed: Windows' print dialog cannot print without one, and "
                    "打印 offers to save a PDF instead (WithoutPrinterTheItemOffersToSaveAPdfInstead)";
  }
#endif
  const OfferPdfWithoutPrinter dialogEvenWithoutPrinter(false);
  const auto before = Fields(form1);
  const auto openDialog = [this] {
    form1.controls().打印1->trigger();  // returns while the dialog is open
    const QList<QPrintDialog*> dialogs = form1.form()->findChildren<QPrintDialog*>();
    EXPECT_EQ(dialogs.size(), 1);
    return dialogs.isEmpty() ? nullptr : dialogs.front();
  };

  QPrintDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog->parentWidget(), form1.form());
  EXPECT_EQ(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
  dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
  dialog->printer()->setOutputFileName(pdf);
  dialog->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty()) << "the dialog is gone";
  EXPECT_FALSE(QFile::exists(pdf)) << "cancelled";

  // The user picked "print to file" with this file and pressed Print.
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
  dialog->printer()->setOutputFileName(pdf);
  dialog->done(QDialog::Accepted);
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty());
  EXPECT_EQ(Fields(form1), before);
  EXPECT_TRUE(form1.form()->isVisible());
}

// ---- Failed printing -----------------------------------------------------

// A filesystem of 64 KiB mounted for the test and filled to the last byte;
// unmounted afterwards. Mounting needs root; `reason` says why there is none.
class FullFilesystem {
 public:
  FullFilesystem() {
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder_.path()});
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
      reason = "cannot mount a small tmpfs here (needs root): " +
               mount.readAllStandardError().toStdString();
      return;
    }
    mounted_ = true;
    QFile filler(folder_.filePath("filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  ~FullFilesystem() {
    if (mounted_) {
      QProcess::execute("umount", {folder_.path()});
    }
  }
  FullFilesystem(const FullFilesystem&) = delete;
  FullFilesystem& operator=(const FullFilesystem&) = delete;

  QString filePath(const QString& name) const { return folder_.filePath(name); }
  std::string reason;

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

// The failure message over the window, if one is open.
QMessageBox* FailureMessage(const Form1& form1) {
  return form1.form()->findChild<QMessageBox*>("PrintFailedMessage");
}

TEST_F(PrintItemTest, FailedJobIsReportedOverTheWindowAndChangesNothing) {
  struct Case {
    const char* rule;
    std::function<QString(std::string& skipReason)> file;
    const char* reason;  // in the message's reason
  };
  FullFilesystem full;
  const std::vector<Case> cases = {
      {"a folder that does not exist", [](std::string&) { return QString("/nonexistent-veltrane/计算单.pdf"); },
       "无法写入"},
      {"a device that is always full", [](std::string& skip) {
         if (!QFile::exists("/dev/full")) skip = "no /dev/full";
         return QString("/dev/full");
       }, "磁盘可能已满"},
      {"a full filesystem", [&full](std::string& skip) {
         skip = full.reason;
         return full.filePath("计算单.pdf");
       }, "磁盘可能已满"},
  };
  const auto before = Fields(form1);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    std::string skip;
    const QString file = row.file(skip);
    if (!skip.empty()) {
      std::cout << "[ SKIPPED  ] " << row.rule << ": " << skip << std::endl;
      continue;
    }
    UserAtPrintDialog user(file, true);
    form1.controls().打印1->trigger();
    EXPECT_EQ(user.dialogs, 1);
    QMessageBox* message = FailureMessage(form1);
    ASSERT_NE(message, nullptr) << "the failure passed for success";
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->windowModality(), Qt::WindowModal);
    EXPECT_EQ(message->parentWidget(), form1.form());
    EXPECT_EQ(message->text().toStdString(), "打印失败，计算单没有打印出来。");
    // The file as the system writes paths ("\\" on Windows).
    EXPECT_TRUE(message->informativeText().contains(QDir::toNativeSeparators(file)))
        << message->informativeText().toStdString();
    EXPECT_TRUE(message->informativeText().contains(QString::fromUtf8(row.reason)))
        << message->informativeText().toStdString();
    EXPECT_EQ(Fields(form1), before);
    message->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FailureMessage(form1), nullptr);
    EXPECT_TRUE(form1.form()->isVisible());
  }
  // And a job that works says nothing.
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

// The foot of each page of a PDF, in order: "第 N 页，共 M 页".
std::vector<std::string> PageFeet(const QString& pdf) {
  std::vector<std::string> feet;
  for (const std::vector<QString>& page : PdfPages(pdf)) {
    feet.push_back(page.back().toStdString());
  }
  return feet;
}

// The feet of the pages `numbers` of a sheet of `total` pages.
std::vector<std::string> Feet(const std::vector<int>& numbers, int total) {
  std::vector<std::string> feet;
  for (const int number : numbers) {
    feet.push_back(QString("第 %1 页，共 %2 页").arg(number).arg(total).toStdString());
  }
  return feet;
}

// The dialog's choices that a stand-in makes.
std::function<void(QPrinter&)> Choices(int from, int to, QPrinter::PageOrder order = QPrinter::FirstPageFirst,
                                       int copies = 1, bool collate = true) {
  return [=](QPrinter& printer) {
    if (from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(from, to);
    }
    printer.setPageOrder(order);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
  };
}

// Clicks the button of `message` that reads `button`.
void Answer(QMessageBox* message, const char* button) {
  ASSERT_NE(message, nullptr);
  for (QAbstractButton* choice : message->buttons()) {
    if (choice->text() == QString::fromUtf8(button)) {
      QTest::mouseClick(choice, Qt::LeftButton);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return;
    }
  }
  ADD_FAILURE() << "no button " << button;
}

TEST_F(PrintItemTest, PrintsThePagesOfTheDialogsRangeInItsOrderWithItsCopies) {
  form1.controls().Text1->setText(QString::fromStdString(Digits(6000)));
  UserAtPrintDialog user(pdf, true);
  form1.controls().打印1->trigger();
  const int total = PageCount(pdf);
  ASSERT_GE(total, 4);
  ASSERT_LE(total, toolkit::kPagesPrintedWithoutAsking);
  std::vector<int> all(static_cast<std::size_t>(total));
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(PageFeet(pdf), Feet(all, total));

  struct Case {
    const char* rule;
    std::function<void(QPrinter&)> choose;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {"pages 2 to 3", Choices(2, 3), {2, 3}},
      {"the last page first", Choices(0, 0, QPrinter::LastPageFirst), std::vector<int>(all.rbegin(), all.rend())},
      {"two copies, collated", Choices(2, 3, QPrinter::FirstPageFirst, 2, true), {2, 3, 2, 3}},
      {"two copies, not collated", Choices(2, 3, QPrinter::FirstPageFirst, 2, false), {2, 2, 3, 3}},
      {"the last page first, two copies", Choices(2, 3, QPrinter::LastPageFirst, 2, true), {3, 2, 3, 2}},
      {"a range that reaches past the end", Choices(total - 1, total + 5), {total - 1, total}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    QFile::remove(pdf);
    user.choose = row.choose;
    form1.controls().打印1->trigger();
    EXPECT_EQ(PageFeet(pdf), Feet(row.pages, total)) << "every page keeps its own number";
    EXPECT_EQ(FailureMessage(form1), nullptr);
  }

  // A range with no page of the sheet prints nothing, and says so.
  QFile::remove(pdf);
  user.choose = Choices(total + 1, total + 2);
  form1.controls().打印1->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->informativeText(), QString("所选的页码不在计算单内：计算单共 %1 页。").arg(total));
  message->close();
}

// The print dialog itself: its page range, order and copies reach the PDF.
TEST_F(PrintItemTest, SystemDialogsRangeOrderAndCopiesAreHonoured) {
#ifdef Q_OS_WIN
  GTEST_SKIP() << "Qt's own print dialog is the X11 and Wayland one";
#endif
  const OfferPdfWithoutPrinter dialogEvenWithoutPrinter(false);
  form1.controls().Text1->setText(QString::fromStdString(Digits(6000)));
  form1.controls().打印1->trigger();
  auto* dialog = form1.form()->findChild<QPrintDialog*>();
  ASSERT_NE(dialog, nullptr);
  // The dialog prints to printers only: it would open a file chosen in it
  // with a blocking open, which never returns on a named pipe that no
  // program reads. The PDF comes from the program's own save dialog.
  EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
  auto* printers = dialog->findChild<QComboBox*>("printers");
  ASSERT_NE(printers, nullptr);
  for (int i = 0; i < printers->count(); ++i) {
    EXPECT_FALSE(printers->itemText(i).contains("PDF")) << printers->itemText(i).toStdString();
  }
  // The widgets by their names in Qt's dialog.
  auto* range = dialog->findChild<QRadioButton*>("printRange");
  auto* from = dialog->findChild<QSpinBox*>("from");
  auto* to = dialog->findChild<QSpinBox*>("to");
  auto* reverse = dialog->findChild<QCheckBox*>("reverse");
  auto* copies = dialog->findChild<QSpinBox*>("copies");
  auto* collate = dialog->findChild<QCheckBox*>("collate");
  for (QObject* widget : std::initializer_list<QObject*>{range, from, to, reverse, copies, collate}) {
    ASSERT_NE(widget, nullptr);
  }
  // No printer here: once the dialog has set the printer up, the pages go
  // to a PDF in its place, with the dialog's range, order and copies.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, this] {
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
  });
  range->setChecked(true);
  from->setValue(2);
  to->setValue(3);
  reverse->setChecked(true);
  copies->setValue(2);
  collate->setChecked(true);
  dialog->accept();
  const std::vector<std::string> feet = PageFeet(pdf);
  ASSERT_EQ(feet.size(), 4u);
  const int total = QRegularExpression("共 (\\d+) 页").match(QString::fromStdString(feet[0])).captured(1).toInt();
  EXPECT_EQ(feet, Feet({3, 2, 3, 2}, total));
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

TEST_F(PrintItemTest, MoreThanTwentyPagesAskFirst) {
  for (QLineEdit* field : {form1.controls().Text1, form1.controls().Text2, form1.controls().Text3,
                           form1.controls().Text7, form1.controls().Text8}) {
    field->setText(QString::fromStdString(Digits(8000)));
  }
  const auto before = Fields(form1);
  UserAtPrintDialog user(pdf, true);
  const auto question = [this] { return form1.form()->findChild<QMessageBox*>("ManyPagesQuestion"); };

  form1.controls().打印1->trigger();
  QMessageBox* asked = question();
  ASSERT_NE(asked, nullptr);
  EXPECT_TRUE(asked->isVisible());
  EXPECT_EQ(asked->windowModality(), Qt::WindowModal);
  EXPECT_EQ(asked->parentWidget(), form1.form());
  const QRegularExpressionMatch count =
      QRegularExpression("^计算单共有 (\\d+) 页，确定要打印吗？$").match(asked->text());
  ASSERT_TRUE(count.hasMatch()) << asked->text().toStdString();
  const int total = count.captured(1).toInt();
  EXPECT_GT(total, toolkit::kPagesPrintedWithoutAsking);
  EXPECT_EQ(asked->defaultButton()->text(), "取消");
  EXPECT_FALSE(QFile::exists(pdf)) << "nothing printed before the answer";

  Answer(asked, "取消");
  EXPECT_EQ(question(), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a cancelled job is no failure";

  form1.controls().打印1->trigger();
  Answer(question(), "打印");
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PageCount(pdf), total);
  EXPECT_EQ(FailureMessage(form1), nullptr);

  // A range of no more than 20 pages prints without asking; a longer range
  // asks, with its own count, and Escape cancels it.
  QFile::remove(pdf);
  user.choose = Choices(2, 3);
  form1.controls().打印1->trigger();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(PageFeet(pdf), Feet({2, 3}, total));
  QFile::remove(pdf);
  user.choose = Choices(1, 21);
  form1.controls().打印1->trigger();
  asked = question();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->text(), QString("所选范围共有 21 页（计算单共 %1 页），确定要打印吗？").arg(total));
  QTest::keyClick(asked, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(question(), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Fields(form1), before) << "printing computes and writes nothing";
}

#ifdef Q_OS_UNIX
// Ends the test program, failing, when it is still alive `limit` from now:
// a print that waits for good would otherwise hang the whole run.
class HangGuard {
 public:
  HangGuard(std::chrono::seconds limit, std::string what)
      : thread_([this, limit, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
            std::cerr << "HUNG: " << what << " did not end within " << limit.count() << " s" << std::endl;
            std::_Exit(EXIT_FAILURE);
          }
        }) {}
  ~HangGuard() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

// While it lives, SIGPIPE does what it does by default: it ends the program.
class DefaultSigpipe {
 public:
  DefaultSigpipe() : previous_(std::signal(SIGPIPE, SIG_DFL)) {}
  ~DefaultSigpipe() { std::signal(SIGPIPE, previous_); }
  DefaultSigpipe(const DefaultSigpipe&) = delete;
  DefaultSigpipe& operator=(const DefaultSigpipe&) = delete;

 private:
  void (*previous_)(int);
};

// A program reading a named pipe: opened before the test prints into it,
// read on a thread of its own until the writer closes it, or, with
// `keepBytes` set, only that many bytes before it closes the pipe itself.
class PipeReader {
 public:
  explicit PipeReader(const QString& pipe, qsizetype keepBytes = -1)
      : descriptor_(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK)),
        thread_([this, keepBytes] { Read(keepBytes); }) {}
  ~PipeReader() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Everything read, once the reader has stopped.
  QByteArray Take() {
    thread_.join();
    return bytes_;
  }

 private:
  void Read(qsizetype keepBytes) {
    if (descriptor_ < 0) {
      return;
    }
    // A pipe that no writer has opened yet polls as not ready; one whose
    // writer has closed it reads as ended.
    char buffer[4096];
    for (;;) {
      pollfd ready{descriptor_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) {
        break;
      }
      const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
      if (got > 0) {
        bytes_.append(buffer, got);
        if (keepBytes >= 0 && bytes_.size() >= keepBytes) {
          break;
        }
      } else if (got == 0 || errno != EAGAIN) {
        break;
      }
    }
    ::close(descriptor_);
  }

  int descriptor_;
  QByteArray bytes_;
  std::thread thread_;
};
#endif

// A PDF goes whole to any file that can be written: nothing reads it back
// (a pipe cannot be read twice, /dev/null and a write-only file not at all),
// and a file that is not a regular file is never waited for.
TEST_F(PrintItemTest, APdfGoesWholeToAPipeToDevNullAndToAWriteOnlyFile) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "named pipes, /dev/null and write-only files are Unix cases";
#else
  const HangGuard guard(std::chrono::seconds(60), "printing to a pipe, /dev/null or a write-only file");
  UserAtPrintDialog user(QString(), true);
  const auto printTo = [&](const QString& file) {
    user.choose = [file](QPrinter& printer) { printer.setOutputFileName(file); };
    form1.controls().打印1->trigger();
  };

  printTo("/dev/null");
  EXPECT_EQ(FailureMessage(form1), nullptr) << "/dev/null";

  const QString writeOnly = folder.filePath("只写.pdf");
  QFile made(writeOnly);
  ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  made.close();
  ASSERT_TRUE(made.setPermissions(QFileDevice::WriteOwner));
  printTo(writeOnly);
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a write-only file";
  ASSERT_TRUE(made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ExpectPageShows(writeOnly, ExpectedSheet());

  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  PipeReader reader(pipe);
  printTo(pipe);
  const QByteArray received = reader.Take();
  EXPECT_EQ(FailureMessage(form1), nullptr) << "a pipe";
  EXPECT_TRUE(received.startsWith("%PDF-"));
  EXPECT_TRUE(received.trimmed().endsWith("%%EOF"));
  const QString copy = folder.filePath("从管道读到的.pdf");
  QFile copied(copy);
  ASSERT_TRUE(copied.open(QIODevice::WriteOnly));
  copied.write(received);
  copied.close();
  ExpectPageShows(copy, ExpectedSheet());

  // No program reads it now: the job fails at once.
  printTo(pipe);
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr) << "a pipe that no program reads";
  EXPECT_TRUE(message->informativeText().contains("没有程序在读取")) << message->informativeText().toStdString();
  message->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#endif
}

// A reader that goes away halfway: the job fails, and the program lives on
// (a write to a pipe without a reader raises SIGPIPE, which ends a program).
TEST_F(PrintItemTest, AReaderThatGoesAwayHalfwayFailsTheJob) {
#ifndef Q_OS_UNIX
  GTEST_SKIP() << "named pipes are a Unix case";
#else
  const HangGuard guard(std::chrono::seconds(60), "printing to a pipe whose reader went away");
  const QString pipe = folder.filePath("管道");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  UserAtPrintDialog user(pipe, true);
  // A page of noise that no compression makes small: far more than a
  // pipe holds, so the writer is still writing when the reader leaves.
  QImage noise(1200, 1200, QImage::Format_RGB32);
  std::mt19937 random(20071115);
  for (int y = 0; y < noise.height(); ++y) {
    for (int x = 0; x < noise.width(); ++x) {
      noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xff000000u);
    }
  }
  // The system's default for SIGPIPE, which ends the program, while it
  // prints: libraries that the printer loads (CUPS) may have told the
  // process to ignore the signal, which would hide a program that relies on
  // that. Those libraries start with the first printer made, here.
  const QPrinter first;
  const DefaultSigpipe sigpipeEnds;
  PipeReader reader(pipe, 1000);
  toolkit::Print(*form1.form(), "噪声", [&noise](const QPaintDevice&) {
    return toolkit::LaidOutPages{1, [&noise](QPainter& painter, int) { painter.drawImage(QPointF(0, 0), noise); }};
  });
  EXPECT_GE(reader.Take().size(), 1000);
  QMessageBox* message = FailureMessage(form1);
  ASSERT_NE(message, nullptr) << "a job cut short passed for printed";
  EXPECT_TRUE(message->informativeText().contains("中途关闭")) << message->informativeText().toStdString();
  message->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#endif
}

TEST_F(PrintItemTest, WithoutPrinterTheItemOffersToSaveAPdfInstead) {
  if (QPrinter().outputFormat() == QPrinter::NativeFormat) {
    GTEST_SKIP() << "a printer is installed on this machine";
  }
  const OfferPdfWithoutPrinter offer;
  const auto answer = [this](const char* button) {
    form1.controls().打印1->trigger();
    auto* question = form1.form()->findChild<QMessageBox*>("NoPrinterMessage");
    EXPECT_NE(question, nullptr);
    if (question == nullptr) return;
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->text().toStdString(), "没有可用的打印机。");
    EXPECT_TRUE(form1.form()->findChildren<QPrintDialog*>().isEmpty()) << "no print dialog";
    for (QAbstractButton* choice : question->buttons()) {
      if (choice->text() == QString::fromUtf8(button)) {
        QTest::mouseClick(choice, Qt::LeftButton);
      }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };

  answer("取消");
  EXPECT_EQ(form1.form()->findChild<QFileDialog*>("SavePdfDialog"), nullptr);
  EXPECT_FALSE(QFile::exists(pdf));

  answer("保存为 PDF…");
  auto* save = form1.form()->findChild<QFileDialog*>("SavePdfDialog");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(save->selectedFiles().value(0).endsWith("Veltrane计算单.pdf"))
      << save->selectedFiles().value(0).toStdString();
  save->selectFile(pdf);
  static_cast<QDialog*>(save)->accept();  // the user presses Save
  ASSERT_TRUE(QFile::exists(pdf));
  ExpectPageShows(pdf, ExpectedSheet());
  EXPECT_EQ(FailureMessage(form1), nullptr);
}

}  // namespace
}  // namespace veltrane
