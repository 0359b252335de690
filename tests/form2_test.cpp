// SPDX-License-Identifier: MIT
// Veltrane: the About window's contact lines: each prefix followed by the
// maker's value from the build settings, or by nothing where none is set.
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <array>

#include "tests/ui_test_support.h"
#include "ui/form2.h"
#include "ui/maker_settings.h"

namespace veltrane {
namespace {

using testkit::Control;

struct ContactLines {
  const char* qq;
  const char* telephone;
  const char* email;
  const char* company;
};

// The contact labels of an open About window as they read: Label4 (QQ),
// Label8 (telephone), Label5 (e-mail), Label6 (company).
std::array<QString, 4> ContactTexts(const Form2& form2) {
  std::array<QString, 4> texts;
  const std::array names = {"Label4", "Label8", "Label5", "Label6"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    texts[i] = Control<QLabel>(form2, names[i])->text();
  }
  return texts;
}

// Each contact label holds its text where a person can read it all: on one
// line within its width, or on the company label's two lines.
void ExpectEachLineFits(const Form2& form2) {
  for (const char* name : {"Label4", "Label8", "Label5", "Label6"}) {
    const auto* label = Control<QLabel>(form2, name);
    const QFontMetrics metrics = label->fontMetrics();
    if (label->height() > 20) {
      EXPECT_LE(label->heightForWidth(label->width()), 2 * metrics.lineSpacing() + 1) << name;
    } else {
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << name;
    }
  }
}

class Form2Test : public testkit::ProgramTest {};

TEST_F(Form2Test, ContactLinesShowEachValueAfterItsPrefix) {
  struct Case {
    const char* rule;
    MakerContacts contacts;
    ContactLines expected;
  };
  const Case cases[] = {
      {"no contact set: each prefix alone, the makers named as the licence names them",
       {"", "", "", "The Veltrane developers"},
       {"QQ：", "电话：", "E-mail：", "公司：The Veltrane developers"}},
      {"a shop's contacts, each after its own prefix",
       {"2875503617", "0571-88886666", "service@shop.example", "杭州某某电工器材有限公司"},
       {"QQ：2875503617", "电话：0571-88886666", "E-mail：service@shop.example",
        "公司：杭州某某电工器材有限公司"}},
      {"a company name too long for one line goes on to the label's second line",
       {"", "", "", "浙江省杭州市余杭区某某电工器材销售服务有限责任公司"},
       {"QQ：", "电话：", "E-mail：", "公司：浙江省杭州市余杭区某某电工器材销售服务有限责任公司"}},
      {"marks that mean something to code or markup are shown as they are",
       {"", "", "", "<b>Smith</b> & Sons \"Cables\" \\ Co."},
       {"QQ：", "电话：", "E-mail：", "公司：<b>Smith</b> & Sons \"Cables\" \\ Co."}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    Form2 form2(row.contacts);
    form2.Show();
    const std::array<QString, 4> texts = ContactTexts(form2);
    EXPECT_EQ(texts[0], QString::fromUtf8(row.expected.qq));
    EXPECT_EQ(texts[1], QString::fromUtf8(row.expected.telephone));
    EXPECT_EQ(texts[2], QString::fromUtf8(row.expected.email));
    EXPECT_EQ(texts[3], QString::fromUtf8(row.expected.company));
    ExpectEachLineFits(form2);
    // A value is shown as it was given: "<b>" is no markup.
    EXPECT_EQ(Control<QLabel>(form2, "Label6")->textFormat(), Qt::PlainText);
    form2.Close();
  }
}

// The program's own About window shows what the build was configured with,
// each setting after its own prefix.
TEST_F(Form2Test, ProgramsAboutWindowShowsTheBuildSettings) {
  Form2& form2 = toolkit::WindowObject<Form2>();
  form2.Show();
  const auto text = [](const char* prefix, std::string_view value) {
    return QString::fromUtf8(prefix) +
           QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
  };
  const std::array<QString, 4> texts = ContactTexts(form2);
  EXPECT_EQ(texts[0], text("QQ：", maker_settings::kSupportQq));
  EXPECT_EQ(texts[1], text("电话：", maker_settings::kSupportPhone));
  EXPECT_EQ(texts[2], text("E-mail：", maker_settings::kSupportEmail));
  EXPECT_EQ(texts[3], text("公司：", maker_settings::kVendor));
  ExpectEachLineFits(form2);
}

// The project's own build, with no maker settings given, invents nothing:
// it names its makers as LICENSE does and shows every other prefix alone.
TEST_F(Form2Test, ProjectsOwnBuildShowsNoMadeUpContact) {
#if VELTRANE_MAKER_SETTINGS_ARE_DEFAULTS
  Form2& form2 = toolkit::WindowObject<Form2>();
  form2.Show();
  const std::array<QString, 4> texts = ContactTexts(form2);
  EXPECT_EQ(texts[0], "QQ：");
  EXPECT_EQ(texts[1], "电话：");
  EXPECT_EQ(texts[2], "E-mail：");
  EXPECT_EQ(texts[3], "公司：The Veltrane developers");
#else
  GTEST_SKIP() << "built with a maker's own settings (VELTRANE_VENDOR, VELTRANE_SUPPORT_*)";
#endif
}

}  // namespace
}  // namespace veltrane
