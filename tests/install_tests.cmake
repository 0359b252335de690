# The install layout in an empty prefix, checked with the desktop and
# AppStream validators. Installing needs the executable, so the test runs
# against the built tree.
add_test(NAME install_layout
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_layout_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_layout PROPERTIES LABELS install)
