// SPDX-License-Identifier: MIT
// Veltrane: status bar panels and the clock.
#include "ui/toolkit/statusbar.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <utility>

#include "ui/toolkit/test_hooks.h"
#include "ui/toolkit/units.h"

namespace veltrane::toolkit {

namespace {

// The time the date and time panels show: the system clock, unless a test
// has set another (SetClock).
Clock& ProgramClock() {
  static Clock clock = [] { return QDateTime::currentDateTime(); };
  return clock;
}

QDateTime Now() { return ProgramClock()(); }

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm");

class Panel : public QLabel {
 public:
  Panel(QWidget* parent, const PanelRow& panelRow)
      : QLabel(parent),
        widthPixels_(TwipsToPixels(panelRow.widthTwips)),
        minWidthPixels_(TwipsToPixels(panelRow.minWidthTwips)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(2);
  }
  // Panels keep their own width whatever the width of the bar: a narrow
  // window cuts the last panels off at its edge rather than squeezing them.
  int widthPixels() const { return widthPixels_; }
  QSize sizeHint() const override { return {widthPixels_, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {minWidthPixels_, QLabel::minimumSizeHint().height()}; }

 private:
  int widthPixels_;
  int minWidthPixels_;
};

// Shows the clock's date or time and renews it at every full minute, the
// moment the text can change (the date changes at midnight, a full minute).
class ClockPanel : public Panel {
 public:
  ClockPanel(QWidget* parent, const PanelRow& panelRow, QString format)
      : Panel(parent, panelRow), format_(std::move(format)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Renew(); });
    Renew();
  }

 private:
  void Renew() {
    const QDateTime now = Now();
    setText(now.toString(format_));
    constexpr int kMillisecondsPerMinute = 60'000;
    const int intoMinute = now.time().msecsSinceStartOfDay() % kMillisecondsPerMinute;
    timer_.start(kMillisecondsPerMinute - intoMinute);
  }

  QString format_;
  QTimer timer_{this};
};

}  // namespace

void SetPanels(QWidget& statusBar, std::span<const PanelRow> panels) {
  auto* bar = qobject_cast<QStatusBar*>(&statusBar);
  // The panels stand at their own widths from the left edge, 2 px apart, and
  // are not handed to the status bar's layout: that layout spends spacing and
  // the size grip's room out of the panels' widths, so the first panel would
  // come out narrower than its width, and all of them below their minimum
  // widths in a narrow window. The size grip keeps its corner.
  constexpr int kPanelGapPixels = 2;
  const int top = kPanelGapPixels;
  const int height = bar->height() - kPanelGapPixels;
  int left = 0;
  int number = 0;
  for (const PanelRow& panelRow : panels) {
    Panel* panel = nullptr;
    switch (panelRow.kind) {
      case PanelKind::Text:
        panel = new Panel(bar, panelRow);
        panel->setText(QString::fromUtf8(panelRow.text));
        break;
      case PanelKind::Date: panel = new ClockPanel(bar, panelRow, kDateFormat); break;
      case PanelKind::Time: panel = new ClockPanel(bar, panelRow, kTimeFormat); break;
    }
    panel->setObjectName(QStringLiteral("Panel%1").arg(++number));
    panel->setGeometry(left, top, panel->widthPixels(), height);
    left += panel->widthPixels() + kPanelGapPixels;
  }
}

std::string DateText() { return Now().toString(kDateFormat).toStdString(); }

std::string TimeText() { return Now().toString(kTimeFormat).toStdString(); }

// ---- ui/toolkit/test_hooks.h ------------------------------------------------

Clock SetClock(Clock clock) { return std::exchange(ProgramClock(), std::move(clock)); }

}  // namespace veltrane::toolkit
