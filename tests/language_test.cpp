// SPDX-License-Identifier: MIT
// Veltrane: the program speaks Chinese whatever the system's locale: Qt's
// own texts (context menus, the print dialog) are Chinese, and "." stays the
// decimal point. CTest runs this program under LC_ALL=de_DE.UTF-8, a locale
// that writes numbers with a decimal comma.
#include <QAction>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/startup.h"

namespace veltrane {
namespace {

using testkit::Pick;
using testkit::Text;
using testkit::TypeOver;

// The Chinese interface as the program starts it, set up again at the end of
// a test that took it away.
class ChineseInterfaceGuard {
 public:
  ~ChineseInterfaceGuard() { toolkit::UseChineseInterface(); }
};

// A text with a Han character and no Latin letter outside of access keys
// such as "(&U)" and shortcut names.
bool IsChinese(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|\\t.*$")));
  return text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))) &&
         !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// The texts of a field's context menu, separators left out.
QStringList ContextMenuTexts(QLineEdit& field) {
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) {
      texts << action->text();
    }
  }
  return texts;
}

class LanguageTest : public testkit::ProgramTest {
 protected:
  LanguageTest() { StartProgram(); }
  Form1& form1 = toolkit::WindowObject<Form1>();
};

TEST_F(LanguageTest, ContextMenusOfFieldsAndComboBoxesAreChinese) {
  toolkit::ShowWindow<Form4>();
  Form4& form4 = toolkit::WindowObject<Form4>();
  for (QLineEdit* field : {form1.controls().Text1.data(), form1.controls().Text6.data(),
                           form4.controls().Text2.data(), form4.controls().Combo2->lineEdit()}) {
    const QStringList texts = ContextMenuTexts(*field);
    ASSERT_GE(texts.size(), 7) << "undo, redo, cut, copy, paste, delete, select all";
    for (const QString& text : texts) {
      EXPECT_TRUE(IsChinese(text)) << field->objectName().toStdString() << ": " << text.toStdString();
    }
  }
}

TEST_F(LanguageTest, PrintDialogIsChinese) {
  QPrinter printer;
  QPrintDialog dialog(&printer, form1.form());
  EXPECT_TRUE(IsChinese(dialog.windowTitle())) << dialog.windowTitle().toStdString();
}

// Without Qt's translations the program runs on, in Qt's English.
TEST_F(LanguageTest, WithoutQtsTranslationsTheTextsStayEnglish) {
  ChineseInterfaceGuard guard;
  const QTemporaryDir empty;
  EXPECT_FALSE(toolkit::UseChineseInterface({empty.path(), QStringLiteral(":/no/such/folder")}));
  const QStringList texts = ContextMenuTexts(*form1.controls().Text1);
  EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^&Copy\\b"))).size(), 1)
      << texts.join(u'|').toStdString();
  EXPECT_EQ(QLocale().decimalPoint(), ".");

  EXPECT_TRUE(toolkit::UseChineseInterface()) << "Qt's translations are installed (scripts/setup)";
  EXPECT_TRUE(IsChinese(ContextMenuTexts(*form1.controls().Text1).front()));
}

TEST_F(LanguageTest, DecimalPointStaysADotUnderALocaleWithADecimalComma) {
  if (std::string_view(std::localeconv()->decimal_point) != ",") {
    GTEST_SKIP() << "needs a locale with a decimal comma (CTest sets LC_ALL=de_DE.UTF-8, which "
                    "scripts/setup generates); the C library's is \""
                 << std::setlocale(LC_NUMERIC, nullptr) << "\"";
  }
  EXPECT_EQ(QLocale().decimalPoint(), ".");
  EXPECT_EQ(QLocale().toString(2.5), "2.5");

  TypeOver(form1.controls().Text1, "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "2.5");
  testkit::Click(form1.controls().Command1);
  EXPECT_EQ(Text(form1.controls().Text4), "0.89");
  EXPECT_EQ(Text(form1.controls().Text6), " 62.3");

  toolkit::ShowWindow<Form4>();
  Form4& form4 = toolkit::WindowObject<Form4>();
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  TypeOver(form4.controls().Text2, "100");
  EXPECT_EQ(Text(form4.controls().Text1), "6.785");
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(Text(form4.controls().Text4), "0.31466");
}

}  // namespace
}  // namespace veltrane
