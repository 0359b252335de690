// SPDX-License-Identifier: MIT
// Veltrane: starting the application.
#include "ui/toolkit/startup.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veltrane::toolkit {

namespace {

// A message Qt logged while the application was being made, kept whole
// (the context's strings point into the copies).
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function;
  int line;
  QString text;
};

struct PlatformStart {
  QtMessageHandler previousHandler = nullptr;
  std::vector<HeldMessage> held;
  QString program;        // the name the program was started by
  QStringList platforms;  // the windowing systems asked for, in the order Qt tries them
};

PlatformStart* starting = nullptr;  // while StartApplication makes the application

// Qt's Chinese translations, while installed; UseChineseInterface alone
// replaces them. Never deleted at exit: the application they are installed
// in is not destroyed either when a lost display ends the program.
QTranslator* installedTranslator = nullptr;

QString EnvironmentValue(const char* name) { return qEnvironmentVariable(name); }

bool PluginMissing(const QString& platform) {
  const QString missing = QStringLiteral("Could not find the Qt platform plugin \"%1\"").arg(platform);
  for (const HeldMessage& message : starting->held) {
    if (message.text.contains(missing)) {
      return true;
    }
  }
  return false;
}

// What kept one windowing system from starting, as far as can be told
// without asking it again.
QString Reason(const QString& platform) {
  if (PluginMissing(platform)) {
    return QStringLiteral("the Qt platform plugin \"%1\" is not installed").arg(platform);
  }
  if (platform == u"xcb") {
    const QString display = EnvironmentValue("DISPLAY");
    return display.isEmpty() ? QStringLiteral("DISPLAY is not set")
                             : QStringLiteral("the X display \"%1\" cannot be opened").arg(display);
  }
  if (platform.startsWith(u"wayland")) {
    const QString compositor = EnvironmentValue("WAYLAND_DISPLAY");
    return compositor.isEmpty()
               ? QStringLiteral("no Wayland compositor is running (WAYLAND_DISPLAY is not set)")
               : QStringLiteral("the Wayland compositor \"%1\" cannot be reached").arg(compositor);
  }
  return QStringLiteral("the windowing system \"%1\" could not be started").arg(platform);
}

QString MissingDisplayLine() {
  QStringList reasons;
  for (const QString& platform : starting->platforms) {
    reasons << Reason(platform);
  }
  QString line = starting->program + QStringLiteral(": no display to show the windows on: ") +
                 reasons.join(QStringLiteral("; ")) + QStringLiteral(". Start it in a desktop session");
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // Xvfb gives an X display; a program asked for Wayland must be told to use it.
  const bool onlyX11 = starting->platforms == QStringList{QStringLiteral("xcb")};
  line += QStringLiteral(", or on a virtual display: ") +
          (onlyX11 ? QString() : QStringLiteral("QT_QPA_PLATFORM=xcb ")) + QStringLiteral("xvfb-run -a ") +
          starting->program;
#endif
  return line;
}

// Holds Qt's messages back while the platform starts. A fatal message then
// means that no windowing system could be started: say so in one line and
// end, without the static destructors of a half-made application.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray line = MissingDisplayLine().toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  starting->held.push_back({type, context.category != nullptr ? context.category : "",
                            context.file != nullptr ? context.file : "",
                            context.function != nullptr ? context.function : "", context.line, text});
}

// The windowing systems Qt will try, in order: QT_QPA_PLATFORM may list
// several, each with options after a colon.
QStringList RequestedPlatforms() {
  const QString request = EnvironmentValue("QT_QPA_PLATFORM");
  QStringList platforms;
  for (const QString& entry : request.split(u';', Qt::SkipEmptyParts)) {
    platforms << entry.section(u':', 0, 0).trimmed();
  }
  if (platforms.isEmpty()) {
#if defined(Q_OS_WIN)
    platforms << QStringLiteral("windows");
#elif defined(Q_OS_DARWIN)
    platforms << QStringLiteral("cocoa");
#else
    platforms << QStringLiteral("xcb");
#endif
  }
  return platforms;
}

}  // namespace

QApplication StartApplication(int argc, char** argv) {
  // Qt reads its options from the list it is given and keeps a reference to
  // the count and the list for the application's lifetime: both live here,
  // with the program's path alone (argv[0] lives as long as the process).
  static int qtArgumentCount = 0;
  static char* qtArguments[] = {nullptr, nullptr};
  qtArgumentCount = argc > 0 && argv[0] != nullptr ? 1 : 0;
  qtArguments[0] = qtArgumentCount > 0 ? argv[0] : nullptr;

  PlatformStart start;
  start.program = qtArgumentCount > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
  if (start.program.isEmpty()) {
    start.program = QStringLiteral("veltrane");
  }
  start.platforms = RequestedPlatforms();
  starting = &start;
  start.previousHandler = qInstallMessageHandler(HoldMessage);

  // Passes the held messages on once the application stands, whether or not
  // making it threw.
  struct PassOnHeldMessages {
    PlatformStart& start;
    ~PassOnHeldMessages() {
      qInstallMessageHandler(start.previousHandler);
      starting = nullptr;
      for (const HeldMessage& message : start.held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        if (start.previousHandler != nullptr) {
          start.previousHandler(message.type, context, message.text);
        } else {
          const QByteArray line = qFormatLogMessage(message.type, context, message.text).toLocal8Bit() + '\n';
          std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        }
      }
    }
  } passOn{start};

#if defined(Q_OS_WIN)
  // Qt 6.7 and later draw with the "windows11" style on Windows 11 and the
  // Vista style before it. The windows' fixed places and sizes are laid out
  // for the Vista style's frames and margins: under the Windows 11 style the
  // narrow fields and combo boxes lose room their texts need (the combo box
  // prompts, "铜线"), so every Windows draws with the Vista style. Set as the
  // style override, not with QApplication::setStyle, so that the compact
  // combo box style (combobox.h), which draws on a style of its own, takes
  // the same one.
  qputenv("QT_STYLE_OVERRIDE", "windowsvista");
#endif
  return QApplication(qtArgumentCount, qtArguments);
}

// ---- Language ------------------------------------------------------------

QStringList QtTranslationFolders() {
  return {QStringLiteral(":/veltrane/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool UseChineseInterface(const QStringList& folders) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  if (installedTranslator != nullptr) {
    QCoreApplication::removeTranslator(installedTranslator);
    delete std::exchange(installedTranslator, nullptr);
  }
  for (const QString& folder : folders) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator.get());
      installedTranslator = translator.release();
      return true;
    }
  }
  return false;
}

bool UseChineseInterface() { return UseChineseInterface(QtTranslationFolders()); }

}  // namespace veltrane::toolkit
