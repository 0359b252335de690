// SPDX-License-Identifier: MIT
// Veltrane: the printed calculation sheet, drawn into a PDF and read back
// with pdftotext: every label and text in order, long texts wrapped within
// their boxes and over pages, and where the pages break.
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/print_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/printsheet.h"

namespace veltrane {
namespace {

using testkit::Digits;
using testkit::ExpectPageShows;
using testkit::PageCount;
using testkit::PdfPages;
using testkit::Poppler;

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
  const QRegularExpression dateLine(
      "^日期：" + QRegularExpression::escape(QString::fromStdString(sheet.date)) + "\\s+时间：" +
      QRegularExpression::escape(QString::fromStdString(sheet.time)) + "$");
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
    if (lines.size() < 3 || lines[0].toStdString() != sheet.programName ||
        !dateLine.match(lines[1]).hasMatch() || lines.back() != pageNumber) {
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
    const CalculationSheet sheet{
        "Veltrane1.0", "2007-11-15", "11:28", {{"铜排", {{"重量(kg)", Digits(kDigits)}}}}};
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
               // clang-format off
               {"铜排长度(mm)", "1000"},
               {"铜排宽度(mm)", "40"},
               {"铜排厚度(mm)", "10"},
               {"重量(kg)", "3.56"},
               {"单价（元)", "70"},
               {"价格 (元)", " 249.2"},  // the price's leading blank
                                         // clang-format on
           }},
          {"铜棒",
           {
               // clang-format off
               {"铜棒长度(mm)", ""},  // an empty field prints empty
               {"铜棒直径(mm)", "２０"},  // full-width digits as typed
               {"重量(kg)", "溢出"},
               {"单价（元)", "元70"},
               {"价格 (元)", "-249.2"},
               // clang-format on
           }},
      },
  };
  ExpectPageShows(DrawToPdf(sheet), sheet);
}

TEST_F(CalculationSheetTest, LeadingBlankIsPrintedAndNotTrimmed) {
  const CalculationSheet sheet{
      "Veltrane1.0",
      "2007-11-15",
      "11:28",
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
      // clang-format off
      {"30 characters, wider than the box", {{"重量(kg)", "-" + digits(29)}, {"价格 (元)", " 249.2"}}, 1},
      {"208 characters over several lines", {{"价格 (元)", digits(208)}, {"单价（元)", "70"}}, 1},
      {"a long Chinese text breaks between characters too", {{"重量(kg)", "溢出" + digits(40) + "元"}}, 1},
      // clang-format on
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
    const char* label;              // the field whose box is looked at
    int firstPage;                  // where its box starts
    std::vector<int> linesPerPage;  // its lines on each page; not looked at when empty
  };
  const std::vector<Case> cases = {
      {"a first box taller than a page starts on the first page",
       {{"铜排", {{"重量(kg)", box(2 * L + 10)}}}},
       "重量(kg)",
       1,
       {L, L, 10}},
      {"a box taller than a page after a short one starts where it comes",
       {{"铜排", {{"铜排长度(mm)", "1000"}, {"重量(kg)", box(2 * L)}, {"价格 (元)", " 249.2"}}},
        {"铜棒", {{"铜棒长度(mm)", "1000"}, {"价格 (元)", "-196"}}}},
       "重量(kg)",
       1,
       {}},
      {"a box that fits on a page fills the rest of this one and goes on",
       {{"铜排", {{"铜排长度(mm)", box(L / 2)}, {"重量(kg)", box(L)}}}},
       "重量(kg)",
       1,
       {}},
      {"a box of five lines does not break: it goes whole onto the next page",
       {{"铜排", {{"铜排长度(mm)", box(L - 3)}, {"重量(kg)", box(5)}}}},
       "重量(kg)",
       2,
       {5}},
      {"a box goes to the next page where fewer than three of its lines fit",
       {{"铜排", {{"铜排长度(mm)", box(L - 2)}, {"重量(kg)", box(40)}}}},
       "重量(kg)",
       2,
       {40}},
      {"a section's title does not stand alone at the foot of a page",
       {{"铜排", {{"铜排长度(mm)", box(L - 1)}}}, {"铜棒", {{"铜棒长度(mm)", "1000"}}}},
       "铜棒长度(mm)",
       2,
       {1}},
      {"two sections of many boxes go on over several pages",
       // clang-format off
       {{"铜排", std::vector<SheetLine>{{"铜排长度(mm)", box(L / 2)}, {"铜排宽度(mm)", box(L / 3)},
                                       {"铜排厚度(mm)", box(L)}, {"重量(kg)", box(7)},
                                       {"单价（元)", "70"}, {"价格 (元)", box(L / 2)}}},
        {"铜棒", std::vector<SheetLine>{{"铜棒长度(mm)", box(L)}, {"铜棒直径(mm)", ""},
                                       {"重量(kg)", box(L / 4)}, {"单价（元)", "70"}, {"价格 (元)", box(3)}}}},
       // clang-format on
       "铜棒长度(mm)",
       0,
       {}},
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
        "Veltrane1.0",
        "2007-11-15",
        "11:28",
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
    ASSERT_EQ(QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, row.cluster).toNextBoundary(),
              row.cluster.size())
        << "one cluster";
    const CalculationSheet sheet{"Veltrane1.0",
                                 "2007-11-15",
                                 "11:28",
                                 {{"铜排", {{"重量(kg)", row.cluster.toStdString()}, {"单价（元)", "70"}}}}};
    const QString pdf = DrawToPdf(sheet);
    // In points from the page's top left: where the texts start (1.5 mm in
    // from the boxes' left edge), where the cluster's row begins and ends.
    std::map<std::string, std::pair<double, double>> words;  // left and top, by word
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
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
    const QRect inside(pixels(words["70"].first), pixels(rowTop + 4),
                       pixels(boxRight - words["70"].first - 2), pixels(rowBottom - rowTop - 10));
    EXPECT_EQ(testkit::Ink(page, beyond), 0) << "ink right of the box";
    EXPECT_GT(testkit::Ink(page, inside), 0) << "the cluster is drawn";
    // Broken over lines, not squeezed into one: the box is several lines high.
    EXPECT_GT(rowBottom - rowTop, 4 * 10.5) << "the cluster's box is one line high";
  }
}

}  // namespace
}  // namespace veltrane
