// SPDX-License-Identifier: MIT
// Veltrane: the one function the Windows build's Qt declares but lacks.
//
// The Windows Qt is built without style sheets (scripts/lib/windows-qt; the
// program sets none). Qt 6.8's Windows 11 style, which the style plugin
// carries beside the Vista style the program draws with, still asks the
// application for its style sheet, and a Qt without style sheets declares
// QApplication::styleSheet() without defining it. Without style sheets the
// application's style sheet is always empty, which is what this returns.
// Every program that links the toolkit compiles this file in itself (an
// interface source), so the linker has the definition whatever the order
// of the libraries; the start-up benchmark's bare window does too. A Qt with style sheets (every Linux build) defines the
// function itself, and this file is empty.
#include <QApplication>

#if !QT_CONFIG(style_stylesheet)
QString QApplication::styleSheet() const { return {}; }
#endif
