# Widget tests: real windows on the offscreen platform, one QApplication per
# test program, made by ui_test_main.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(veltrane_ui_test_main STATIC ui_test_main.cpp ui_test_support.cpp)
target_link_libraries(veltrane_ui_test_main PUBLIC veltrane_ui Qt6::Widgets Qt6::Test GTest::gtest)

veltrane_test(toolkit_test veltrane_ui_test_main)
veltrane_test(form1_test veltrane_ui_test_main)
veltrane_test(form4_test veltrane_ui_test_main)
veltrane_test(windows_test veltrane_ui_test_main)
veltrane_test(accessibility_test veltrane_ui_test_main)
