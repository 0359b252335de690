// SPDX-License-Identifier: MIT
// Veltrane: the real program without a display, losing its display while it
// runs, and started with Qt's own command-line options, which it ignores.
// Each case starts `veltrane` in a process of its own; the display cases run
// it on an Xvfb server of their own.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMilliseconds = 30'000;  // a bound against a hang, not a measure

// The environment of the test less everything that names a display.
QProcessEnvironment WithoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"}) {
    environment.remove(QString::fromLatin1(name));
  }
  return environment;
}

struct Ending {
  bool crashed = false;  // ended by a signal
  int status = -1;
  std::string out, err;
};

Ending WaitForEnd(QProcess& program) {
  EXPECT_TRUE(program.waitForFinished(kWaitMilliseconds)) << "veltrane did not end";
  return {program.exitStatus() == QProcess::CrashExit, program.exitCode(),
          program.readAllStandardOutput().toStdString(), program.readAllStandardError().toStdString()};
}

// ---- No display at all ----------------------------------------------------

struct NoDisplayCase {
  const char* rule;
  std::function<void(QProcessEnvironment&, const QString& runtimeDir)> setUp;
  std::string expectedLine;  // the whole line, or empty: only its start and hint are checked
  const char* mentions;      // what the line must name
};

TEST(NoDisplayTest, ProgramSaysWhatIsMissingInOneLineAndEndsWithStatusOne) {
  const std::string start = "veltrane: no display to show the windows on: ";
  const NoDisplayCase cases[] = {
      {"X11, DISPLAY not set", [](QProcessEnvironment&, const QString&) {},
       start + "DISPLAY is not set. Start it in a desktop session, or on a virtual display: "
               "xvfb-run -a veltrane\n",
       "DISPLAY"},
      {"X11, DISPLAY names no server",
       [](QProcessEnvironment& environment, const QString&) { environment.insert("DISPLAY", ":4093"); },
       start + "the X display \":4093\" cannot be opened. Start it in a desktop session, or on a "
               "virtual display: xvfb-run -a veltrane\n",
       ":4093"},
      // Whether or not the Wayland plugin is installed, the line says why it
      // failed and points at X11 for the virtual display.
      {"Wayland asked for, no compositor",
       [](QProcessEnvironment& environment, const QString& runtimeDir) {
         environment.insert("QT_QPA_PLATFORM", "wayland");
         environment.insert("XDG_RUNTIME_DIR", runtimeDir);
       },
       "", "ayland"},
  };
  for (const NoDisplayCase& row : cases) {
    SCOPED_TRACE(row.rule);
    QTemporaryDir runtimeDir;  // an empty runtime folder: no compositor's socket in it
    QProcessEnvironment environment = WithoutDisplay();
    row.setUp(environment, runtimeDir.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELTRANE_PROGRAM), {});
    const Ending ending = WaitForEnd(program);
    EXPECT_FALSE(ending.crashed) << "ended by a signal: " << ending.err;
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.out, "");
    if (!row.expectedLine.empty()) {
      EXPECT_EQ(ending.err, row.expectedLine);
    } else {
      EXPECT_EQ(ending.err.rfind(start, 0), 0u) << ending.err;
      EXPECT_EQ(ending.err.find('\n'), ending.err.size() - 1) << "one line: " << ending.err;
      EXPECT_NE(ending.err.find("QT_QPA_PLATFORM=xcb xvfb-run -a veltrane"), std::string::npos) << ending.err;
    }
    EXPECT_NE(ending.err.find(row.mentions), std::string::npos) << ending.err;
    EXPECT_EQ(ending.err.find("einstall"), std::string::npos) << "no advice to reinstall";
  }
}

// ---- Losing the display ---------------------------------------------------

// An Xvfb server on a display number it picks itself; ended with the test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    server_.waitForStarted(kWaitMilliseconds);
    // Xvfb writes its display number to the descriptor once it listens.
    while (server_.state() == QProcess::Running && !server_.canReadLine()) {
      if (!server_.waitForReadyRead(kWaitMilliseconds)) {
        break;
      }
    }
    const QByteArray number = server_.readLine().trimmed();
    if (!number.isEmpty()) {
      name_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
  }
  ~VirtualDisplay() { End(); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const QString& name() const { return name_; }
  void End() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(kWaitMilliseconds);
    }
  }

 private:
  QProcess server_;
  QString name_;
};

// What xdotool prints on the display, or empty when it fails.
QString XdoTool(const QString& display, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment environment = WithoutDisplay();
  environment.insert("DISPLAY", display);
  tool.setProcessEnvironment(environment);
  tool.start(QStringLiteral("xdotool"), arguments);
  if (!tool.waitForFinished(kWaitMilliseconds) || tool.exitCode() != 0) {
    return {};
  }
  return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

struct DisplayLossCase {
  const char* rule;
  std::function<void(VirtualDisplay&, const QString& window)> loseDisplay;
};

TEST(DisplayLossTest, ProgramEndsWithQtsMessageAndStatusOneWithoutCrashing) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
  }
  const DisplayLossCase cases[] = {
      {"the X server ends", [](VirtualDisplay& display, const QString&) { display.End(); }},
      {"the program's connection is closed (xdotool windowkill)",
       [](VirtualDisplay& display, const QString& window) {
         EXPECT_TRUE(XdoTool(display.name(), {"windowkill", window}).isEmpty());
       }},
  };
  for (const DisplayLossCase& row : cases) {
    SCOPED_TRACE(row.rule);
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert("DISPLAY", display.name());
    // Qt ends a program that lost its display with exit(1), leaving what
    // still lives (its own and the D-Bus library's memory) unfreed; in a
    // sanitizer build that is no crash of ours, so leaks are not counted here.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELTRANE_PROGRAM), {});
    // The main window is on the screen: the program has fonts, widgets and
    // window slots to lose.
    const QString window =
        XdoTool(display.name(), {"search", "--sync", "--onlyvisible", "--name", "^Veltrane1\\.0$"});
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    row.loseDisplay(display, window.section(u'\n', 0, 0));
    const Ending ending = WaitForEnd(program);
    EXPECT_FALSE(ending.crashed) << "ended by a signal: " << ending.err;
    EXPECT_EQ(ending.status, 1) << ending.err;
    EXPECT_NE(ending.err.find("The X11 connection broke"), std::string::npos) << ending.err;
  }
}

// ---- Qt's own options on the command line ---------------------------------

// Ends the program when it goes out of scope.
class RunningProgram {
 public:
  RunningProgram(const QString& display, const QStringList& arguments) {
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert("DISPLAY", display);
    program_.setProcessEnvironment(environment);
    program_.start(QStringLiteral(VELTRANE_PROGRAM), arguments);
    program_.waitForStarted(kWaitMilliseconds);
  }
  ~RunningProgram() {
    program_.kill();
    program_.waitForFinished(kWaitMilliseconds);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  qint64 pid() const { return program_.processId(); }

 private:
  QProcess program_;
};

// The window as the X server shows it, or a null image when it cannot be read.
QImage Grab(const QString& display, const QString& window) {
  QProcess import;
  QProcessEnvironment environment = WithoutDisplay();
  environment.insert("DISPLAY", display);
  import.setProcessEnvironment(environment);
  import.start(QStringLiteral("import"), {"-window", window, "png:-"});
  if (!import.waitForFinished(kWaitMilliseconds) || import.exitCode() != 0) {
    return {};
  }
  return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// Drawn into: a window the program has not painted yet is of one colour.
bool Painted(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 8; ++y) {
    for (int x = 0; x < image.width() && colours.size() < 8; ++x) {
      colours.insert(image.pixel(x, y));
    }
  }
  return colours.size() >= 8;
}

// What a person sees of the program's first window: its caption and the
// pictures of it as drawn.
struct Seen {
  QString caption;
  std::vector<QImage> pictures;
};

bool Shows(const Seen& seen, const QImage& picture) {
  return std::find(seen.pictures.begin(), seen.pictures.end(), picture) != seen.pictures.end();
}

// Starts the program and grabs its first window for a second and a half
// once drawn, long enough to see the field's blinking caret both shown and
// hidden, or until a picture of `alike` shows up.
Seen SeeProgram(const QString& display, const QStringList& arguments, const Seen& alike = {}) {
  RunningProgram program(display, arguments);
  const QString window =
      XdoTool(display, {"search", "--sync", "--onlyvisible", "--pid", QString::number(program.pid())})
          .section(u'\n', 0, 0);
  if (window.isEmpty()) {
    return {};
  }
  Seen seen{XdoTool(display, {"getwindowname", window}), {}};
  QElapsedTimer sinceFirstPainted;
  while (!sinceFirstPainted.isValid() || sinceFirstPainted.elapsed() < 1500) {
    const QImage picture = Grab(display, window);
    if (picture.isNull()) {
      break;
    }
    if (Painted(picture)) {
      if (!sinceFirstPainted.isValid()) {
        sinceFirstPainted.start();
      }
      seen.pictures.push_back(picture);
      if (Shows(alike, picture)) {
        break;
      }
    }
  }
  return seen;
}

bool ShareAPicture(const Seen& one, const Seen& other) {
  return std::any_of(one.pictures.begin(), one.pictures.end(),
                     [&other](const QImage& picture) { return Shows(other, picture); });
}

TEST(CommandLineTest, QtsOwnOptionsChangeNothing) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
  }
  VirtualDisplay display;
  ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
  // The main window as the program shows it when started without arguments.
  Seen plain = SeeProgram(display.name(), {});
  ASSERT_EQ(plain.caption.toStdString(), "Veltrane1.0");
  ASSERT_FALSE(plain.pictures.empty()) << "the main window was never drawn";

  struct Case {
    const char* rule;
    QStringList arguments;
  };
  const Case cases[] = {
      {"-reverse would mirror the window", {"-reverse"}},
      {"-style would draw every control in another style", {"-style", "windows"}},
      {"-qwindowtitle would replace the caption, -qwindowgeometry move and size the window",
       // clang-format off
       {"-qwindowtitle", "测试", "-qwindowgeometry", "200x150+0+0"}},
      {"-platform would take the window off the X display", {"-platform", "offscreen"}},
      {"a file name or an option of its own is not read either", {"--help", "busbar.txt"}},
      // clang-format on
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.rule);
    const Seen seen = SeeProgram(display.name(), row.arguments, plain);
    ASSERT_FALSE(seen.pictures.empty()) << "no window drawn on the X display";
    EXPECT_EQ(seen.caption.toStdString(), "Veltrane1.0");
    // The status bar's clock may have turned to the next minute meanwhile:
    // a picture that differs is compared with a new plain start once more.
    if (!ShareAPicture(seen, plain)) {
      plain = SeeProgram(display.name(), {});
    }
    EXPECT_TRUE(ShareAPicture(seen, plain)) << "the window looks otherwise than without arguments";
  }
}

}  // namespace
