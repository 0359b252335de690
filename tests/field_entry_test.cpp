// SPDX-License-Identifier: MIT
// Veltrane: how text enters a field: pasted and dropped tabs and line ends
// land as blanks, a paste is one undo step, a field takes a text up to the
// most it holds and still computes, a paste or drop past it is refused whole
// with a note, and typing at the bound beeps.
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/field_test_support.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/texts.h"

namespace veltrane {
namespace {

using testkit::Click;
using testkit::ClipboardText;
using testkit::HoverTip;
using testkit::Ink;
using testkit::kBound;
using testkit::PasteOver;
using testkit::Pixels;
using testkit::Text;
using testkit::TypeAtEnd;
using testkit::TypeOver;

// The note a field puts beside itself when it refuses a paste, if it shows.
QLabel* RefusalNote(QLineEdit* field) {
  for (auto* label : field->window()->findChildren<QLabel*>(QStringLiteral("veltrane_refusal_note"))) {
    if (label->isVisible()) {
      return label;
    }
  }
  return nullptr;
}

// Pastes with Ctrl+V where the caret is, after the end of the text.
void PasteAtEnd(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Opens the field's context menu with the mouse and chooses 粘贴.
void PasteFromTheMenu(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  field->selectAll();
  const QPoint inside(4, field->height() / 2);
  QContextMenuEvent request(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
  QApplication::sendEvent(field, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
}

// Drops the text at `at` in the field, as dragged from another program.
void DropAt(QLineEdit* field, const QString& text, QPointF at) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
}

// Empties the field (as the program would) and drops the text onto it.
void DropOnto(QLineEdit* field, const QString& text) {
  field->clear();
  DropAt(field, text, QPointF(4, field->height() / 2.0));
}

// Drops the text behind the end of the field's text.
void DropAtEnd(QLineEdit* field, const QString& text) {
  DropAt(field, text, QPointF(field->width() - 4, field->height() / 2.0));
}

// What a program dragging text onto a field is told. The drag's events go
// to the field's window as a platform plugin hands them to Qt: QWidgetWindow
// finds the widget under the mouse, sends it the enter and leave events,
// and Qt's drag manager routes the moves and the drop to the widget that
// took the drag; a move comes already accepted with the last action taken,
// as Qt sends it. (Qt's offscreen platform has no drag of its own: there
// QDrag::exec answers IgnoreAction at once and delivers nothing.)
struct DragAnswers {
  Qt::DropAction lastMove = Qt::IgnoreAction;  // the answer to the last move before the drop
  Qt::DropAction drop = Qt::IgnoreAction;
  bool noteWhileHovering = false;
  // What the source learns: the drop's answer, or where that refuses, the
  // last move's, as a Qt source on X11 takes it. A source told Move
  // deletes what it dragged.
  Qt::DropAction Told() const { return drop != Qt::IgnoreAction ? drop : lastMove; }
};

// Drags `text`, offering Copy and Move as editors do, into the field's
// window at its left edge, onto the field at `at`, and drops it there; with
// Shift held, which asks for a move (as a Qt source on X11 asks by itself).
DragAnswers DragFromAnotherProgram(QLineEdit* field, const QString& text, QPoint at) {
  QWindow* window = field->window()->windowHandle();
  QMimeData data;
  data.setText(text);
  constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction;
  const QPoint onTheField = field->mapTo(field->window(), at);
  QDragEnterEvent enter(QPoint(0, onTheField.y()), kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(window, &enter);
  Qt::DropAction taken = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
  for (const QPoint& point : {onTheField - QPoint(1, 0), onTheField}) {
    QDragMoveEvent move(point, kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
    if (taken != Qt::IgnoreAction) {
      move.setDropAction(taken);
      move.accept();
    }
    QApplication::sendEvent(window, &move);
    taken = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  }
  DragAnswers answers;
  answers.lastMove = taken;
  answers.noteWhileHovering = RefusalNote(field) != nullptr;
  QDropEvent drop(onTheField, kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(window, &drop);
  answers.drop = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  return answers;
}

class FieldEntryTest : public testkit::FieldWindowsTest {};

TEST_F(FieldEntryTest, PastedOrDroppedTabsAndLineEndsLandAsBlanks) {
  Form4& form4 = Form4WithLength100();
  TypeOver(form4.controls().Text2, "250");
  const std::string weight250 = Text(form4.controls().Text3);
  const std::string resistance250 = Text(form4.controls().Text4);
  ASSERT_NE(weight250, "6.039");

  struct Case {
    const char* rule;
    std::function<void(QLineEdit*, const QString&)> enter;
    QString text;
    std::string lands;
  };
  const std::array cases = {
      // clang-format off
      Case{"a spreadsheet cell with its line feed", PasteOver, "250\n", "250 "},
      Case{"with CR LF: one blank for one line end", PasteOver, "250\r\n", "250 "},
      Case{"a cell between tabs", PasteOver, "\t250\t", " 250 "},
      Case{"a lone carriage return", PasteOver, "250\r", "250 "},
      Case{"dropped from another program", DropOnto, "250\r\n", "250 "},
      // clang-format on
  };
  for (const Case& c : cases) {
    TypeOver(form4.controls().Text2, "100");
    ASSERT_EQ(Text(form4.controls().Text3), "6.039");
    c.enter(form4.controls().Text2, c.text);
    EXPECT_EQ(Text(form4.controls().Text2), c.lands) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text3), weight250) << c.rule;
    EXPECT_EQ(Text(form4.controls().Text4), resistance250) << c.rule;
    EXPECT_EQ(HoverTip(form4.controls().Text2), "") << c.rule;
  }

  // The main window's fields and the combo boxes' edit parts take them alike.
  Form1& form1 = OpenForm1();
  PasteOver(form1.controls().Text1, "1000\r\n");
  EXPECT_EQ(Text(form1.controls().Text1), "1000 ");
  PasteOver(form4.controls().Combo2->lineEdit(), "2.00\t");
  EXPECT_EQ(Text(form4.controls().Combo2), "2.00 ");
}

// A paste is one step of the field's undo history, cleaned or not: Ctrl+Z
// takes back the whole paste and nothing typed before it, and each raises
// the field's user edit once. The window's figures follow; the program's
// own writes raise no user edit.
TEST_F(FieldEntryTest, APasteIsOneStepThatCtrlZTakesBack) {
  Form4& form4 = Form4WithLength100();
  QLineEdit* length = form4.controls().Text2;
  struct Case {
    const char* rule;
    std::function<void()> before;
    std::function<void(QLineEdit*, const QString&)> enter;
    QString text;
    std::vector<std::string> shown;  // after the paste, then after each Ctrl+Z
  };
  const std::array cases = {
      Case{"a cleaned paste over the whole text", [] {}, PasteOver, "250\r\n", {"250 ", "100"}},
      Case{"pasted after typed digits", [&] { TypeOver(length, "12"); }, PasteAtEnd, "\t3", {"12 3", "12"}},
      Case{"pasted into a field the user emptied",
           [&] {
             TypeOver(length, "12");
             TypeOver(length, "");
           },
           PasteAtEnd,
           "4\n",
           {"4 ", "", "12"}},
      Case{"dropped behind typed digits",
           [&] { TypeOver(length, "12"); },
           DropAtEnd,
           "\t5\r\n",
           {"12 5 ", "12"}},
      Case{"chosen from the context menu", [] {}, PasteFromTheMenu, "6\t", {"6 ", "100"}},
  };
  for (const Case& c : cases) {
    TypeOver(length, "100");
    c.before();
    const QSignalSpy edits(length, &QLineEdit::textEdited);
    const QSignalSpy weightEdits(form4.controls().Text3.data(), &QLineEdit::textEdited);
    c.enter(length, c.text);
    EXPECT_EQ(Text(length), c.shown.front()) << c.rule;
    EXPECT_EQ(edits.count(), 1) << c.rule;
    for (std::size_t undo = 1; undo < c.shown.size(); ++undo) {
      length->setFocus();
      QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Text(length), c.shown[undo]) << c.rule << ", Ctrl+Z " << undo;
      EXPECT_EQ(edits.count(), 1 + static_cast<int>(undo)) << c.rule << ", Ctrl+Z " << undo;
    }
    EXPECT_EQ(weightEdits.count(), 0) << c.rule;  // rewritten by the program only
  }
  // The first row again: the figures go back with the text.
  TypeOver(length, "100");
  PasteOver(length, "250\r\n");
  EXPECT_NE(Text(form4.controls().Text3), "6.039");
  QTest::keyClick(length, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  length->redo();
  EXPECT_EQ(Text(length), "250 ");
}

// ---- The most a field holds ------------------------------------------------

TEST_F(FieldEntryTest, AFieldTakesATextUpToTheBoundAndStillComputes) {
  Form1& form1 = OpenForm1();
  // A thousand behind leading zeros: the busbar of the worked example.
  PasteOver(form1.controls().Text1, QString(kBound - 4, u'0') + "1000");
  TypeOver(form1.controls().Text2, "40");
  TypeOver(form1.controls().Text3, "10");
  Click(form1.controls().Command1);
  EXPECT_EQ(form1.controls().Text1->text().size(), kBound);
  EXPECT_EQ(Text(form1.controls().Text4), "3.56");
  EXPECT_EQ(Text(form1.controls().Text6), " 249.2");
  // As many characters of two UTF-16 units each.
  const QString extensionB = QString::fromUcs4(U"\U00020000");
  PasteOver(form1.controls().Text7, extensionB.repeated(kBound));
  EXPECT_EQ(form1.controls().Text7->text().size(), 2 * kBound);

  Form4& form4 = Form4WithLength100();
  PasteOver(form4.controls().Text2, QString(kBound, u'9'));
  EXPECT_EQ(form4.controls().Text2->text().size(), kBound);
  EXPECT_EQ(Text(form4.controls().Text3), "6.039");
  EXPECT_EQ(form4.controls().Text2->palette().color(QPalette::Text), QColor(192, 0, 0));
  PasteOver(form4.controls().Combo2->lineEdit(), QString(kBound, u'1'));
  EXPECT_EQ(form4.controls().Combo2->currentText().size(), kBound);
}

// A paste or drop that would leave more than the bound is refused whole: the
// field, its undo history and the clipboard stay as they were, and a note
// beside the field says why and how long the text was.
TEST_F(FieldEntryTest, APastePastTheBoundIsRefusedWholeAndSaysWhy) {
  Form1& form1 = OpenForm1();
  Form4& form4 = OpenForm4();
  testkit::ActivateWindow(form1.form());
  const QString bound = QLocale(QLocale::Chinese, QLocale::China).toString(kBound);
  const QString tooLong = "超过了本栏最多 " + bound + " 个字符的限度，";
  const QString clipboardKept = "剪贴板里的文本没有改变。";
  // Ten million characters of a spreadsheet column: "1.5" and CR LF, which
  // lands as one blank.
  const QString column = QStringLiteral("1.5\r\n").repeated(2'000'000);
  struct Case {
    const char* rule;
    QLineEdit* field;
    QString held;
    std::function<void(QLineEdit*)> enter;  // with the text on the clipboard
    QString text;
    QString message;
  };
  const auto keyPaste = [](QLineEdit* field) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  };
  const auto shiftInsertOverAll = [](QLineEdit* field) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
  };
  const auto menuPaste = [](QLineEdit* field) {
    PasteFromTheMenu(field, QGuiApplication::clipboard()->text());
  };
  const auto drop = [](QLineEdit* field) { DropAtEnd(field, QGuiApplication::clipboard()->text()); };
  const std::array cases = {
      Case{"a spreadsheet column of ten million characters", form1.controls().Text1, "", keyPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"one character past the bound, over the whole text", form1.controls().Text7, "3000",
           shiftInsertOverAll, QString(kBound + 1, u'7'),
           "粘贴的文本有 " + QLocale(QLocale::Chinese, QLocale::China).toString(kBound + 1) + " 个字符，" +
               tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"together with the text already there", form1.controls().Text10, QString(15'000, u'1'), keyPaste,
           QString(kBound - 14'999, u'2'),
           "粘贴的文本有 " + QLocale(QLocale::Chinese, QLocale::China).toString(kBound - 14'999) +
               " 个字符，加上本栏其余的 15,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"chosen from the context menu", form1.controls().Text11, " 21175.04231", menuPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
      Case{"dropped from another program", form1.controls().Text1, "1000", drop, column,
           "拖放的文本有 8,000,000 个字符，" + tooLong + "所以没有放入。"},
      Case{"into a combo box's edit part", form4.controls().Combo2->lineEdit(), "请选择a", keyPaste, column,
           "粘贴的文本有 8,000,000 个字符，" + tooLong + "所以没有粘贴。" + clipboardKept},
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(c.field->window());
    toolkit::SetText(c.field, c.held.toStdString());
    const bool couldUndo = c.field->isUndoAvailable();
    const QSignalSpy edits(c.field, &QLineEdit::textEdited);
    const QSignalSpy changes(c.field, &QLineEdit::textChanged);
    const ClipboardText clipboard(c.text);
    c.enter(c.field);
    EXPECT_EQ(c.field->text(), c.held) << c.rule;
    EXPECT_EQ(c.field->isUndoAvailable(), couldUndo) << c.rule;
    EXPECT_EQ(edits.count(), 0) << c.rule;
    EXPECT_EQ(changes.count(), 0) << c.rule;
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), c.text.size()) << c.rule;
    QLabel* note = RefusalNote(c.field);
    ASSERT_NE(note, nullptr) << c.rule;
    EXPECT_EQ(note->text(), c.message) << c.rule;
    // Beside the field: touching its lower or upper edge, overlapping it
    // sideways, inside the window, and drawn there.
    const QRect field(c.field->mapTo(note->parentWidget(), QPoint(0, 0)), c.field->size());
    const QRect noteRect = note->geometry();
    EXPECT_TRUE(noteRect.top() == field.bottom() + 3 || noteRect.bottom() == field.top() - 3)
        << c.rule << ": field " << field.top() << "-" << field.bottom() << ", note " << noteRect.top() << "-"
        << noteRect.bottom();
    EXPECT_TRUE(noteRect.left() <= field.right() && noteRect.right() >= field.left()) << c.rule;
    EXPECT_TRUE(note->parentWidget()->rect().contains(noteRect)) << c.rule;
    EXPECT_GT(Ink(Pixels(*note->window()), noteRect), 0) << c.rule;
    // The next key the user presses takes it away.
    c.field->setFocus();
    QTest::keyClick(c.field, Qt::Key_Home);
    EXPECT_EQ(RefusalNote(c.field), nullptr) << c.rule;
  }
}

// A drop past the bound, dragged from an editor that deletes what it moved,
// is refused as the drag comes over the field: the field takes neither the
// drag nor the drop, says why at once, and the editor is told that nothing
// was dropped, so that it keeps its text. A drag that fits is taken and
// moved as before.
TEST_F(FieldEntryTest, ADragPastTheBoundIsRefusedAsItHoversAndTheSourceKeepsItsText) {
  Form1& form1 = OpenForm1();
  QLineEdit* width = form1.controls().Text2;  // 铜排宽度
  struct Case {
    const char* rule;
    QString dragged;
    QString held;
    Qt::DropAction told;
    QString fieldAfter;
  };
  const std::array cases = {
      // clang-format off
      Case{"one character past the bound", QString(kBound + 1, u'4'), "40", Qt::IgnoreAction, "40"},
      Case{"together with the text already there", QString(kBound - 1, u'4'), "40", Qt::IgnoreAction, "40"},
      Case{"a figure that fits, moved", "25", "", Qt::MoveAction, "25"},
      // clang-format on
  };
  for (const Case& c : cases) {
    testkit::ActivateWindow(form1.form());
    form1.controls().Text1->setFocus();  // hides the note of the case before
    toolkit::SetText(width, c.held.toStdString());
    const bool couldUndo = width->isUndoAvailable();
    const int caret = width->cursorPosition();
    const QSignalSpy changes(width, &QLineEdit::textChanged);
    const DragAnswers answers =
        DragFromAnotherProgram(width, c.dragged, QPoint(width->width() - 4, width->height() / 2));
    EXPECT_EQ(answers.Told(), c.told) << c.rule;
    EXPECT_EQ(width->text(), c.fieldAfter) << c.rule;
    EXPECT_EQ(changes.count(), c.told == Qt::IgnoreAction ? 0 : 1) << c.rule;
    if (c.told != Qt::IgnoreAction) {
      EXPECT_FALSE(answers.noteWhileHovering) << c.rule;
      continue;
    }
    EXPECT_EQ(answers.lastMove, Qt::IgnoreAction) << c.rule;
    EXPECT_EQ(answers.drop, Qt::IgnoreAction) << c.rule;
    EXPECT_TRUE(answers.noteWhileHovering) << c.rule;
    EXPECT_EQ(width->isUndoAvailable(), couldUndo) << c.rule;
    EXPECT_EQ(width->cursorPosition(), caret) << c.rule;
    QLabel* note = RefusalNote(width);
    ASSERT_NE(note, nullptr) << c.rule;
    EXPECT_TRUE(note->text().startsWith("拖放的文本有 ")) << c.rule;
    EXPECT_TRUE(note->text().endsWith("所以没有放入。")) << c.rule;
  }
}

// Typing at the bound types nothing and says why beside the field, where
// the user looks (no beep, which goes unheard with the sound off); a
// character typed over a selected one, or after one deleted, is taken, and
// the note goes with that key.
TEST_F(FieldEntryTest, TypingAtTheBoundSaysWhyBesideTheField) {
  Form1& form1 = OpenForm1();
  QLineEdit* length = form1.controls().Text1;
  PasteOver(length, QString(kBound, u'1'));
  ASSERT_EQ(length->text().size(), kBound);
  const int beeps = toolkit::BeepCount();
  const QSignalSpy edits(length, &QLineEdit::textEdited);
  TypeAtEnd(length, "2");
  EXPECT_EQ(length->text(), QString(kBound, u'1'));
  EXPECT_EQ(edits.count(), 0);
  QLabel* note = RefusalNote(length);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), toolkit::FullFieldMessage());
  const QRect field(length->mapTo(note->parentWidget(), QPoint(0, 0)), length->size());
  EXPECT_TRUE(note->geometry().top() == field.bottom() + 3 || note->geometry().bottom() == field.top() - 3);
  EXPECT_GT(Ink(Pixels(*note->window()), note->geometry()), 0);

  // An input method's commit is refused the same way.
  QTest::keyClick(length, Qt::Key_End);
  ASSERT_EQ(RefusalNote(length), nullptr);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("五"));
  QApplication::sendEvent(length, &commit);
  EXPECT_EQ(length->text(), QString(kBound, u'1'));
  ASSERT_NE(RefusalNote(length), nullptr);

  QTest::keyClick(length, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(RefusalNote(length), nullptr);
  QTest::keyClick(length, Qt::Key_3);
  EXPECT_EQ(length->text(), QString(kBound - 1, u'1') + "3");
  QTest::keyClick(length, Qt::Key_Backspace);
  QTest::keyClick(length, Qt::Key_4);
  EXPECT_EQ(length->text(), QString(kBound - 1, u'1') + "4");
  EXPECT_EQ(RefusalNote(length), nullptr);
  EXPECT_EQ(toolkit::BeepCount(), beeps);
  EXPECT_EQ(edits.count(), 3);
}

}  // namespace
}  // namespace veltrane
