// SPDX-License-Identifier: MIT
// Veltrane: starting the application: on a windowing system, saying plainly
// when there is none to start it on, and in Chinese whatever the locale.
#pragma once

#include <QApplication>
#include <QStringList>

namespace veltrane::toolkit {

// The application object on the windowing system Qt is asked for
// (QT_QPA_PLATFORM, or the system's own: X11 on Linux). The program takes no
// command line: Qt is shown argv[0] alone, so that none of its own options
// (-platform, -style, -reverse, -qwindowtitle, -qwindowgeometry, -display, ...)
// changes the program; every other argument is ignored.
// When that system cannot be started it does not return: the program writes
// one line to stderr that says what is missing and how to start it, and ends
// at once with status 1, in place of Qt's abort (status 134) with its advice
// to reinstall. The advice to use a virtual display, and what X11 and Wayland
// miss, are given only on the systems that have them.
//   DISPLAY not set, X11 ->
//     "veltrane: no display to show the windows on: DISPLAY is not set. Start it
//      in a desktop session, or on a virtual display: xvfb-run -a veltrane"
//   QT_QPA_PLATFORM=wayland, no compositor, no DISPLAY ->
//     "veltrane: no display to show the windows on: no Wayland compositor is
//      running (WAYLAND_DISPLAY is not set). Start it in a desktop session, or
//      on a virtual display: QT_QPA_PLATFORM=xcb xvfb-run -a veltrane"
// (each one line). Messages Qt logs while the platform starts are held back
// and passed on once it has started; they are dropped when it fails.
// Makes one application at a time: the argument list Qt keeps a reference to
// is the function's own.
QApplication StartApplication(int argc, char** argv);

// The program speaks simplified Chinese only, whatever the system's locale:
// UseChineseInterface makes Qt's own texts (the fields' context menus, the
// print dialog) Chinese and sets the default QLocale to zh_CN, whose decimal
// point is ".", so that no widget of Qt writes a number with a decimal comma.
// It loads qtbase_zh_CN.qm from the first of QtTranslationFolders that holds
// it. Without the file, Qt's texts stay English and the program runs on.
// Returns whether the translations were found. Calling it again replaces
// the translations it installed before.
bool UseChineseInterface(const QStringList& folders);
bool UseChineseInterface();

// Where UseChineseInterface looks, in order: the program's resources under
// ":/veltrane/translations" (a build without Qt's files beside it, such as a
// static one, can carry the .qm there), then Qt's own translations folder.
QStringList QtTranslationFolders();

}  // namespace veltrane::toolkit
