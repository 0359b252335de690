// SPDX-License-Identifier: MIT
// Veltrane benchmarks: a field holding the most characters it takes
// (kFieldMostCharacters), through the real windows. A keystroke in the flat
// wire window's length field until it is repainted; a repaint of the main
// window with its busbar length that full, with the keyboard focus and
// without; and the refusal of a pasted spreadsheet column of ten million
// characters. Each must stay within one 60 Hz frame; the bound was chosen
// from these figures at several lengths (--field_length=N measures below
// the bound; lengths above it need a build with a larger bound).
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/figures.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/toolkit/field_text.h"
#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/units.h"
#include "ui/toolkit/window.h"

namespace veltrane::bench {
namespace {

constexpr double kOneFrameAt60HzNs = 1e9 / 60;

// Lets the event loop paint what changed, as it would before the next
// keystroke (see keystroke_bench).
void Repaint() { QCoreApplication::processEvents(); }

// The window in front, through the platform, as a click on it brings it.
void Front(QWidget* window) {
  if (QApplication::activeWindow() != window) {
    window->activateWindow();
    Repaint();
  }
}

// A spreadsheet column as it lands in a field: figures and blanks.
QString Column(qsizetype length) { return QStringLiteral("1.5 ").repeated(length / 4 + 1).left(length); }

// The user's pick: open the list, move to the entry, press Enter.
void Pick(QComboBox* comboBox, const QString& entry) {
  comboBox->showPopup();
  comboBox->view()->setCurrentIndex(comboBox->model()->index(comboBox->findText(entry, Qt::MatchExactly), 0));
  QTest::keyClick(comboBox->view(), Qt::Key_Return);
}

// Pastes `text` over the field's whole text with Ctrl+V.
void PasteOver(QLineEdit* field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A keystroke at the end of a field one character short of `length`: a
// digit, which fills it to `length`, then Backspace, in turn.
struct Keystroke {
  QLineEdit* field;
  QWidget* window;
  int next = 0;

  void operator()() {
    Front(window);
    if (next == 0) {
      QTest::keyClick(field, Qt::Key_5);
    } else {
      QTest::keyClick(field, Qt::Key_Backspace);
    }
    Repaint();
    next = 1 - next;
  }
};

// The whole window painted again, as when it is uncovered.
struct WindowRepaint {
  QWidget* window;
  QWidget* focus;

  void operator()() {
    Front(window);
    if (!focus->hasFocus()) focus->setFocus();
    window->update();
    Repaint();
  }
};

// Ctrl+V with the clipboard's text, refused, until the note is painted.
struct RefusedPaste {
  QLineEdit* field;
  QWidget* window;

  void operator()() {
    Front(window);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    Repaint();
  }
};

// The least any paste does with the text: take it from the clipboard and
// read it once (a search for a character it does not hold, which Qt does
// with vector instructions).
struct ClipboardRead {
  qsizetype* sink;

  void operator()() { *sink += QStringView(QGuiApplication::clipboard()->text()).indexOf(u'\0'); }
};

// A bare QLineEdit in a window of its own, of a field's size and font, that
// holds a text; its keystrokes and repaints are Qt's alone.
class BareField {
 public:
  BareField(const QLineEdit& like, const QString& text) {
    field_ = new QLineEdit(&window_);
    field_->setMaxLength(static_cast<int>(2 * toolkit::kFieldMostCharacters));
    field_->setFont(like.font());
    field_->setGeometry(0, 0, like.width(), like.height());
    window_.resize(like.size());
    window_.show();
    field_->setText(text);
    Repaint();
  }

  QLineEdit* field() const { return field_; }
  QWidget* window() { return &window_; }

 private:
  QWidget window_;
  QLineEdit* field_ = nullptr;
};

struct BareKeystroke {
  QLineEdit* field;
  int next = 0;

  void operator()() {
    QTest::keyClick(field, next == 0 ? Qt::Key_5 : Qt::Key_Backspace);
    Repaint();
    next = 1 - next;
  }
};

struct BareRepaint {
  QWidget* window;

  void operator()() {
    window->update();
    Repaint();
  }
};

// "--field_length=N": the length to measure at, no more than the bound.
qsizetype TakeFieldLength(int& argc, char** argv) {
  qsizetype length = toolkit::kFieldMostCharacters;
  const char* kFlag = "--field_length=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      length = std::strtoll(argv[i] + std::strlen(kFlag), nullptr, 10);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return length;
}

std::string Grouped(qsizetype number) { return QLocale(QLocale::English).toString(number).toStdString(); }

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) {
  using namespace veltrane;
  using namespace veltrane::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const qsizetype length = TakeFieldLength(argc, argv);
  if (length < 2 || length > toolkit::kFieldMostCharacters) {
    std::fprintf(stderr, "field_length_bench: --field_length must be 2 to %lld\n",
                 static_cast<long long>(toolkit::kFieldMostCharacters));
    return 2;
  }
  QApplication application(argc, argv);
  const QString column = Column(length);

  // The flat wire window computing, its length one character short.
  Form4& form4 = toolkit::WindowObject<Form4>();
  form4.Show();
  Front(form4.form());
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  QLineEdit* wireLength = form4.controls().Text2;
  PasteOver(wireLength, column.left(length - 1));
  QTest::keyClick(wireLength, Qt::Key_End);
  Repaint();

  // The main window, its busbar length full.
  Form1& form1 = toolkit::WindowObject<Form1>();
  form1.Show();
  Front(form1.form());
  QLineEdit* busbarLength = form1.controls().Text1;
  PasteOver(busbarLength, column);
  Repaint();

  const int beeps = toolkit::BeepCount();
  Keystroke keystroke{wireLength, form4.form()};
  keystroke();
  const bool filled = wireLength->text().size() == length;
  keystroke();
  // At the bound itself a further digit is refused with a beep.
  if (length == toolkit::kFieldMostCharacters) {
    Front(form1.form());
    busbarLength->setFocus();
    QTest::keyClick(busbarLength, Qt::Key_End);
    QTest::keyClick(busbarLength, Qt::Key_5);
  }
  if (!filled || wireLength->text().size() != length - 1 || busbarLength->text().size() != length ||
      (length == toolkit::kFieldMostCharacters && toolkit::BeepCount() != beeps + 1)) {
    std::fprintf(stderr, "field_length_bench: the fields do not hold the texts as expected\n");
    return 1;
  }

  // A spreadsheet column of ten million characters on the clipboard: the
  // bound's length on the main window's field stays as it is.
  const QString tenMillion = Column(10'000'000);
  BareField bareLength(*wireLength, column.left(length - 1));
  bareLength.field()->end(false);
  BareField bareBusbar(*busbarLength, column);
  qsizetype clipboardSink = 0;

  const std::string characters = Grouped(length) + " characters";
  const Goal oneFrame = Goal::MaxTime(kOneFrameAt60HzNs, "< 16.7 ms (one 60 Hz frame)");
  Figures figures;
  figures.Add("FieldAtTheBound/Keystroke",
              {"keystroke in `Form4`'s `Text2` holding " + characters + ", until repainted",
               "the same in a bare `QLineEdit`", 1, oneFrame},
              keystroke, BareKeystroke{bareLength.field()});
  figures.Add("FieldAtTheBound/RepaintWithFocus",
              {"repaint of `Form1`, its `Text1` holding " + characters + " and the focus",
               "a bare `QLineEdit` holding them, repainted", 1, oneFrame},
              WindowRepaint{form1.form(), busbarLength}, BareRepaint{bareBusbar.window()});
  figures.Add("FieldAtTheBound/RepaintWithoutFocus",
              {"the same repaint, the focus in another field (the text shortened with \"…\")",
               "a bare `QLineEdit` holding them, repainted", 1, oneFrame},
              WindowRepaint{form1.form(), form1.controls().Text2}, BareRepaint{bareBusbar.window()});
  figures.Add(
      "FieldAtTheBound/RefusedPaste",
      {"Ctrl+V of a 10,000,000-character column into `Text1`, refused, until the note is painted",
       "the text taken from the clipboard and read once", 1, oneFrame},
      [&] {
        QGuiApplication::clipboard()->setText(tenMillion);
        return RefusedPaste{busbarLength, form1.form()};
      }(),
      ClipboardRead{&clipboardSink});
  const int status = figures.Run(argc, argv);
  toolkit::EmptyWindowSlots();
  return status;
}
