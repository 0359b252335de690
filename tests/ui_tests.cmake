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

if(WIN32)
  # Fonts resolve through Windows' own font list, which only the windows
  # platform reads: under wine that needs a display (scripts/windows gives one).
  add_test(NAME toolkit_test.windows_platform COMMAND toolkit_test --gtest_filter=Fonts.*)
  set_tests_properties(toolkit_test.windows_platform PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=windows:fontengine=freetype")
endif()
