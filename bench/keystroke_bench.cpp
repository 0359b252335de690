// SPDX-License-Identifier: MIT
// Veltrane benchmarks: one keystroke in the flat wire window's length field,
// through the real QLineEdit, until the result fields are repainted; beside
// it, four bare QLineEdit::setText calls repainted the same way.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <array>
#include <cstdio>

#include "bench/figures.h"
#include "ui/form4.h"
#include "ui/toolkit/units.h"
#include "ui/toolkit/window.h"

namespace veltrane::bench {
namespace {

// The user's pick: open the list, move to the entry, press Enter.
void Pick(QComboBox* comboBox, const QString& entry) {
  comboBox->showPopup();
  comboBox->view()->setCurrentIndex(comboBox->model()->index(comboBox->findText(entry, Qt::MatchExactly), 0));
  QTest::keyClick(comboBox->view(), Qt::Key_Return);
}

// Lets the event loop paint what changed, as it would before the next
// keystroke: the fields' update requests reach them through the platform
// window, so posted events alone paint nothing.
void Repaint() { QCoreApplication::processEvents(); }

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// With thickness 1.40 and width 5.00 picked and a length typed, each
// keystroke puts a new one-digit length over the old one (the text is
// selected first, as a double click would leave it). The new length gives a
// new weight text, whose Change runs main() again for the resistance: two
// runs deep, every field written, three of them with new texts.
struct Keystroke {
  Form4& form4;
  bool repaint;
  int next = 0;

  void operator()() {
    form4.controls().Text2->selectAll();
    QTest::keyClick(form4.controls().Text2, "23"[next]);
    if (repaint) Repaint();
    next = 1 - next;
  }
};

// Four fields where Form4 has Text1 to Text4, in its default font.
class BareFields {
 public:
  BareFields() {
    constexpr std::array<toolkit::TwipsRect, 4> kPlaces{
        {{3480, 600, 675, 270}, {960, 1320, 700, 270}, {3120, 1320, 735, 270}, {3120, 1800, 735, 270}}};
    window_.resize(toolkit::TwipsToPixels(4650), toolkit::TwipsToPixels(2685));
    window_.setFont(toolkit::MakeFont(toolkit::kWindowDefaultFont));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      fields_[i] = new QLineEdit(&window_);
      fields_[i]->setGeometry(toolkit::TwipsToPixels(kPlaces[i].left), toolkit::TwipsToPixels(kPlaces[i].top),
                              toolkit::TwipsToPixels(kPlaces[i].width),
                              toolkit::TwipsToPixels(kPlaces[i].height));
    }
    window_.show();
    Repaint();
  }

  QLineEdit* weightField() const { return fields_[2]; }

  // As the keystroke sets them: the cross-section to the text it shows, the
  // other three to one of two texts in turn.
  void SetTexts(int which) {
    static const std::array<std::array<QString, 4>, 2> kTexts{
        {{"6.785", "2", "0.121", "0.00629"}, {"6.785", "3", "0.181", "0.00944"}}};
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(kTexts[which][i]);
  }

 private:
  QWidget window_;
  std::array<QLineEdit*, 4> fields_{};
};

struct SetTexts {
  BareFields& fields;
  bool repaint;
  int next = 0;

  void operator()() {
    fields.SetTexts(next);
    if (repaint) Repaint();
    next = 1 - next;
  }
};

// Opens Form4 and picks the sizes; false unless the window computes and
// every keystroke changes the weight and repaints it.
bool PrepareForm4(Form4& form4) {
  form4.Show();
  Pick(form4.controls().Combo2, "1.40");
  Pick(form4.controls().Combo1, "5.00");
  form4.controls().Text2->setFocus();
  QTest::keyClick(form4.controls().Text2, '1');
  Repaint();
  if (form4.controls().Text1->text() != "6.785" || form4.controls().Text3->text() != "0.06") return false;
  const PaintCounter weightPaints(form4.controls().Text3);
  Keystroke keystroke{form4, true};
  QString weights[2];
  for (QString& weight : weights) {
    keystroke();
    weight = form4.controls().Text3->text();
  }
  return weights[0] != weights[1] && weightPaints.paints >= 2;
}

bool BareFieldsRepaint(BareFields& fields) {
  const PaintCounter weightPaints(fields.weightField());
  SetTexts setTexts{fields, true};
  setTexts();
  setTexts();
  return weightPaints.paints >= 2;
}

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) {
  using namespace veltrane;
  using namespace veltrane::bench;
  // Widgets without a screen, unless the caller chose a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Form4& form4 = toolkit::WindowObject<Form4>();
  BareFields bareFields;
  if (!PrepareForm4(form4) || !BareFieldsRepaint(bareFields)) {
    std::fprintf(stderr, "keystroke_bench: the fields do not change or repaint as expected\n");
    return 1;
  }

  constexpr double kTenthOfA60HzFrameNs = 1e9 / 60 / 10;
  Figures figures;
  figures.Add("Keystroke/Repainted",
              {"keystroke in `Form4`'s `Text2` until the fields are repainted",
               "`QLineEdit::setText` on 4 fields, repainted", 1,
               Goal::MaxTime(kTenthOfA60HzFrameNs, "< 1.67 ms (a tenth of a 60 Hz frame)")},
              Keystroke{form4, true}, SetTexts{bareFields, true});
  figures.Add("Keystroke/TextsOnly",
              {"the same keystroke, texts only (no painting)", "`QLineEdit::setText` on 4 fields", 1,
               Goal::ReportOnly()},
              Keystroke{form4, false}, SetTexts{bareFields, false});
  const int status = figures.Run(argc, argv);
  toolkit::EmptyWindowSlots();
  return status;
}
