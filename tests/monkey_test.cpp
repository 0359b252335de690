// SPDX-License-Identifier: MIT
// Veltrane: the monkey test. A seeded stream of random user actions drives the
// three windows inside the program's own event loop: keys into every field and
// every combo box's edit part, picks from the lists, buttons, menu commands,
// closing and reopening windows, ending and restarting the program. After
// every action each open window must show what an independent model of the
// program says it shows.
//
// Environment:
//   VELTRANE_MONKEY_SEED       seed of the random actions (default below)
//   VELTRANE_MONKEY_EVENTS     number of actions of the mixed run
//   VELTRANE_MONKEY_LIFECYCLE_EVENTS  number of actions of the opening and
//                              closing run
//   VELTRANE_MONKEY_RSS_EVERY  print the resident memory every that many actions
//   VELTRANE_MONKEY_LOG        also write every action to this file
// A failure prints the seed, the number of the failing action and the actions
// since the program last started; the same seed and that number as the event
// count replay the run up to the failure.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/flatwire.h"
#include "core/numtext.h"
#include "core/stock.h"
#include "tests/monkey_model.h"
#include "tests/ui_test_support.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/program.h"
#include "ui/toolkit/test_hooks.h"

namespace veltrane {
namespace {

// ---- Settings ---------------------------------------------------------------

// Sized so that the mixed run takes some seconds in a Debug build with
// AddressSanitizer; scripts/monkey-long runs hundreds of thousands.
constexpr std::uint64_t kDefaultSeed = 20071115;
constexpr long kDefaultEvents = 10000;
constexpr long kDefaultLifecycleEvents = 3000;

std::optional<std::uint64_t> EnvironmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size()) {
    ADD_FAILURE() << name << "=" << text << " is not a whole number";
    return std::nullopt;
  }
  return value;
}

struct Settings {
  std::uint64_t seed = kDefaultSeed;
  long events = 0;
  long rssEvery = 0;  // 0: never
  std::string logPath;
  const char* eventsVariable = "";
};

Settings ReadSettings(const char* eventsVariable, long defaultEvents) {
  Settings settings;
  settings.seed = EnvironmentNumber("VELTRANE_MONKEY_SEED").value_or(kDefaultSeed);
  settings.events = static_cast<long>(EnvironmentNumber(eventsVariable).value_or(defaultEvents));
  settings.rssEvery = static_cast<long>(EnvironmentNumber("VELTRANE_MONKEY_RSS_EVERY").value_or(0));
  if (const char* path = std::getenv("VELTRANE_MONKEY_LOG")) {
    settings.logPath = path;
  }
  settings.eventsVariable = eventsVariable;
  return settings;
}

// Resident memory of this process in kB, from /proc/self/status.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

// The offscreen platform warns at every raise() of a window; thousands of
// openings would bury the test's own output. Other messages pass.
class QuietOffscreenWarnings {
 public:
  QuietOffscreenWarnings() { previous_ = qInstallMessageHandler(&Filter); }
  ~QuietOffscreenWarnings() { qInstallMessageHandler(previous_); }
  QuietOffscreenWarnings(const QuietOffscreenWarnings&) = delete;
  QuietOffscreenWarnings& operator=(const QuietOffscreenWarnings&) = delete;

 private:
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
      return;
    }
    if (previous_ != nullptr) {
      previous_(type, context, message);
    }
  }
  static inline QtMessageHandler previous_ = nullptr;
};

// The model: tests/monkey_model.h.
using monkey::Ending;
using monkey::FlatWireModel;
using monkey::kWindowNames;
using monkey::ListEntries;
using monkey::MainWindowModel;
using monkey::ProgramModel;
using monkey::WindowId;

std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

// ---- Keys into a line edit ------------------------------------------------

// What the monkey does to one line edit (a field or a combo box's edit part).
struct EditAction {
  enum Kind { Key, Backspace, Delete, SelectAllDelete, TypeOver, Return };
  EditAction(Kind kind, int caret = 0, QString typed = {})
      : kind(kind), caret(caret), typed(std::move(typed)) {}
  Kind kind;
  int caret;      // Key, Backspace, Delete: the caret, nothing selected
  QString typed;  // Key: one character; TypeOver: the whole new text
};

std::string Describe(const EditAction& action) {
  const std::string caret = "caret " + std::to_string(action.caret) + ", ";
  switch (action.kind) {
    case EditAction::Key: return caret + "key " + Quoted(action.typed);
    case EditAction::Backspace: return caret + "Backspace";
    case EditAction::Delete: return caret + "Delete";
    case EditAction::SelectAllDelete: return "select all, Delete";
    case EditAction::TypeOver: return "select all, type " + Quoted(action.typed);
    case EditAction::Return: return "Return";
  }
  return "";
}

void Perform(QLineEdit* edit, const EditAction& action) {
  switch (action.kind) {
    case EditAction::Key:
      edit->setCursorPosition(action.caret);
      testkit::TypeKeys(edit, action.typed);
      break;
    case EditAction::Backspace:
      edit->setCursorPosition(action.caret);
      QTest::keyClick(edit, Qt::Key_Backspace);
      break;
    case EditAction::Delete:
      edit->setCursorPosition(action.caret);
      QTest::keyClick(edit, Qt::Key_Delete);
      break;
    case EditAction::SelectAllDelete: testkit::TypeOver(edit, QString()); break;
    case EditAction::TypeOver: testkit::TypeOver(edit, action.typed); break;
    case EditAction::Return: QTest::keyClick(edit, Qt::Key_Return); break;
  }
}

// The texts the action leaves in the line edit, one per change it makes, in
// order. A field whose Change rewrites it takes only single keys, so the
// caret never depends on where the program leaves it.
std::vector<QString> Changes(QString text, const EditAction& action) {
  switch (action.kind) {
    case EditAction::Key: return {text.insert(action.caret, action.typed)};
    case EditAction::Backspace:
      if (action.caret == 0) return {};
      return {text.remove(action.caret - 1, 1)};
    case EditAction::Delete:
      if (action.caret >= text.size()) return {};
      return {text.remove(action.caret, 1)};
    case EditAction::SelectAllDelete:
      if (text.isEmpty()) return {};
      return {QString()};
    case EditAction::TypeOver: {
      std::vector<QString> changes;
      for (qsizetype i = 1; i <= action.typed.size(); ++i) {
        changes.push_back(action.typed.left(i));
      }
      return changes;
    }
    case EditAction::Return: return {};
  }
  return {};
}

// ---- The monkey ------------------------------------------------------------

// How often each action is drawn, relative to the others of its window.
enum Form1Action {
  kForm1Edit,
  kForm1TypeNumber,
  kBusbarButton,
  kRodButton,
  kFlatWireMenu,
  kAboutMenu,
  kPrintMenu,
  kExitMenu,
  kForm1CloseBox,
  kExitButton,
  kForm1Actions
};
enum Form4Action {
  kPickFromList,
  kArrowKey,
  kForm4Edit,
  kForm4TypeNumber,
  kComboEdit,
  kComboTypeEntry,
  kForm4Button,
  kForm4CloseBox,
  kCloseAndReopen,
  kForm4Actions
};
enum Form2Action { kForm2Button, kForm2CloseBox, kForm2Actions };

struct Mix {
  std::array<int, 3> windows;  // Form1, Form4, Form2
  std::array<int, kForm1Actions> form1;
  std::array<int, kForm4Actions> form4;
  std::array<int, kForm2Actions> form2;
};

// Mostly keys and picks; now and then a window closes or the program ends.
constexpr Mix kMixed{
    // clang-format off
    {40, 50, 10},
    {420, 60, 70, 70, 40, 15, 5, 4, 4, 3},
    {200, 60, 380, 80, 60, 20, 15, 15, 8},
    {1, 1},
    // clang-format on
};
// Mostly opening and closing windows and restarting the program.
constexpr Mix kLifecycle{
    // clang-format off
    {40, 40, 20},
    {20, 5, 5, 5, 40, 30, 3, 8, 8, 8},
    {10, 2, 10, 3, 2, 1, 20, 20, 20},
    {1, 1},
    // clang-format on
};

class Monkey {
 public:
  Monkey(const Settings& settings, const Mix& mix) : settings_(settings), mix_(mix), random_(settings.seed) {
    if (!settings_.logPath.empty()) {
      fullLog_.open(settings_.logPath);
    }
  }

  // Runs the actions; gives what went wrong, or nothing.
  std::string Run() {
    const QuietOffscreenWarnings quiet;
    while (done_ < settings_.events && failure_.empty()) {
      Start();
      if (failure_.empty()) {
        RunEventLoop();
      }
      // The end of the event loop took the windows down: nothing of them may
      // be left behind.
      if (failure_.empty() && !QApplication::allWidgets().isEmpty()) {
        Fail(std::to_string(QApplication::allWidgets().size()) + " widgets outlived the program's windows");
      }
    }
    return failure_;
  }

  long starts() const { return starts_; }
  long openings() const { return openings_; }
  long closings() const { return closings_; }

 private:
  // ---- Program runs ----

  void Start() {
    toolkit::EmptyWindowSlots();
    beepsAtStart_ = toolkit::BeepCount();
    StartProgram();
    model_.Start();
    ++starts_;
    ++openings_;
    currentLog_.clear();
    AddToLog("   program started");
    Check();
  }

  void RunEventLoop() {
    // Steps still queued when the loop ends (after End program) are dropped
    // with the run's scope, so that none reaches a later loop.
    QObject scope;
    runScope_ = &scope;
    roundsWaiting_ = 0;
    ScheduleStep();
    const int code = QApplication::exec();
    runScope_ = nullptr;
    if (!failure_.empty()) {
      return;
    }
    if (model_.ending == Ending::None && code != kStoppedByMonkey) {
      Fail("the program ended (code " + std::to_string(code) + ") with windows open");
    } else if (model_.ending != Ending::None && code != 0) {
      Fail("the program ended with code " + std::to_string(code));
    }
  }

  // One action per round of the event loop, so that what an action posts
  // (deferred deletes, the quit after the last window) runs before the next.
  void ScheduleStep() {
    QTimer::singleShot(0, runScope_, [this] { Step(); });
  }

  void Step() {
    if (model_.ending == Ending::AtOnce) {
      Fail("an event ran after the program was ended");
      return;
    }
    if (model_.ending == Ending::LastWindowClosed) {
      constexpr int kRoundsToQuit = 10;
      if (++roundsWaiting_ > kRoundsToQuit) {
        Fail("the program still runs after its last window closed");
      } else {
        ScheduleStep();
      }
      return;
    }
    if (done_ == settings_.events) {
      QCoreApplication::exit(kStoppedByMonkey);
      return;
    }
    ++done_;
    Act();
    if (::testing::Test::HasFailure()) {
      Fail("a user action could not be done (see above)");
      return;
    }
    Check();
    if (!failure_.empty()) {
      return;
    }
    if (settings_.rssEvery > 0 && done_ % settings_.rssEvery == 0) {
      std::cout << "monkey: events " << done_ << " VmRSS " << ResidentKilobytes() << " kB" << std::endl;
    }
    ScheduleStep();
  }

  void Fail(const std::string& problem) {
    if (!failure_.empty()) {
      return;
    }
    std::ostringstream report;
    report << "monkey: seed " << settings_.seed << ", action #" << done_ << " of " << settings_.events
           << ":\n"
           << problem << "\nReplay: VELTRANE_MONKEY_SEED=" << settings_.seed << " "
           << settings_.eventsVariable << "=" << done_ << " " << TestCommand() << "\n"
           << "Actions since the program last started:\n";
    for (const std::string& line : currentLog_) {
      report << "  " << line << "\n";
    }
    if (fullLog_.is_open()) {
      fullLog_.flush();
      report << "Every action: " << settings_.logPath << "\n";
    }
    failure_ = report.str();
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::exit(kFailed);
    }
  }

  static std::string TestCommand() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("monkey_test --gtest_filter=") + test->test_suite_name() + "." + test->name();
  }

  // An action, numbered as the event count that replays the run up to it.
  void Log(const std::string& action) { AddToLog("#" + std::to_string(done_) + " " + action); }

  // Keeps the lines since the program last started (what reproduces a
  // failure), at most the last few thousand, so memory stays flat in long runs.
  void AddToLog(const std::string& line) {
    constexpr std::size_t kKeptLines = 5000;
    currentLog_.push_back(line);
    if (currentLog_.size() > kKeptLines) {
      currentLog_.pop_front();
    }
    if (fullLog_.is_open()) {
      fullLog_ << line << "\n";
    }
  }

  // ---- Random draws ----

  // The remainder, not std::uniform_int_distribution, so that a seed draws
  // the same actions with every standard library.
  int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
  bool Chance(int percent) { return Below(100) < percent; }

  template <std::size_t N>
  int Weighted(const std::array<int, N>& weights) {
    int total = 0;
    for (const int weight : weights) total += weight;
    int draw = Below(total);
    for (std::size_t i = 0; i < N; ++i) {
      if (draw < weights[i]) return static_cast<int>(i);
      draw -= weights[i];
    }
    return 0;
  }

  // Mostly digits and points; signs, exponent marks, letters, blanks,
  // full-width forms and an ideograph now and then.
  QString RandomCharacter() {
    static const QString kKeys = QStringLiteral(
        "0123456789012345678901234567890123456789....--+eEaxH&m, "
        "０１５９．－＋　元");
    return QString(kKeys.at(Below(static_cast<int>(kKeys.size()))));
  }

  QString RandomNumberText() {
    QString text = QString::number(Below(2001));
    switch (Below(10)) {
      case 0: text += "." + QString::number(Below(1000)); break;
      case 1: text.prepend('-'); break;
      case 2: text += "e" + QString::number(Below(5) - 2); break;
      case 3: {  // typed with a Chinese input method
        for (QChar& character : text) character = QChar(character.unicode() - u'0' + u'０');
        break;
      }
      case 4: text += Chance(50) ? "mm" : "元"; break;
      case 5: text = Chance(50) ? "1e39" : "3e38"; break;
      case 6: text.prepend(' '); break;
      default: break;
    }
    return text;
  }

  EditAction RandomEdit(const QString& text, bool wholeTexts) {
    const int length = static_cast<int>(text.size());
    const int caret = Chance(70) ? length : Below(length + 1);
    switch (Below(20)) {
      case 0:
      case 1:
      case 2: return {EditAction::Backspace, caret};
      case 3: return {EditAction::Delete, caret};
      case 4:
      case 5: return {EditAction::SelectAllDelete};
      case 6: return {EditAction::Return};
      case 7:
        if (wholeTexts) return {EditAction::TypeOver, 0, RandomNumberText()};
        [[fallthrough]];
      default: return {EditAction::Key, caret, RandomCharacter()};
    }
  }

  // ---- Actions ----

  void Act() {
    std::array<int, 3> weights = mix_.windows;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (!model_.open[i]) weights[i] = 0;
    }
    switch (static_cast<WindowId>(Weighted(weights))) {
      case WindowId::Main: ActOnMainWindow(); break;
      case WindowId::FlatWire: ActOnFlatWireWindow(); break;
      case WindowId::About: ActOnAboutWindow(); break;
    }
  }

  using Form1Controls = Form1::Controls;
  using Form4Controls = Form4::Controls;
  static constexpr std::array kForm1Fields = {
      &Form1Controls::Text1, &Form1Controls::Text2,  &Form1Controls::Text3, &Form1Controls::Text4,
      &Form1Controls::Text5, &Form1Controls::Text6,  &Form1Controls::Text7, &Form1Controls::Text8,
      &Form1Controls::Text9, &Form1Controls::Text10, &Form1Controls::Text11};
  static constexpr std::array kForm4Fields = {&Form4Controls::Text1, &Form4Controls::Text2,
                                              &Form4Controls::Text3, &Form4Controls::Text4};
  static constexpr std::array kForm4Combos = {&Form4Controls::Combo1, &Form4Controls::Combo2,
                                              &Form4Controls::Combo3};

  // A button pressed with the mouse or, when it has the focus, the space bar.
  void Press(QPushButton* button, const std::string& name) {
    if (Chance(70)) {
      Log(name + ": click");
      testkit::Click(button);
    } else {
      Log(name + ": Space");
      QTest::keyClick(button, Qt::Key_Space);
    }
  }

  void ActOnMainWindow() {
    Form1& form1 = toolkit::WindowObject<Form1>();
    MainWindowModel& model = model_.form1;
    const int drawn = Weighted(mix_.form1);
    switch (drawn) {
      case kForm1Edit:
      case kForm1TypeNumber: {
        const int field = 1 + Below(11);
        QString& text = model.text[static_cast<std::size_t>(field)];
        const EditAction action = drawn == kForm1TypeNumber
                                      ? EditAction{EditAction::TypeOver, 0, RandomNumberText()}
                                      : RandomEdit(text, true);
        Log("Form1.Text" + std::to_string(field) + ": " + Describe(action));
        for (const QString& changed : Changes(text, action)) text = changed;
        Perform(form1.controls().*kForm1Fields[static_cast<std::size_t>(field - 1)], action);
        break;
      }
      case kBusbarButton:
        model.BusbarButton();
        Press(form1.controls().Command1, "Form1.Command1");
        break;
      case kRodButton:
        model.RodButton();
        Press(form1.controls().Command3, "Form1.Command3");
        break;
      case kFlatWireMenu:
        Log("Form1: menu 扁线规表 (Bx)");
        if (!model_.IsOpen(WindowId::FlatWire)) ++openings_;
        model_.Show(WindowId::FlatWire);
        form1.controls().Bx->trigger();
        break;
      case kAboutMenu:
        Log("Form1: menu 关于");
        if (!model_.IsOpen(WindowId::About)) ++openings_;
        model_.Show(WindowId::About);
        form1.controls().关于->trigger();
        break;
      case kPrintMenu: {
        // Printing writes no field. A dialog it opens is cancelled at once.
        Log("Form1: menu 文件 > 打印");
        form1.controls().打印1->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (qobject_cast<QDialog*>(widget) != nullptr && widget->isVisible()) {
            Log("  " + std::string(widget->metaObject()->className()) + ": Escape");
            QTest::keyClick(widget, Qt::Key_Escape);
          }
        }
        break;
      }
      case kExitMenu:
        Log("Form1: menu 文件 > 退出");
        ++closings_;
        model_.Close(WindowId::Main);
        form1.controls().退出1->trigger();
        break;
      case kForm1CloseBox:
        Log("Form1: close box");
        ++closings_;
        model_.Close(WindowId::Main);
        form1.form()->close();
        break;
      case kExitButton:
        closings_ += model_.OpenWindows();
        model_.End();
        Press(form1.controls().Command2, "Form1.Command2 (退  出)");
        break;
    }
  }

  void ActOnFlatWireWindow() {
    Form4& form4 = toolkit::WindowObject<Form4>();
    FlatWireModel& model = model_.form4;
    const int drawn = Weighted(mix_.form4);
    switch (drawn) {
      case kPickFromList: {
        const int combo = std::array{1, 1, 2, 2, 3}[static_cast<std::size_t>(Below(5))];
        const std::vector<QString> entries = ListEntries(combo);
        const int row = Below(static_cast<int>(entries.size()));
        Log("Form4.Combo" + std::to_string(combo) + ": pick " +
            Quoted(entries[static_cast<std::size_t>(row)]) + " from the list");
        model.Picked(combo, row);
        testkit::Pick(form4.controls().*kForm4Combos[static_cast<std::size_t>(combo - 1)],
                      entries[static_cast<std::size_t>(row)]);
        break;
      }
      case kArrowKey: {
        // Up and Down step through the list from the entry last picked, even
        // when other text has been typed since; past either end nothing moves.
        const int combo = 1 + Below(3);
        const bool down = Chance(50);
        const int count = static_cast<int>(ListEntries(combo).size());
        const int row = model.comboIndex[static_cast<std::size_t>(combo)] + (down ? 1 : -1);
        Log("Form4.Combo" + std::to_string(combo) + ": key " + (down ? "Down" : "Up"));
        if (row >= 0 && row < count) model.Picked(combo, row);
        QTest::keyClick(form4.controls().*kForm4Combos[static_cast<std::size_t>(combo - 1)],
                        down ? Qt::Key_Down : Qt::Key_Up);
        break;
      }
      case kForm4Edit:
      case kForm4TypeNumber: {
        // The length most; whole texts only where no Change rewrites the field
        // while the keys come (Text2, Text4).
        const bool whole = drawn == kForm4TypeNumber;
        const int field =
            whole ? (Chance(80) ? 2 : 4) : std::array{1, 2, 2, 2, 3, 4}[static_cast<std::size_t>(Below(6))];
        const bool rewritten = field == 1 || field == 3;
        const QString text = model.text[static_cast<std::size_t>(field)];
        const EditAction action =
            whole ? EditAction{EditAction::TypeOver, 0, RandomNumberText()} : RandomEdit(text, !rewritten);
        Log("Form4.Text" + std::to_string(field) + ": " + Describe(action));
        for (const QString& changed : Changes(text, action)) model.Typed(field, changed);
        Perform(form4.controls().*kForm4Fields[static_cast<std::size_t>(field - 1)], action);
        break;
      }
      case kComboEdit:
      case kComboTypeEntry: {
        // Typing into a combo box's edit part picks nothing, even the text of
        // an entry followed by Return.
        const int combo = 1 + Below(3);
        QString& text = model.comboText[static_cast<std::size_t>(combo)];
        QLineEdit* edit = (form4.controls().*kForm4Combos[static_cast<std::size_t>(combo - 1)])->lineEdit();
        std::vector<EditAction> actions;
        if (drawn == kComboTypeEntry) {
          const std::vector<QString> entries = ListEntries(combo);
          actions = {{EditAction::TypeOver, 0,
                      entries[static_cast<std::size_t>(Below(static_cast<int>(entries.size())))]},
                     {EditAction::Return}};
        } else {
          actions = {RandomEdit(text, true)};
        }
        for (const EditAction& action : actions) {
          Log("Form4.Combo" + std::to_string(combo) + " edit part: " + Describe(action));
          for (const QString& changed : Changes(text, action)) text = changed;
          Perform(edit, action);
        }
        break;
      }
      case kForm4Button:
        ++closings_;
        model_.Close(WindowId::FlatWire);
        Press(form4.controls().Command1, "Form4.Command1 (确  定)");
        break;
      case kForm4CloseBox:
        Log("Form4: close box");
        ++closings_;
        model_.Close(WindowId::FlatWire);
        form4.form()->close();
        break;
      case kCloseAndReopen:
        // Reopened before Qt has deleted the closed window's widgets.
        if (!model_.IsOpen(WindowId::Main)) {
          Log("Form4: close box");
          ++closings_;
          model_.Close(WindowId::FlatWire);
          form4.form()->close();
          break;
        }
        Log("Form4: close box, at once Form1: menu 扁线规表 (Bx)");
        ++closings_;
        ++openings_;
        model_.Close(WindowId::FlatWire);
        model_.Show(WindowId::FlatWire);
        form4.form()->close();
        toolkit::WindowObject<Form1>().controls().Bx->trigger();
        break;
    }
  }

  void ActOnAboutWindow() {
    Form2& form2 = toolkit::WindowObject<Form2>();
    ++closings_;
    model_.Close(WindowId::About);
    if (Weighted(mix_.form2) == kForm2Button) {
      Press(form2.controls().Command1, "Form2.Command1 (确  定)");
    } else {
      Log("Form2: close box");
      form2.form()->close();
    }
  }

  // ---- Invariants ----

  template <class Window>
  static bool IsOpen() {
    const toolkit::Window& window = toolkit::WindowObject<Window>();
    return window.IsLoaded() && window.form()->isVisible();
  }

  // Compares every open window with the model; a mismatch fails the run.
  void Check() {
    std::ostringstream problems;
    const auto expect = [&problems](bool holds, const std::string& what) {
      if (!holds) problems << "  " << what << "\n";
    };
    const auto field = [&expect](const QLineEdit* edit, const QString& expected, const std::string& name) {
      if (edit == nullptr) {
        expect(false, name + " does not exist");
      } else {
        expect(edit->text() == expected,
               name + " shows " + Quoted(edit->text()) + ", expected " + Quoted(expected));
      }
    };

    // One visible window per open window of the model, at most one per class.
    std::array<int, 3> visible = {};
    int visibleTotal = 0;
    int forms = 0;
    std::string visibleNames;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<const QMainWindow*>(widget) != nullptr) ++forms;
      if (!widget->isVisible()) continue;
      ++visibleTotal;
      visibleNames += std::string(" ") + widget->metaObject()->className() + " " +
                      widget->objectName().toStdString() + ";";
      for (std::size_t i = 0; i < kWindowNames.size(); ++i) {
        if (widget->objectName() == QLatin1String(kWindowNames[i])) ++visible[i];
      }
    }
    expect(visibleTotal == model_.OpenWindows(),
           std::to_string(visibleTotal) + " visible top-level windows, expected " +
               std::to_string(model_.OpenWindows()) + ":" + visibleNames);
    for (std::size_t i = 0; i < kWindowNames.size(); ++i) {
      expect(visible[i] == int{model_.open[i]},
             std::string(kWindowNames[i]) + " is " + (visible[i] ? "" : "not ") + "on the screen");
    }
    // A closed window's form waits for its deferred delete at most a round
    // or two; more would mean forms pile up.
    constexpr int kMostForms = 6;
    expect(forms <= kMostForms, std::to_string(forms) + " main-window widgets exist");

    expect(toolkit::BeepCount() - beepsAtStart_ == model_.beeps,
           std::to_string(toolkit::BeepCount() - beepsAtStart_) + " beeps, expected " +
               std::to_string(model_.beeps));

    if (model_.IsOpen(WindowId::Main) && IsOpen<Form1>()) {
      const Form1& form1 = toolkit::WindowObject<Form1>();
      for (std::size_t i = 0; i < kForm1Fields.size(); ++i) {
        field(form1.controls().*kForm1Fields[i], model_.form1.text[i + 1],
              "Form1.Text" + std::to_string(i + 1));
      }
    }
    if (model_.flatWireCreated) {
      const Form4& form4 = toolkit::WindowObject<Form4>();
      const FlatWireModel& model = model_.form4;
      if (model_.IsOpen(WindowId::FlatWire) && IsOpen<Form4>()) {
        for (std::size_t i = 0; i < kForm4Fields.size(); ++i) {
          field(form4.controls().*kForm4Fields[i], model.text[i + 1], "Form4.Text" + std::to_string(i + 1));
        }
        for (std::size_t i = 0; i < kForm4Combos.size(); ++i) {
          const QComboBox* combo = form4.controls().*kForm4Combos[i];
          const std::string name = "Form4.Combo" + std::to_string(i + 1);
          expect(combo->currentText() == model.comboText[i + 1],
                 name + " shows " + Quoted(combo->currentText()) + ", expected " +
                     Quoted(model.comboText[i + 1]));
          expect(combo->currentIndex() == model.comboIndex[i + 1],
                 name + " has entry " + std::to_string(combo->currentIndex()) + " selected, expected " +
                     std::to_string(model.comboIndex[i + 1]));
        }
      }
      // The state outlives the window; compared bit for bit (a typed "-0"
      // is a length of its own).
      const FlatWireState& state = form4.state();
      const auto same = [&expect](float actual, float expected, const char* name) {
        std::ostringstream what;
        what.precision(9);
        what << "Form4 state " << name << " is " << actual << ", expected " << expected;
        expect(std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected), what.str());
      };
      same(state.a, model.a, "a");
      same(state.b, model.b, "b");
      same(state.rho, model.rho, "rho");
      same(state.wireLength, model.wireLength, "wireLength");
      same(state.area, model.area, "area");
    }
    if (!problems.str().empty()) {
      Fail(problems.str());
    }
  }

  static constexpr int kStoppedByMonkey = 3;
  static constexpr int kFailed = 4;

  Settings settings_;
  Mix mix_;
  std::mt19937_64 random_;
  ProgramModel model_;
  long done_ = 0;
  QObject* runScope_ = nullptr;
  int roundsWaiting_ = 0;
  int beepsAtStart_ = 0;
  long starts_ = 0;
  long openings_ = 0;
  long closings_ = 0;
  std::string failure_;
  std::deque<std::string> currentLog_;
  std::ofstream fullLog_;
};

// ---- Tests -------------------------------------------------------------------

class MonkeyTest : public testkit::ProgramTest {
 protected:
  void RunMonkey(const char* eventsVariable, long defaultEvents, const Mix& mix) {
    const Settings settings = ReadSettings(eventsVariable, defaultEvents);
    if (HasFailure()) {
      return;
    }
    std::cout << "monkey: seed " << settings.seed << ", " << settings.events << " actions" << std::endl;
    const long residentBefore = ResidentKilobytes();
    const auto started = std::chrono::steady_clock::now();
    Monkey monkey(settings, mix);
    const std::string failure = monkey.Run();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    std::cout << "monkey: " << monkey.starts() << " program starts, " << monkey.openings()
              << " windows opened, " << monkey.closings() << " closed, " << seconds.count() << " s; VmRSS "
              << residentBefore << " kB before, " << ResidentKilobytes() << " kB after" << std::endl;
    if (!failure.empty()) {
      ADD_FAILURE() << failure;
    }
  }
};

TEST_F(MonkeyTest, RandomActionsKeepEveryWindowAsTheModelSays) {
  RunMonkey("VELTRANE_MONKEY_EVENTS", kDefaultEvents, kMixed);
}

TEST_F(MonkeyTest, WindowsOpenedAndClosedOverAndOverStayAsTheModelSays) {
  RunMonkey("VELTRANE_MONKEY_LIFECYCLE_EVENTS", kDefaultLifecycleEvents, kLifecycle);
}

// The model is the oracle of the runs above; it must itself give the
// worked sequence of the flat wire window.
TEST(FlatWireModelTest, GivesTheWorkedSequence) {
  const auto row = [](int combo, const char* text) {
    const std::vector<QString> entries = ListEntries(combo);
    return static_cast<int>(std::find(entries.begin(), entries.end(), QString::fromUtf8(text)) -
                            entries.begin());
  };
  FlatWireModel model;
  model.Load();
  struct Step {
    const char* action;
    std::function<void()> act;
    std::array<const char*, 4> shown;  // Text1 .. Text4
  };
  const std::vector<Step> steps = {
      // clang-format off
      {"length first, no sizes", [&] { model.Typed(2, "100"); },
       {"-0.215", "100", "-0.191", "-9.93023"}},
      {"pick 1.40 changes no text", [&] { model.Picked(2, row(2, "1.40")); },
       {"-0.215", "100", "-0.191", "-9.93023"}},
      {"pick 5.00", [&] { model.Picked(1, row(1, "5.00")); }, {"6.785", "100", "6.039", "0.31466"}},
      {"aluminium", [&] { model.Picked(3, row(3, "铝线")); }, {"6.785", "100", "1.832", "0.52616"}},
      {"a digit after the cross-section is undone", [&] { model.Typed(1, "6.7851"); },
       {"6.785", "100", "1.832", "0.52616"}},
      {"a typed resistance stays", [&] { model.Typed(4, "x"); }, {"6.785", "100", "1.832", "x"}},
      {"length 1", [&] { model.Typed(2, "1"); }, {"6.785", "1", "0.018", "0.00526"}},
      {"reopened", [&] { model.Load(); }, {"", "", "", ""}},
      {"aluminium again, old sizes and length", [&] { model.Picked(3, row(3, "铝线")); },
       {"6.785", "", "0.018", "0.00526"}},
      // clang-format on
  };
  for (const Step& step : steps) {
    step.act();
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(model.text[i + 1].toStdString(), step.shown[i]) << step.action << ", Text" << i + 1;
    }
  }
  EXPECT_EQ(model.area, 6.785f);
}

}  // namespace
}  // namespace veltrane
