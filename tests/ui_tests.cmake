# SPDX-License-Identifier: MIT
# Widget tests: real windows on the offscreen platform, one QApplication per
# test program, made by ui_test_main.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)

add_library(veltrane_ui_test_main STATIC ui_test_main.cpp ui_test_support.cpp)
target_link_libraries(veltrane_ui_test_main
  PUBLIC veltrane_ui veltrane_source_root Qt6::Widgets Qt6::Test GTest::gtest)

# What a field does with its text that needs no widget, without an
# application object.
veltrane_test(field_text_test veltrane_ui GTest::gtest_main)
veltrane_test(toolkit_test veltrane_ui_test_main)
veltrane_test(form1_test veltrane_ui_test_main Qt6::PrintSupport)
veltrane_test(form4_test veltrane_ui_test_main)
veltrane_test(windows_test veltrane_ui_test_main)
veltrane_test(monkey_test veltrane_ui_test_main)
# The printed sheet and the "打印" item, read back from PDF files.
add_library(veltrane_print_test_support STATIC print_test_support.cpp)
target_link_libraries(veltrane_print_test_support
  PUBLIC veltrane_ui veltrane_source_root Qt6::Core GTest::gtest)
veltrane_test(print_sheet_test veltrane_ui_test_main veltrane_print_test_support Qt6::PrintSupport)
veltrane_test(print_item_test veltrane_ui_test_main veltrane_print_test_support Qt6::PrintSupport)
veltrane_test(print_job_test veltrane_ui_test_main veltrane_print_test_support Qt6::PrintSupport)
veltrane_test(print_looks_test veltrane_ui_test_main veltrane_print_test_support Qt6::PrintSupport)
# The question without a printer as it is drawn at twice the pixels.
veltrane_test(print_looks_test veltrane_ui_test_main SUFFIX .scale2 FILTER NoPrinterQuestionTest.*
  ENVIRONMENT QT_SCALE_FACTOR=2)
veltrane_test(accessibility_test veltrane_ui_test_main)
# How fields show and take text, a suite a behaviour, with what they share.
add_library(veltrane_field_test_support STATIC field_test_support.cpp)
target_link_libraries(veltrane_field_test_support PUBLIC veltrane_ui_test_main)
foreach(suite field_display field_hover field_entry field_warning combo_list)
  veltrane_test(${suite}_test veltrane_ui_test_main veltrane_field_test_support)
endforeach()
veltrane_test(ui_test_support_test veltrane_ui_test_main)
veltrane_test(form2_test veltrane_ui_test_main)
target_compile_definitions(form2_test PRIVATE
  VELTRANE_MAKER_SETTINGS_ARE_DEFAULTS=$<BOOL:${VELTRANE_MAKER_SETTINGS_ARE_DEFAULTS}>)

# The windows on a screen of two device pixels to the pixel.
veltrane_test(highdpi_test veltrane_ui_test_main ENVIRONMENT QT_SCALE_FACTOR=2)

# The real program started without a display, losing its display, and
# started with Qt's own options, which change nothing; it starts Xvfb servers
# of its own. X11 and Wayland only: a Windows desktop has no display to lose
# or to go without.
if(NOT WIN32)
  veltrane_test(display_test Qt6::Gui GTest::gtest_main)
  target_compile_definitions(display_test PRIVATE VELTRANE_PROGRAM="$<TARGET_FILE:veltrane>")
  add_dependencies(display_test veltrane)
else()
  veltrane_skipped_test(display_test "starting without a display and losing it are X11 and Wayland cases")
endif()

# The windows and dialogs on a small screen (1024 x 768), as it is, at a
# scale factor of 2, where Qt's print dialog does not fit, and of 3, where no
# window fits at its place.
set(small_screen -platform "offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/small_screen.json")
veltrane_test(screen_test veltrane_ui_test_main Qt6::PrintSupport SUFFIX .1024x768 ARGS ${small_screen})
veltrane_test(screen_test veltrane_ui_test_main SUFFIX .scale2 ARGS ${small_screen}
  ENVIRONMENT QT_SCALE_FACTOR=2)
veltrane_test(screen_test veltrane_ui_test_main SUFFIX .scale3 ARGS ${small_screen}
  ENVIRONMENT QT_SCALE_FACTOR=3)

# The program under a locale that writes a decimal comma; Qt's texts and the
# decimal point must not follow it.
veltrane_test(language_test veltrane_ui_test_main Qt6::PrintSupport ENVIRONMENT LC_ALL=de_DE.UTF-8)

# A static Qt (the Windows build) links in only its default platform plugin;
# the widget tests run on the offscreen one.
get_target_property(qt_gui_type Qt6::Gui TYPE)
if(qt_gui_type STREQUAL "STATIC_LIBRARY")
  get_property(test_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS test_targets)
    get_target_property(target_type ${target} TYPE)
    get_target_property(target_links ${target} LINK_LIBRARIES)
    if(target_type STREQUAL "EXECUTABLE" AND "veltrane_ui_test_main" IN_LIST target_links)
      qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    endif()
  endforeach()
endif()

if(WIN32)
  # Fonts resolve through Windows' own font list, which only the windows
  # platform reads: under wine that needs a display (scripts/windows gives one).
  veltrane_test(toolkit_test veltrane_ui_test_main SUFFIX .windows_platform FILTER Fonts.*
    ENVIRONMENT QT_QPA_PLATFORM=windows:fontengine=freetype)
endif()
