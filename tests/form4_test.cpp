// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window, driven through real picks from its lists
// and keys typed into its fields.
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "core/flatwire.h"
#include "tests/ui_test_support.h"
#include "ui/form4.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/units.h"

namespace veltrane {
namespace {

using testkit::BackspaceAtEnd;
using testkit::Control;
using testkit::Pick;
using testkit::Text;
using testkit::TypeAtEnd;
using testkit::TypeOver;

// What the user sees: the three combo boxes and the four fields.
struct Shown {
  std::string combo2, combo1, combo3, text1, text2, text3, text4;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{" << s.combo2 << ", " << s.combo1 << ", " << s.combo3 << " | " << s.text1 << ", " << s.text2
      << ", " << s.text3 << ", " << s.text4 << "}";
}

// Every text the window puts into its result fields (Text1, Text3, Text4),
// in order, as the fields take them: the new texts only, since a field that
// is given the text it shows does not change. A change that the user makes
// (announced by textEdited just before it) is not the window's.
struct WindowWrite {
  std::string field;
  std::string text;
  bool operator==(const WindowWrite&) const = default;
};

void PrintTo(const WindowWrite& w, std::ostream* os) { *os << w.field << " := \"" << w.text << "\""; }

class WindowWriteLog {
 public:
  explicit WindowWriteLog(const Form4& form4) {
    for (QLineEdit* field :
         {form4.controls().Text1.data(), form4.controls().Text3.data(), form4.controls().Text4.data()}) {
      connections_.push_back(
          QObject::connect(field, &QLineEdit::textEdited, [this, field] { editedByUser_ = field; }));
      connections_.push_back(
          QObject::connect(field, &QLineEdit::textChanged, [this, field](const QString& text) {
            if (editedByUser_ == field) {
              editedByUser_ = nullptr;
              return;
            }
            writes.push_back({field->objectName().toStdString(), text.toStdString()});
          }));
    }
  }
  ~WindowWriteLog() {
    for (const QMetaObject::Connection& connection : connections_) {
      QObject::disconnect(connection);
    }
  }
  WindowWriteLog(const WindowWriteLog&) = delete;
  WindowWriteLog& operator=(const WindowWriteLog&) = delete;

  std::vector<WindowWrite> writes;

 private:
  std::vector<QMetaObject::Connection> connections_;
  const QLineEdit* editedByUser_ = nullptr;
};

class Form4Test : public testkit::ProgramTest {
 protected:
  Form4Test() : form4(toolkit::WindowObject<Form4>()) { Open(); }

  void Open() { toolkit::ShowWindow<Form4>(); }

  Shown Now() const {
    return {Text(form4.controls().Combo2), Text(form4.controls().Combo1), Text(form4.controls().Combo3),
            Text(form4.controls().Text1),  Text(form4.controls().Text2),  Text(form4.controls().Text3),
            Text(form4.controls().Text4)};
  }

  // The worked sequence up to a length of 100.
  void PickSizesAndTypeLength() {
    Pick(form4.controls().Combo2, "1.40");
    Pick(form4.controls().Combo1, "5.00");
    TypeOver(form4.controls().Text2, "100");
  }

  Form4& form4;
};

TEST_F(Form4Test, OpensWithPromptsAndEmptyFieldsComputingNothing) {
  EXPECT_EQ(Now(), (Shown{"请选择a", "请选择b", "铜线", "", "", "", ""}));
  EXPECT_EQ(form4.controls().Combo2->currentIndex(), -1);
  EXPECT_EQ(form4.controls().Combo1->currentIndex(), -1);
  EXPECT_EQ(form4.controls().Combo3->currentIndex(), -1);
  EXPECT_EQ(form4.state().rho, MaterialTable[0].resistivity);
  EXPECT_EQ(form4.form()->windowTitle(), "扁线规表");
  EXPECT_EQ(form4.form()->focusWidget(), form4.controls().Combo3.data());
}

TEST_F(Form4Test, ListsHoldTheTablesInOrder) {
  ASSERT_EQ(form4.controls().Combo2->count(), static_cast<int>(ThicknessTable.size()));
  ASSERT_EQ(form4.controls().Combo1->count(), static_cast<int>(WidthTable.size()));
  ASSERT_EQ(form4.controls().Combo3->count(), 2);
  for (std::size_t i = 0; i < ThicknessTable.size(); ++i) {
    EXPECT_EQ(form4.controls().Combo2->itemText(static_cast<int>(i)).toStdString(), ThicknessTable[i].text);
    EXPECT_EQ(form4.controls().Combo1->itemText(static_cast<int>(i)).toStdString(), WidthTable[i].text);
  }
  EXPECT_EQ(form4.controls().Combo3->itemText(0), "铜线");
  EXPECT_EQ(form4.controls().Combo3->itemText(1), "铝线");
}

TEST_F(Form4Test, WorkedSequenceStepByStep) {
  struct Step {
    const char* action;
    std::function<void()> act;
    Shown shown;
  };
  const std::vector<Step> steps = {
      // clang-format off
      {"pick 1.40", [&] { Pick(form4.controls().Combo2, "1.40"); },
       {"1.40", "请选择b", "铜线", "-0.215", "", "0", "0"}},
      {"pick 5.00", [&] { Pick(form4.controls().Combo1, "5.00"); },
       {"1.40", "5.00", "铜线", "6.785", "", "0", "0"}},
      {"type 1", [&] { TypeAtEnd(form4.controls().Text2, "1"); },
       {"1.40", "5.00", "铜线", "6.785", "1", "0.06", "0.00315"}},
      {"type 0", [&] { TypeAtEnd(form4.controls().Text2, "0"); },
       {"1.40", "5.00", "铜线", "6.785", "10", "0.604", "0.03147"}},
      {"type 0 again", [&] { TypeAtEnd(form4.controls().Text2, "0"); },
       {"1.40", "5.00", "铜线", "6.785", "100", "6.039", "0.31466"}},
      {"pick 铝线", [&] { Pick(form4.controls().Combo3, "铝线"); },
       {"1.40", "5.00", "铝线", "6.785", "100", "1.832", "0.52616"}},
      // clang-format on
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Now(), step.shown) << step.action;
  }
  EXPECT_EQ(form4.state().a, 1.4f);
  EXPECT_EQ(form4.state().b, 5.0f);
  EXPECT_EQ(form4.state().wireLength, 100.0f);
  EXPECT_EQ(form4.state().area, 6.785f);
  EXPECT_EQ(form4.state().rho, MaterialTable[1].resistivity);
}

// How deep the writes nest is the fields' own (flatwire_test); the widgets
// take the new texts in the order they are written.
TEST_F(Form4Test, FirstPickNestsTheWritesThreeDeep) {
  WindowWriteLog log(form4);
  Pick(form4.controls().Combo2, "1.40");
  EXPECT_EQ(log.writes, (std::vector<WindowWrite>{
                            // clang-format off
                            {"Text1", "-0.215"},
                            {"Text3", "0"},
                            {"Text4", "0"},
                            // clang-format on
                        }));
}

TEST_F(Form4Test, SecondPickNestsOneLevelLess) {
  Pick(form4.controls().Combo2, "1.40");
  WindowWriteLog log(form4);
  Pick(form4.controls().Combo1, "5.00");
  EXPECT_EQ(log.writes, (std::vector<WindowWrite>{
                            {"Text1", "6.785"},
                        }));
}

TEST_F(Form4Test, LengthKeyNestsThroughTheWeightOnly) {
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  WindowWriteLog log(form4);
  TypeAtEnd(form4.controls().Text2, "1");
  EXPECT_EQ(log.writes, (std::vector<WindowWrite>{
                            {"Text3", "0.06"},
                            {"Text4", "0.00315"},
                        }));
}

TEST_F(Form4Test, LengthFirstThenSizes) {
  TypeOver(form4.controls().Text2, "100");
  EXPECT_EQ(Now(), (Shown{"请选择a", "请选择b", "铜线", "-0.215", "100", "-0.191", "-9.93023"}));
  Pick(form4.controls().Combo2, "1.40");
  EXPECT_EQ(Now(), (Shown{"1.40", "请选择b", "铜线", "-0.215", "100", "-0.191", "-9.93023"}));
  Pick(form4.controls().Combo1, "5.00");
  EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "100", "6.039", "0.31466"}));
}

TEST_F(Form4Test, WidthAloneUsesTheFirstBand) {
  Pick(form4.controls().Combo1, "5.00");
  EXPECT_EQ(Now(), (Shown{"请选择a", "5.00", "铜线", "-0.215", "", "0", "0"}));
}

TEST_F(Form4Test, TypingIntoTheResultFields) {
  PickSizesAndTypeLength();
  const Shown computed = Now();

  // A digit after the cross-section is undone at once, and the weight and
  // resistance rest on the restored value.
  TypeAtEnd(form4.controls().Text1, "1");
  EXPECT_EQ(Now(), computed);
  EXPECT_EQ(form4.state().area, 6.785f);

  // Retyping the whole cross-section: each key is replaced by the band's value.
  TypeOver(form4.controls().Text1, "7");
  EXPECT_EQ(Now(), computed);

  // A typed weight is replaced by the computed one.
  TypeAtEnd(form4.controls().Text3, "9");
  EXPECT_EQ(Now(), computed);
  TypeOver(form4.controls().Text3, "5");
  EXPECT_EQ(Now(), computed);

  // A typed resistance stays until the next recompute.
  TypeOver(form4.controls().Text4, "abc");
  Shown typed = computed;
  typed.text4 = "abc";
  EXPECT_EQ(Now(), typed);
  Pick(form4.controls().Combo1, "5.00");  // the entry already shown: recomputes
  EXPECT_EQ(Now(), computed);
}

TEST_F(Form4Test, DeletingKeyByKey) {
  PickSizesAndTypeLength();
  BackspaceAtEnd(form4.controls().Text2, 1);
  EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "10", "0.604", "0.03147"}));
  BackspaceAtEnd(form4.controls().Text2, 1);
  EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "1", "0.06", "0.00315"}));
  BackspaceAtEnd(form4.controls().Text2, 1);  // empty: nothing recomputed
  EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "", "0.06", "0.00315"}));
  EXPECT_EQ(form4.state().wireLength, 1.0f);

  // One character deleted from a result is put back by the recompute.
  TypeOver(form4.controls().Text2, "100");
  const Shown computed = Now();
  BackspaceAtEnd(form4.controls().Text1, 1);
  EXPECT_EQ(Now(), computed);
  BackspaceAtEnd(form4.controls().Text3, 1);
  EXPECT_EQ(Now(), computed);
}

// However the user's text arrives in the length field, the figures follow
// it; each way is one the field itself reports as the user's edit.
TEST_F(Form4Test, EveryWayTheUserGivesATextIsComputed) {
  struct Case {
    const char* rule;
    std::function<void(QLineEdit*)> enter;
  };
  const std::array cases = {
      Case{"typed key by key", [](QLineEdit* field) { TypeOver(field, "250"); }},
      Case{"pasted over the old text",
           [](QLineEdit* field) {
             const QString previous = QGuiApplication::clipboard()->text();
             QGuiApplication::clipboard()->setText("250");
             field->setFocus();
             QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
             QGuiApplication::clipboard()->setText(previous);
           }},
      Case{"dropped from another program into the emptied field",
           [](QLineEdit* field) {
             TypeOver(field, "");
             QMimeData data;
             data.setText("250");
             const QPointF inside(4, field->height() / 2.0);
             QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field, &enter);
             QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field, &drop);
           }},
      Case{"a key typed after it undone",
           [](QLineEdit* field) {
             TypeOver(field, "250");
             QTest::keyClick(field, Qt::Key_Left);  // the next key is an undo step of its own
             TypeAtEnd(field, "0");
             ASSERT_EQ(Text(field), "2500");
             QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
           }},
      Case{"composed in an input method, then committed",
           [](QLineEdit* field) {
             TypeOver(field, "");
             field->setFocus();
             QInputMethodEvent composing("250", {});
             QApplication::sendEvent(field, &composing);
             ASSERT_EQ(Text(field), "") << "a composition is not the field's text yet";
             QInputMethodEvent committed;
             committed.setCommitString("250");
             QApplication::sendEvent(field, &committed);
           }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    PickSizesAndTypeLength();
    c.enter(form4.controls().Text2);
    EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "250", "15.097", "0.78666"}));
    EXPECT_EQ(form4.state().wireLength, 250.0f);
  }
}

TEST_F(Form4Test, DeletingAWholeFieldEmptiesItAndRecomputesNothing) {
  for (const char* name : {"Text1", "Text2", "Text3"}) {
    PickSizesAndTypeLength();
    Shown expected = Now();
    TypeOver(Control<QLineEdit>(form4, name), "");
    if (std::string(name) == "Text1") expected.text1 = "";
    if (std::string(name) == "Text2") expected.text2 = "";
    if (std::string(name) == "Text3") expected.text3 = "";
    EXPECT_EQ(Now(), expected) << name;
  }
}

// Texts ReadSingle cannot read store nothing and recompute nothing; the
// field keeps them and the next readable text works as usual.
TEST_F(Form4Test, UnreadableTextsAreKeptAndIgnored) {
  struct Case {
    const char* rule;
    const char* field;
    QString typed;
  };
  const std::array cases = {
      // clang-format off
      Case{"lone minus as the first character", "Text2", "-"},
      Case{"lone point as the first character", "Text2", "."},
      Case{"two points", "Text2", "1.2.3"},
      Case{"letters", "Text2", "abc"},
      Case{"beyond the Single range", "Text2", "1e39"},
      Case{"lone minus in the cross-section", "Text1", "-"},
      Case{"letters in the cross-section", "Text1", "abc"},
      // clang-format on
  };
  for (const Case& c : cases) {
    PickSizesAndTypeLength();
    const Shown before = Now();
    const FlatWireState state = form4.state();
    WindowWriteLog log(form4);
    auto* field = Control<QLineEdit>(form4, c.field);
    field->selectAll();
    field->del();
    log.writes.clear();
    // Type the whole text in one go so that no readable prefix runs first.
    field->insert(c.typed);
    Shown expected = before;
    (std::string(c.field) == "Text1" ? expected.text1 : expected.text2) = c.typed.toStdString();
    EXPECT_EQ(Now(), expected) << c.rule;
    EXPECT_TRUE(log.writes.empty()) << c.rule;
    EXPECT_EQ(form4.state().wireLength, state.wireLength) << c.rule;
    EXPECT_EQ(form4.state().area, state.area) << c.rule;
  }
  // After an unreadable length the next readable one works.
  TypeOver(form4.controls().Text2, "-");
  TypeAtEnd(form4.controls().Text2, "1");
  EXPECT_EQ(Now(), (Shown{"1.40", "5.00", "铜线", "6.785", "-1", "-0.06", "-0.00315"}));
}

TEST_F(Form4Test, TypingAListEntryIntoAComboBoxChangesNothing) {
  PickSizesAndTypeLength();
  TypeOver(form4.controls().Combo3->lineEdit(), "铝线");
  QTest::keyClick(form4.controls().Combo3->lineEdit(), Qt::Key_Return);
  TypeOver(form4.controls().Combo2->lineEdit(), "2.00");
  QTest::keyClick(form4.controls().Combo2->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Now(), (Shown{"2.00", "5.00", "铝线", "6.785", "100", "6.039", "0.31466"}));
  EXPECT_EQ(form4.state().a, 1.4f);
  EXPECT_EQ(form4.state().rho, MaterialTable[0].resistivity);
}

TEST_F(Form4Test, ClosingKeepsTheStateAndReopeningShowsTheOpeningTexts) {
  PickSizesAndTypeLength();
  Pick(form4.controls().Combo3, "铝线");
  form4.controls().Command1->click();
  EXPECT_FALSE(form4.IsLoaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form4.controls().Text1.isNull()) << "closing destroys the controls";

  Open();
  EXPECT_EQ(&toolkit::WindowObject<Form4>(), &form4);
  EXPECT_EQ(Now(), (Shown{"请选择a", "请选择b", "铜线", "", "", "", ""}));
  EXPECT_EQ(form4.state().rho, MaterialTable[0].resistivity);
  EXPECT_EQ(form4.state().a, 1.4f);
  EXPECT_EQ(form4.state().wireLength, 100.0f);

  Pick(form4.controls().Combo3, "铝线");
  EXPECT_EQ(Now(), (Shown{"请选择a", "请选择b", "铝线", "6.785", "", "1.832", "0.52616"}));
}

TEST_F(Form4Test, ClosingBeforeTheDeferredDeleteAndReopeningGivesFreshControls) {
  Pick(form4.controls().Combo2, "1.40");
  form4.form()->close();  // the title bar's close box
  Open();                 // before Qt has deleted the old widgets
  EXPECT_EQ(Now(), (Shown{"请选择a", "请选择b", "铜线", "", "", "", ""}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(form4.IsLoaded());
  EXPECT_TRUE(form4.form()->isVisible());
  Pick(form4.controls().Combo1, "5.00");
  EXPECT_EQ(Text(form4.controls().Text1), "6.785");
}

TEST_F(Form4Test, OpeningTwiceChangesNothing) {
  PickSizesAndTypeLength();
  const Shown before = Now();
  QMainWindow* form = form4.form();
  Open();
  EXPECT_EQ(form4.form(), form);
  EXPECT_EQ(Now(), before);
}

// ---- Layout --------------------------------------------------------------

TEST_F(Form4Test, ClientAreaAndControlsStandWhereTheTableSaysInPixels) {
  QMainWindow* form = form4.form();
  EXPECT_EQ(form->centralWidget()->geometry().size(), QSize(310, 179));
  EXPECT_EQ(form->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(332, 273));
  struct Place {
    const char* name;
    QRect pixels;
  };
  const std::array places = {
      // clang-format off
      Place{"Command1", {112, 152, 65, 17}}, Place{"Combo1", {104, 40, 65, 20}},
      Place{"Combo2", {16, 40, 65, 20}},     Place{"Text1", {232, 40, 45, 18}},
      Place{"Text2", {64, 88, 47, 18}},      Place{"Combo3", {64, 120, 47, 20}},
      Place{"Label4", {280, 40, 17, 17}},    Place{"Label5", {296, 40, 9, 17}},
      // clang-format on
  };
  for (const Place& place : places) {
    EXPECT_EQ(Control<QWidget>(form4, place.name)->geometry(), place.pixels) << place.name;
  }
}

TEST_F(Form4Test, FontsColoursAndGlyphs) {
  auto* label1 = Control<QLabel>(form4, "Label1");
  EXPECT_EQ(label1->text(), "扁铜（铝）线规表");
  EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(label1->font().pointSizeF(), 10.5);
  EXPECT_EQ(Control<QLabel>(form4, "Label4")->font().pointSizeF(), 12);
  EXPECT_EQ(Control<QLabel>(form4, "Label5")->font().pointSizeF(), 7.5);
  EXPECT_EQ(Control<QLabel>(form4, "Label10")->font().pointSizeF(), 12);
  EXPECT_EQ(Control<QLabel>(form4, "Label11")->text(), QString(QChar(0x03A9)));
  EXPECT_EQ(Control<QLabel>(form4, "Label2")->text(), QString(QChar(0x00D7)));
  EXPECT_EQ(Control<QLabel>(form4, "Label8")->text(), QString("75") + QChar(0x2103) + "电阻");
  EXPECT_EQ(form4.controls().Command1->text(), "确  定");
  EXPECT_EQ(form4.controls().Text1->font().pointSizeF(), 9);
  for (QWidget* widget : form4.form()->findChildren<QWidget*>()) {
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) caption = button->text();
    if (auto* comboBox = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < comboBox->count(); ++i) caption += comboBox->itemText(i);
      caption += comboBox->currentText();
    }
    const QFontMetrics metrics(widget->font());
    for (const char32_t character : caption.toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(character))
          << widget->objectName().toStdString() << " U+" << std::hex << unsigned(character);
    }
    EXPECT_NE(QFontInfo(widget->font()).family(), "") << widget->objectName().toStdString();
  }
}

// Each combo box draws every text it can show (its opening text and every
// list entry) whole in its edit part, with and without the focus. With the
// caret at the end of the text, a box without room scrolls the text left
// ("青选择b"); without the focus, it cuts the last glyph off at the button.
TEST_F(Form4Test, ComboBoxTextsAreDrawnWholeInTheirEditParts) {
  testkit::ActivateWindow(form4.form());
  // The ink of one glyph of `text` (columns of its advance), as drawn in
  // `shown` and as drawn alone; the two are lined up on their first inked
  // column, the left edge of the first glyph.
  const auto glyphInk = [](const QImage& shown, const QImage& alone, const QFontMetrics& metrics,
                           const QString& text, qsizetype index) {
    const int left = metrics.horizontalAdvance(text.left(index));
    const int width = metrics.horizontalAdvance(text.mid(index, 1));
    const int shift = testkit::InkedColumns(shown).first - testkit::InkedColumns(alone).first;
    return std::pair(testkit::Ink(shown, QRect(left + shift, 0, width, shown.height())),
                     testkit::Ink(alone, QRect(left, 0, width, alone.height())));
  };
  for (QComboBox* comboBox :
       {form4.controls().Combo2.data(), form4.controls().Combo1.data(), form4.controls().Combo3.data()}) {
    QStringList texts = {comboBox->currentText()};
    for (int i = 0; i < comboBox->count(); ++i) {
      texts << comboBox->itemText(i);
    }
    QLineEdit* edit = comboBox->lineEdit();
    const QFontMetrics metrics(edit->font());
    for (const QString& text : texts) {
      SCOPED_TRACE(comboBox->objectName().toStdString() + " \"" + text.toStdString() + "\"");
      comboBox->setEditText(text);
      EXPECT_GE(edit->width(), metrics.horizontalAdvance(text));
      const QImage alone = testkit::DrawnAlone(text, edit->font());

      form4.controls().Text2->setFocus();
      const QImage unfocused = edit->grab().toImage();
      edit->setFocus(Qt::OtherFocusReason);
      ASSERT_TRUE(edit->hasFocus());
      edit->home(false);
      edit->grab();  // the line edit places its text when it paints
      const int startX = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
      edit->end(false);
      const QImage caretAtEnd = edit->grab().toImage();
      EXPECT_EQ(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() - startX,
                metrics.horizontalAdvance(text))
          << "the caret at the end scrolls the text";

      for (const QImage* shown : {&unfocused, &caretAtEnd}) {
        for (const qsizetype glyph : {qsizetype{0}, text.size() - 1}) {
          const auto [drawn, whole] = glyphInk(*shown, alone, metrics, text, glyph);
          EXPECT_GE(drawn, whole * 9 / 10)
              << (shown == &unfocused ? "without" : "with") << " the focus, glyph " << glyph;
          EXPECT_GT(whole, 0);
        }
      }
    }
  }
}

// The "×" between the two size lists is a legible sign in its 9 px box:
// whole, most of the box wide and high, and darker than the faint
// half-width sign of the Ming face that stands in for 宋体.
TEST_F(Form4Test, MultiplicationSignIsDrawnWholeAndLegible) {
  auto* label2 = Control<QLabel>(form4, "Label2");
  EXPECT_EQ(label2->geometry(), QRect(88, 48, 9, 9)) << "the label stays in place";
  const QImage shown = label2->grab().toImage();
  const QImage halfWidth = testkit::DrawnAlone(label2->text(), toolkit::MakeFont({}));

  const auto [left, right] = testkit::InkedColumns(shown);
  const auto [top, bottom] = testkit::InkedColumns(shown.transformed(QTransform().rotate(90)));
  EXPECT_GT(left, 0) << "not cut at the left edge";
  EXPECT_LT(right, shown.width() - 1) << "not cut at the right edge";
  EXPECT_GT(top, 0) << "not cut at the top edge";
  EXPECT_LT(bottom, shown.height() - 1) << "not cut at the bottom edge";
  // Its dark strokes span at least 5 px each way; the Ming sign's whole
  // ink is a grey 4 x 5 px.
  EXPECT_GE(right - left + 1, 5);
  EXPECT_GE(bottom - top + 1, 5);
#ifndef Q_OS_WIN
  // Windows draws the sign from its own 宋体 (SimSun), full width; the test
  // platform there rasterises the stand-in faces lighter, so the darkness is
  // compared where the faces are the ones users see.
  EXPECT_GE(testkit::Ink(shown), 2 * testkit::Ink(halfWidth) + 6)
      << "half-width sign: " << testkit::Ink(halfWidth);
#endif
}

TEST_F(Form4Test, FocusOrderFollowsTheTabIndices) {
  testkit::ActivateWindow(form4.form());
  const std::array order = {"Combo3", "Text4",  "Text3",    "Text2", "Text1",
                            "Combo2", "Combo1", "Command1", "Combo3"};
  const auto focused = [] {
    QWidget* widget = QApplication::focusWidget();
    // An editable combo box's edit part stands for the combo box.
    if (widget != nullptr && qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) {
      widget = widget->parentWidget();
    }
    return widget;
  };
  ASSERT_EQ(focused(), form4.controls().Combo3.data());
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName().toStdString(), order[i]) << "after " << order[i - 1];
  }
}

}  // namespace
}  // namespace veltrane
