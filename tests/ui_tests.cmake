# Widget tests: real windows on the offscreen platform, one QApplication per
# test program, made by ui_test_main.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(veltrane_ui_test_main STATIC ui_test_main.cpp ui_test_support.cpp)
target_link_libraries(veltrane_ui_test_main PUBLIC veltrane_ui Qt6::Widgets Qt6::Test GTest::gtest)

veltrane_test(toolkit_test veltrane_ui_test_main)
veltrane_test(form1_test veltrane_ui_test_main)
veltrane_test(form4_test veltrane_ui_test_main)
veltrane_test(windows_test veltrane_ui_test_main)
veltrane_test(monkey_test veltrane_ui_test_main)
veltrane_test(print_test veltrane_ui_test_main)
veltrane_test(accessibility_test veltrane_ui_test_main)

# The windows on a screen of two device pixels to the pixel (ui_test_main
# picks the offscreen platform).
add_executable(highdpi_test highdpi_test.cpp)
target_link_libraries(highdpi_test PRIVATE veltrane_ui_test_main GTest::gtest)
gtest_discover_tests(highdpi_test
  DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=2")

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
  add_test(NAME toolkit_test.windows_platform COMMAND toolkit_test --gtest_filter=Fonts.*)
  set_tests_properties(toolkit_test.windows_platform PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=windows:fontengine=freetype")
endif()
