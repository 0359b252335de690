// SPDX-License-Identifier: MIT
// Veltrane benchmarks: start-up as a user sees it. For each of two programs,
// the time from starting the process until its first top-level window is
// mapped on the X server and its resident memory at that moment, and the
// time until the program first draws into that window. The two programs take
// turns over repeated runs; the table shows the medians and the median of
// the ratios within a round.
//
// Usage: startup_bench [--runs=N] [--warmup=N] [--log=FILE] [--goal=RATIO]
//                      [--managed] [--summary_out=FILE] <floor-program> <program>
// Runs on the X display named by DISPLAY (scripts/bench starts Xvfb). The
// programs get no arguments and the caller's environment, less any
// QT_QPA_PLATFORM, so that they use the X server.
//
//   --goal=RATIO  the largest median ratio to the floor that the time to the
//                 mapped window and the resident memory may have (1.15)
//   --managed     a window manager runs on the display (scripts/windows'
//                 session under wine). It puts each top-level window into a
//                 frame of its own before the window is mapped, so the root
//                 sees only the frame mapped and destroyed; each new window is
//                 then watched itself. Without it no window manager may run.
//
// A program's window is the first top-level window mapped whose _NET_WM_PID
// is the started process: programs started through a script must exec them
// (wine, too, runs a Windows program in the process it was started as).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/summary.h"

namespace veltrane::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(30);

struct Sample {
  double mappedNs;      // from fork until the window is mapped
  double paintedNs;     // from fork until the first drawing into it
  double residentKiB;   // VmRSS when the window is mapped
  double anonymousKiB;  // RssAnon then: resident memory not backed by files
};

// A window that is already gone when its properties are asked for is no
// reason to stop.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::optional<long> WindowPid(Display* display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

std::string WindowTitle(Display* display, Window window) {
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8Atom = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, nameAtom, 0, 256, False, utf8Atom, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

// A "Name:  1234 kB" line of /proc/<pid>/status, in KiB.
double StatusKiB(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
  }
  return 0;
}

// Waits for the next X event until the deadline; false on timeout.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
  }
  XNextEvent(display, &event);
  return true;
}

class Harness {
 public:
  // Needs the DAMAGE extension, which tells when a window is drawn into.
  Harness(Display* display, int damageEvent, int logFd, bool managed)
      : display_(display), damageNotify_(damageEvent + XDamageNotify), logFd_(logFd), managed_(managed) {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }

  // One start: fork, exec, wait for the program's first top-level window to
  // be mapped and read its resident memory, wait for the first drawing into
  // it, kill the program and wait until the X server has taken its windows
  // down.
  std::optional<Sample> Measure(const std::string& program, std::string* title) {
    XSync(display_, True);  // forget the events of earlier runs
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(logFd_, STDOUT_FILENO);
      dup2(logFd_, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      std::perror(program.c_str());
      _exit(127);
    }
    if (pid < 0) return std::nullopt;

    const auto since = [start](Clock::time_point then) {
      return std::chrono::duration<double, std::nano>(then - start).count();
    };
    std::optional<Sample> sample;
    Window shown = None;
    // Every new top-level window is watched for drawing from its creation,
    // long before the program can draw into it; the first drawing counts.
    std::map<Window, Clock::time_point> firstDrawn;
    const auto mapped = [&](Window window, Clock::time_point when) {
      shown = window;
      sample = Sample{since(when), 0, StatusKiB(pid, "VmRSS"), StatusKiB(pid, "RssAnon")};
      if (title != nullptr) *title = WindowTitle(display_, shown);
    };
    XEvent event;
    const Clock::time_point deadline = start + kTimeout;
    while ((!sample || !firstDrawn.count(shown)) && NextEvent(display_, event, deadline)) {
      const Clock::time_point now = Clock::now();
      if (event.type == CreateNotify) {
        const Window created = event.xcreatewindow.window;
        XDamageCreate(display_, created, XDamageReportNonEmpty);
        if (managed_ && !event.xcreatewindow.override_redirect && shown == None) {
          // Its map and destruction are reported to the window itself
          // wherever the window manager has put it. The window manager maps
          // a window only after framing it, which takes it far longer than
          // this; a window found mapped all the same counts from now.
          XSelectInput(display_, created, StructureNotifyMask);
          XWindowAttributes attributes;
          if (XGetWindowAttributes(display_, created, &attributes) != 0 && attributes.map_state != IsUnmapped &&
              WindowPid(display_, created) == pid) {
            mapped(created, now);
          }
        }
      } else if (event.type == damageNotify_) {
        firstDrawn.emplace(reinterpret_cast<XDamageNotifyEvent&>(event).drawable, now);
      } else if (event.type == MapNotify && !event.xmap.override_redirect && shown == None &&
                 WindowPid(display_, event.xmap.window) == pid) {
        mapped(event.xmap.window, now);
      }
    }
    if (sample && firstDrawn.count(shown)) {
      sample->paintedNs = since(firstDrawn[shown]);
    } else {
      sample.reset();
    }

    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const Clock::time_point gone = Clock::now() + std::chrono::seconds(5);
    while (shown != None && NextEvent(display_, event, gone)) {
      if (event.type == DestroyNotify && event.xdestroywindow.window == shown) break;
    }
    return sample;
  }

 private:
  Display* display_;
  int damageNotify_;
  int logFd_;
  bool managed_;
};

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

int Run(int argc, char** argv) {
  const std::string summaryPath = TakeSummaryPath(argc, argv);
  int runs = 20;
  int warmup = 2;
  std::string logPath = "/dev/null";
  double goal = 1.15;
  bool managed = false;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--runs=", 0) == 0) {
      runs = std::atoi(argument.c_str() + 7);
    } else if (argument.rfind("--warmup=", 0) == 0) {
      warmup = std::atoi(argument.c_str() + 9);
    } else if (argument.rfind("--log=", 0) == 0) {
      logPath = argument.substr(6);
    } else if (argument.rfind("--goal=", 0) == 0) {
      goal = std::atof(argument.c_str() + 7);
    } else if (argument == "--managed") {
      managed = true;
    } else {
      programs.push_back(argument);
    }
  }
  if (programs.size() != 2 || runs < 1 || warmup < 0 || !(goal >= 1)) {
    std::fprintf(stderr,
                 "usage: startup_bench [--runs=N] [--warmup=N] [--log=FILE] [--goal=RATIO] "
                 "[--managed] [--summary_out=FILE] <floor-program> <program>\n");
    return 2;
  }

  unsetenv("QT_QPA_PLATFORM");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_bench: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "startup_bench: the X server has no DAMAGE extension\n");
    return 1;
  }
  const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (logFd < 0) {
    std::perror(logPath.c_str());
    return 1;
  }
  Harness harness(display, damageEvent, logFd, managed);

  // Turns alternate, and so does who goes first in a round, so that neither
  // program always finds the caches just warmed by the other.
  std::vector<Sample> samples[2];
  std::string titles[2];
  for (int round = 0; round < warmup + runs; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (round + turn) % 2;
      const std::optional<Sample> sample = harness.Measure(programs[which], &titles[which]);
      if (!sample) {
        std::fprintf(stderr, "startup_bench: %s drew no window within %lld s (log: %s)\n",
                     programs[which].c_str(), static_cast<long long>(kTimeout.count()), logPath.c_str());
        return 1;
      }
      if (round >= warmup) samples[which].push_back(*sample);
    }
  }
  XCloseDisplay(display);

  struct Medians {
    double mappedNs, paintedNs, residentKiB, anonymousKiB;
  } medians[2];
  for (int which = 0; which < 2; ++which) {
    const auto median = [&](double Sample::*field) {
      std::vector<double> values;
      for (const Sample& sample : samples[which]) values.push_back(sample.*field);
      return Median(values);
    };
    medians[which] = {median(&Sample::mappedNs), median(&Sample::paintedNs), median(&Sample::residentKiB),
                      median(&Sample::anonymousKiB)};
    std::printf(
        "%-16s window \"%s\", medians of %d runs: mapped %.1f ms, drawn %.1f ms, "
        "%.1f MiB resident (%.1f MiB anonymous)\n  mapped (ms):",
        BaseName(programs[which]).c_str(), titles[which].c_str(), runs, medians[which].mappedNs / 1e6,
        medians[which].paintedNs / 1e6, medians[which].residentKiB / 1024,
        medians[which].anonymousKiB / 1024);
    for (const Sample& sample : samples[which]) std::printf(" %.0f", sample.mappedNs / 1e6);
    std::printf("\n");
  }

  const std::string floor = "`" + BaseName(programs[0]) + "`";
  const std::string what = "`" + BaseName(programs[1]) + "`";
  const Goal withinGoal = Goal::MaxRatio(goal);
  const Medians& program = medians[1];
  const Medians& bare = medians[0];
  // Runs of the same round met the same moment of the machine: their ratios
  // are compared, not the ratio of the two medians.
  const auto ratio = [&](double Sample::*field) {
    std::vector<double> ratios;
    for (int k = 0; k < runs; ++k) ratios.push_back(samples[1][k].*field / samples[0][k].*field);
    return Median(ratios);
  };
  const std::string rows =
      SummaryRow("start-up of " + what + " until its first window is mapped (Xvfb, median of " +
                     std::to_string(runs) + ")",
                 program.mappedNs, floor, bare.mappedNs, ratio(&Sample::mappedNs), Unit::Nanoseconds,
                 withinGoal) +
      SummaryRow("start-up of " + what + " until it first draws into that window", program.paintedNs, floor,
                 bare.paintedNs, ratio(&Sample::paintedNs), Unit::Nanoseconds, Goal::ReportOnly()) +
      SummaryRow("resident memory (VmRSS) of " + what + " when the window is mapped", program.residentKiB,
                 floor, bare.residentKiB, ratio(&Sample::residentKiB), Unit::KibiBytes,
                 withinGoal) +
      SummaryRow("of which anonymous (RssAnon), not font or library files", program.anonymousKiB, floor,
                 bare.anonymousKiB, ratio(&Sample::anonymousKiB), Unit::KibiBytes, Goal::ReportOnly());
  std::printf("\n%s%s", SummaryHeader().c_str(), rows.c_str());
  if (!summaryPath.empty()) AppendRows(summaryPath, rows);
  return 0;
}

}  // namespace
}  // namespace veltrane::bench

int main(int argc, char** argv) { return veltrane::bench::Run(argc, argv); }
