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

# The program under a locale that writes a decimal comma; Qt's texts and the
# decimal point must not follow it (ui_test_main picks the offscreen platform).
add_executable(language_test language_test.cpp)
target_link_libraries(language_test PRIVATE veltrane_ui_test_main GTest::gtest)
gtest_discover_tests(language_test
  DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "LC_ALL=de_DE.UTF-8")
