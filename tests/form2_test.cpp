// SPDX-License-Identifier: MIT
// Veltrane: the About window's contact lines: each prefix followed by the
// maker's value from the build settings; a line without a value left out and
// the lines after it closed up. Its button closes it by mouse and keyboard.
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "tests/ui_test_support.h"
#include "ui/form2.h"
#include "ui/maker_settings.h"

namespace veltrane {
namespace {

using testkit::Control;

// A contact line as it stands in the window, in pixels at 96 dpi.
struct ShownLine {
  const char* name;
  const char* text;
  QRect pixels;
};

constexpr std::array kContactLabels = {"Label4", "Label8", "Label5", "Label6"};

// What a person sees of the contact lines: exactly the expected labels are
// shown, with their texts at their places; every other contact label is
// hidden. No shown line is a prefix alone.
void ExpectContactLines(const Form2& form2, const std::vector<ShownLine>& expected) {
  for (const char* name : kContactLabels) {
    const auto* label = Control<QLabel>(form2, name);
    const auto line = std::find_if(expected.begin(), expected.end(), [name](const ShownLine& shown) {
      return std::string_view(shown.name) == name;
    });
    if (line == expected.end()) {
      EXPECT_FALSE(label->isVisible()) << name << " shows " << label->text().toStdString();
      continue;
    }
    EXPECT_TRUE(label->isVisible()) << name;
    EXPECT_EQ(label->text(), QString::fromUtf8(line->text)) << name;
    EXPECT_EQ(label->geometry(), line->pixels) << name;
    EXPECT_FALSE(label->text().endsWith(QChar(0xFF1A))) << name << ": a prefix with nothing after it";
    // A value is shown as it was given: "<b>" is no markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
  }
}

// What is drawn: ink only where a shown control stands (a hidden line leaves
// no stroke, not even its prefix), and ink in every shown line; each line
// readable whole, on one line within its width or on the company label's
// two lines.
void ExpectDrawnOnlyWhereShown(const Form2& form2) {
  QWidget* client = form2.form()->centralWidget();
  const QImage drawn = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage outside = drawn;
  QPainter blank(&outside);
  for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->isVisible()) {
      continue;
    }
    blank.fillRect(control->geometry(), Qt::white);
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
      EXPECT_GT(testkit::Ink(drawn, control->geometry()), 0) << label->objectName().toStdString();
      const QFontMetrics metrics = label->fontMetrics();
      const int lines = label->height() > 20 ? 2 : 1;
      EXPECT_LE(label->heightForWidth(label->width()), lines * metrics.lineSpacing() + 1)
          << label->objectName().toStdString();
    }
  }
  blank.end();
  EXPECT_EQ(testkit::Ink(outside), 0) << "strokes where no shown control stands";
}

class Form2Test : public testkit::ProgramTest {};

TEST_F(Form2Test, ContactLinesShowWhatIsGivenAndCloseUpOverWhatIsNot) {
  struct Case {
    const char* rule;
    MakerContacts contacts;
    std::vector<ShownLine> shown;
  };
  const Case cases[] = {
      {"every contact given: each after its own prefix, at its place",
       // clang-format off
       {"2875503617", "0571-88886666", "service@shop.example", "杭州某某电工器材有限公司"},
       {{"Label4", "QQ：2875503617", {8, 104, 89, 17}},
        {"Label8", "电话：0571-88886666", {104, 104, 121, 17}},
        {"Label5", "E-mail：service@shop.example", {8, 128, 177, 17}},
        {"Label6", "公司：杭州某某电工器材有限公司", {8, 152, 273, 25}}}},
      // clang-format on
      {"only the company: it takes the first contact line",
       {"", "", "", "Veltrane 开发者"},
       {{"Label6", "公司：Veltrane 开发者", {8, 104, 273, 25}}}},
      {"no QQ: the telephone moves to the left of its line",
       // clang-format off
       {"", "0571-88886666", "service@shop.example", "某某公司"},
       {{"Label8", "电话：0571-88886666", {8, 104, 121, 17}},
        {"Label5", "E-mail：service@shop.example", {8, 128, 177, 17}},
        {"Label6", "公司：某某公司", {8, 152, 273, 25}}}},
      // clang-format on
      {"no telephone: the QQ number stays, the line below stays",
       // clang-format off
       {"2875503617", "", "service@shop.example", "某某公司"},
       {{"Label4", "QQ：2875503617", {8, 104, 89, 17}},
        {"Label5", "E-mail：service@shop.example", {8, 128, 177, 17}},
        {"Label6", "公司：某某公司", {8, 152, 273, 25}}}},
      // clang-format on
      {"neither QQ nor telephone: the lines below move up one",
       // clang-format off
       {"", "", "service@shop.example", "某某公司"},
       {{"Label5", "E-mail：service@shop.example", {8, 104, 177, 17}},
        {"Label6", "公司：某某公司", {8, 128, 273, 25}}}},
      // clang-format on
      {"no e-mail: the company moves up into its line",
       // clang-format off
       {"2875503617", "0571-88886666", "", "某某公司"},
       {{"Label4", "QQ：2875503617", {8, 104, 89, 17}},
        {"Label8", "电话：0571-88886666", {104, 104, 121, 17}},
        {"Label6", "公司：某某公司", {8, 128, 273, 25}}}},
      // clang-format on
      {"a company name too long for one line goes on to the label's second line",
       {"", "", "", "浙江省杭州市余杭区某某电工器材销售服务有限责任公司"},
       {{"Label6", "公司：浙江省杭州市余杭区某某电工器材销售服务有限责任公司", {8, 104, 273, 25}}}},
      {"marks that mean something to code or markup are shown as they are",
       {"", "", "", "<b>Smith</b> & Sons \"Cables\" \\ Co."},
       {{"Label6", "公司：<b>Smith</b> & Sons \"Cables\" \\ Co.", {8, 104, 273, 25}}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    Form2 form2(row.contacts);
    form2.Show();
    ExpectContactLines(form2, row.shown);
    ExpectDrawnOnlyWhereShown(form2);
    form2.Close();
  }
}

// The program's own About window shows what the build was configured with,
// each setting after its own prefix, and leaves out the ones not set.
TEST_F(Form2Test, ProgramsAboutWindowShowsTheBuildSettings) {
  Form2& form2 = toolkit::WindowObject<Form2>();
  form2.Show();
  struct Setting {
    const char* name;
    const char* prefix;
    std::string_view value;
  };
  const std::array settings = {
      // clang-format off
      Setting{"Label4", "QQ：", maker_settings::kSupportQq},
      Setting{"Label8", "电话：", maker_settings::kSupportPhone},
      Setting{"Label5", "E-mail：", maker_settings::kSupportEmail},
      Setting{"Label6", "公司：", maker_settings::kVendor},
      // clang-format on
  };
  for (const Setting& setting : settings) {
    const auto* label = Control<QLabel>(form2, setting.name);
    EXPECT_EQ(label->isVisible(), !setting.value.empty()) << setting.name;
    if (!setting.value.empty()) {
      EXPECT_EQ(label->text(),
                QString::fromUtf8(setting.prefix) +
                    QString::fromUtf8(setting.value.data(), static_cast<qsizetype>(setting.value.size())));
    }
  }
  ExpectDrawnOnlyWhereShown(form2);
}

// The project's own build, with no maker settings given, invents nothing: it
// names its makers in Chinese and shows no contact line without a contact.
TEST_F(Form2Test, ProjectsOwnBuildShowsNoMadeUpContact) {
#if VELTRANE_MAKER_SETTINGS_ARE_DEFAULTS
  Form2& form2 = toolkit::WindowObject<Form2>();
  form2.Show();
  ExpectContactLines(form2, {{"Label6", "公司：Veltrane 开发者", {8, 104, 273, 25}}});
  ExpectDrawnOnlyWhereShown(form2);
#else
  GTEST_SKIP() << "built with a maker's own settings (VELTRANE_VENDOR, VELTRANE_SUPPORT_*)";
#endif
}

// "确  定" has the focus when the window opens; Return, the keypad's Enter
// and Space on it each close the window, as a click does.
TEST_F(Form2Test, KeysOnTheFocusedButtonCloseTheWindow) {
  struct Case {
    const char* rule;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const std::array cases = {
      // clang-format off
      Case{"Return", Qt::Key_Return, Qt::NoModifier},
      Case{"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
      Case{"Space", Qt::Key_Space, Qt::NoModifier},
      // clang-format on
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    Form2 form2(BuiltMakerContacts());
    form2.Show();
    QPushButton* button = form2.controls().Command1;
    ASSERT_EQ(form2.form()->focusWidget(), button);
    QTest::keyClick(button, row.key, row.modifiers);
    EXPECT_FALSE(form2.IsLoaded() && form2.form()->isVisible());
  }
}

}  // namespace
}  // namespace veltrane
