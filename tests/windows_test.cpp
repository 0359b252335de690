// SPDX-License-Identifier: MIT
// Veltrane: the program's windows together: one object per class, the menu
// commands, closing windows and ending the program, the About window.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

using testkit::Control;
using testkit::Text;

class WindowsTest : public testkit::ProgramTest {
 protected:
  WindowsTest() : form1(toolkit::WindowObject<Form1>()) { StartProgram(); }

  static bool IsOpen(const toolkit::Window& window) {
    return window.IsLoaded() && window.form()->isVisible();
  }

  // Runs the program's event loop with `actions` as its first event; gives
  // the code the loop returned with, or -1 if the program was still running
  // once the events the actions caused had been handled. When the loop ends,
  // the program takes its windows down: the test can look at them only
  // inside `actions`.
  static int RunEventLoop(const std::function<void()>& actions) {
    // Events still queued for `scope` when the loop has ended are dropped
    // with it, so that none reaches a later loop.
    QObject scope;
    QTimer::singleShot(0, &scope, actions);
    // Requeues itself a few rounds so that what the actions posted (deferred
    // deletes, the quit after the last window) is handled first.
    constexpr int kRounds = 10;
    std::function<void(int)> stillRunning = [&](int round) {
      if (round == kRounds) {
        QCoreApplication::exit(-1);
      } else {
        QTimer::singleShot(0, &scope, [&stillRunning, round] { stillRunning(round + 1); });
      }
    };
    QTimer::singleShot(0, &scope, [&stillRunning] { stillRunning(0); });
    return QApplication::exec();
  }

  static int VisibleWindows() {
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      count += widget->isVisible() ? 1 : 0;
    }
    return count;
  }

  Form1& form1;
};

TEST_F(WindowsTest, StartOpensTheMainWindowOnly) {
  EXPECT_TRUE(IsOpen(form1));
  EXPECT_EQ(VisibleWindows(), 1);
}

TEST_F(WindowsTest, MenuCommandsBeepThenOpenOneWindowPerClass) {
  const int beeps = toolkit::BeepCount();
  form1.controls().Bx->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  EXPECT_EQ(toolkit::BeepCount(), beeps + 1);
  ASSERT_TRUE(IsOpen(form4));
  QMainWindow* first = form4.form();

  form1.controls().Bx->trigger();
  EXPECT_EQ(toolkit::BeepCount(), beeps + 2) << "beeps even when only activating";
  EXPECT_EQ(form4.form(), first) << "the open window is only activated";

  form1.controls().关于->trigger();
  form1.controls().关于->trigger();
  Form2& form2 = toolkit::WindowObject<Form2>();
  EXPECT_EQ(toolkit::BeepCount(), beeps + 4);
  EXPECT_TRUE(IsOpen(form2));
  EXPECT_EQ(VisibleWindows(), 3);
  // Modeless and without owner: the main window stays usable.
  EXPECT_EQ(form4.form()->parentWidget(), nullptr);
  EXPECT_EQ(form2.form()->parentWidget(), nullptr);
  EXPECT_FALSE(form4.form()->isModal() || form2.form()->isModal());
  EXPECT_TRUE(form1.form()->isEnabled());
}

TEST_F(WindowsTest, MenuCommandKeepsAnOpenFlatWireWindowAsItIs) {
  form1.controls().Bx->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  testkit::Pick(form4.controls().Combo2, "1.40");
  testkit::TypeOver(form4.controls().Text2, "100");
  form1.controls().Bx->trigger();
  EXPECT_EQ(Text(form4.controls().Combo2), "1.40");
  EXPECT_EQ(Text(form4.controls().Text2), "100");
  EXPECT_EQ(Text(form4.controls().Text1), "-0.215");
}

// Choosing the menu item of a window the user has minimised brings it back
// as it was before (normal or maximised), in front and active, with the
// same contents.
TEST_F(WindowsTest, MenuCommandRestoresAMinimisedWindow) {
  Form4& form4 = toolkit::WindowObject<Form4>();
  Form2& form2 = toolkit::WindowObject<Form2>();
  struct Case {
    const char* name;
    QAction* item;
    toolkit::Window* window;
    Qt::WindowState before;
  };
  const std::array cases = {
      // clang-format off
      Case{"扁线规表, normal", form1.controls().Bx, &form4, Qt::WindowNoState},
      Case{"扁线规表, maximised", form1.controls().Bx, &form4, Qt::WindowMaximized},
      Case{"关于, normal", form1.controls().关于, &form2, Qt::WindowNoState},
      Case{"关于, maximised", form1.controls().关于, &form2, Qt::WindowMaximized},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.item->trigger();
    QMainWindow* form = c.window->form();
    ASSERT_NE(form, nullptr);
    if (c.window == &form4) {
      testkit::Pick(form4.controls().Combo2, "1.40");
    }
    form->setWindowState(c.before);
    form->showMinimized();
    testkit::ActivateWindow(form1.form());
    ASSERT_TRUE(form->isMinimized());
    const int beeps = toolkit::BeepCount();

    c.item->trigger();
    EXPECT_EQ(toolkit::BeepCount(), beeps + 1);
    EXPECT_EQ(c.window->form(), form) << "the same window, not a new one";
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), c.before);
    QCoreApplication::processEvents();  // the platform reports the activation
    EXPECT_EQ(QApplication::activeWindow(), form);
    if (c.window == &form4) {
      EXPECT_EQ(Text(form4.controls().Combo2), "1.40");
      EXPECT_EQ(Text(form4.controls().Text1), "-0.215");
    }
    form->setWindowState(Qt::WindowNoState);
  }
}

// No caption has an access key: Alt with a letter types nothing into any
// field or combo box edit part, while AltGr (Ctrl+Alt on Windows) still
// types the characters it makes and plain keys type as usual.
TEST_F(WindowsTest, AltWithALetterTypesNothing) {
  form1.controls().Bx->trigger();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool typed;
  };
  const std::array cases = {
      // clang-format off
      Case{"Alt+F", Qt::Key_F, Qt::AltModifier, "f", false},
      Case{"Alt+Shift+F", Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, "F", false},
      Case{"Alt+1", Qt::Key_1, Qt::AltModifier, "1", false},
      Case{"AltGr+Q as Windows sends it", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", true},
      Case{"F", Qt::Key_F, Qt::NoModifier, "f", true},
      // clang-format on
  };
  QList<QLineEdit*> fields = form1.form()->findChildren<QLineEdit*>();
  fields += toolkit::WindowObject<Form4>().form()->findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), 11 + 4 + 3) << "main window fields; flat wire fields and edit parts";
  for (QLineEdit* field : fields) {
    const QString name =
        field->objectName().isEmpty() ? field->parentWidget()->objectName() : field->objectName();
    for (const Case& c : cases) {
      SCOPED_TRACE(name.toStdString() + ", " + c.name);
      field->setText(QStringLiteral("7"));
      field->setFocus();
      field->end(false);
      // The key goes where the keyboard sends it: an edit part's combo box
      // holds the focus and hands the keys on.
      QWidget* focused = field->window()->focusWidget();
      ASSERT_TRUE(focused == field || focused == field->parentWidget());
      const QString before = field->text();  // a result field may rewrite the "7"
      QSignalSpy edits(field, &QLineEdit::textEdited);
      QTest::sendKeyEvent(QTest::Press, focused, c.key, QString::fromUtf8(c.text), c.modifiers);
      QTest::sendKeyEvent(QTest::Release, focused, c.key, QString::fromUtf8(c.text), c.modifiers);
      if (c.typed) {
        ASSERT_EQ(edits.size(), 1);
        EXPECT_EQ(edits.front().front().toString(), before + c.text);
      } else {
        EXPECT_EQ(edits.size(), 0);
        EXPECT_EQ(field->text(), before);
      }
    }
  }
}

TEST_F(WindowsTest, ClosingTheMainWindowLeavesTheOthersAndTheLastClosedEndsTheProgram) {
  form1.controls().Bx->trigger();
  form1.controls().关于->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  Form2& form2 = toolkit::WindowObject<Form2>();
  const int code = RunEventLoop([&] {
    form1.controls().退出1->trigger();
    EXPECT_FALSE(IsOpen(form1));
    EXPECT_TRUE(IsOpen(form4));
    EXPECT_TRUE(IsOpen(form2));
    testkit::Pick(form4.controls().Combo1, "5.00");  // still working
    EXPECT_EQ(Text(form4.controls().Text1), "-0.215");
    form2.controls().Command1->click();
    EXPECT_TRUE(IsOpen(form4));
    form4.form()->close();  // its title bar's close box
    EXPECT_EQ(VisibleWindows(), 0);
  });
  EXPECT_EQ(code, 0) << "the program ended with its last window";
}

TEST_F(WindowsTest, ClosingTheMainWindowByItsCloseBoxIsTheSameClose) {
  form1.controls().Bx->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  const int code = RunEventLoop([&] {
    form1.form()->close();
    EXPECT_FALSE(IsOpen(form1));
    EXPECT_TRUE(IsOpen(form4));
  });
  EXPECT_EQ(code, -1) << "the flat wire window keeps the program running";
}

TEST_F(WindowsTest, ExitButtonEndsTheProgramWithEveryWindow) {
  form1.controls().Bx->trigger();
  form1.controls().关于->trigger();
  Form4& form4 = toolkit::WindowObject<Form4>();
  Form2& form2 = toolkit::WindowObject<Form2>();
  int eventsAfterEnd = 0;
  QObject scope;  // drops the counting event if it never runs
  const int code = RunEventLoop([&] {
    QTimer::singleShot(0, &scope, [&] { ++eventsAfterEnd; });
    testkit::Click(form1.controls().Command2);
    EXPECT_FALSE(IsOpen(form1) || IsOpen(form4) || IsOpen(form2));
    EXPECT_EQ(VisibleWindows(), 0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(eventsAfterEnd, 0) << "no further events run";
}

TEST_F(WindowsTest, AboutWindowShowsItsTextsAndClosesAlone) {
  form1.controls().Bx->trigger();
  form1.controls().关于->trigger();
  Form2& form2 = toolkit::WindowObject<Form2>();
  QMainWindow* form = form2.form();
  EXPECT_EQ(form->windowTitle(), "关于");
  EXPECT_EQ(form->centralWidget()->geometry().size(), QSize(286, 206));
  EXPECT_EQ(form->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(496, 111));

  // The contact lines stand where the contacts the build gives put them
  // (form2_test checks their places): no place here.
  struct Line {
    const char* name;
    const char* prefix;
    QRect pixels;
  };
  const std::array lines = {
      // clang-format off
      Line{"Label2", "程序名称：Veltrane软件", {8, 8, 273, 17}},
      Line{"Label7", "说明：本软件作查询和计算", {8, 32, 273, 17}},
      Line{"Label1", "版本：1.0", {8, 56, 273, 17}},
      Line{"Label4", "QQ：", {}},
      Line{"Label8", "电话：", {}},
      Line{"Label5", "E-mail：", {}},
      Line{"Label6", "公司：", {}},
      // clang-format on
  };
  for (const Line& line : lines) {
    auto* label = Control<QLabel>(form2, line.name);
    EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(line.prefix))) << line.name;
    if (!line.pixels.isNull()) {
      EXPECT_EQ(label->geometry(), line.pixels) << line.name;
    }
    EXPECT_EQ(label->font().pointSizeF(), 9) << line.name;
    EXPECT_EQ(testkit::DrawnFace(label->font()), testkit::kSongFace) << line.name;
    // Each text fits its label: at most two lines where the label is two high.
    const int lines = label->height() > 20 ? 2 : 1;
    EXPECT_LE(label->heightForWidth(label->width()), lines * label->fontMetrics().lineSpacing() + 1)
        << line.name;
  }
  EXPECT_EQ(form->findChildren<QLabel*>().size(), 7);
  EXPECT_EQ(form2.controls().Command1->text(), "确  定");
  EXPECT_EQ(form2.controls().Command1->geometry(), QRect(104, 176, 65, 25));
  EXPECT_EQ(form->focusWidget(), form2.controls().Command1.data());
  EXPECT_FALSE(form2.controls().Command1->isDefault() || form2.controls().Command1->autoDefault());

  testkit::Click(form2.controls().Command1);
  EXPECT_FALSE(IsOpen(form2));
  EXPECT_TRUE(IsOpen(form1));
  EXPECT_TRUE(IsOpen(toolkit::WindowObject<Form4>()));

  form1.controls().关于->trigger();
  EXPECT_TRUE(IsOpen(form2));
  EXPECT_EQ(&toolkit::WindowObject<Form2>(), &form2);
  EXPECT_TRUE(Control<QLabel>(form2, "Label2")->text().startsWith("程序名称"));
}

// The About window's only button has the focus at opening and shows it:
// drawn with the focus it looks otherwise than without.
TEST_F(WindowsTest, AboutWindowsButtonShowsItsFocusMark) {
  form1.controls().关于->trigger();
  Form2& form2 = toolkit::WindowObject<Form2>();
  testkit::ActivateWindow(form2.form());
  ASSERT_TRUE(form2.controls().Command1->hasFocus());
  const QImage focused = form2.controls().Command1->grab().toImage();
  form2.controls().Command1->clearFocus();
  ASSERT_FALSE(form2.controls().Command1->hasFocus());
  const QImage unfocused = form2.controls().Command1->grab().toImage();
  EXPECT_NE(focused, unfocused);
}

TEST_F(WindowsTest, WindowsHaveTheirNamesAndIcons) {
  form1.controls().Bx->trigger();
  form1.controls().关于->trigger();
  const std::array<const toolkit::Window*, 3> windows = {&form1, &toolkit::WindowObject<Form4>(),
                                                         &toolkit::WindowObject<Form2>()};
  const std::array names = {"Form1", "Form4", "Form2"};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const QMainWindow* form = windows[i]->form();
    EXPECT_EQ(form->objectName().toStdString(), names[i]);
    const QIcon icon = form->windowIcon();
    EXPECT_FALSE(icon.isNull()) << names[i];
    EXPECT_EQ(icon.availableSizes().size(), 2) << names[i];
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << names[i];
  }
}

}  // namespace
}  // namespace veltrane
