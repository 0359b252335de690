# The install layout in an empty prefix, checked with the desktop and
# AppStream validators. Installing needs the executable, so the test runs
# against the built tree.
list(JOIN VELTRANE_ICON_SIZES " " icon_sizes)
add_test(NAME install_layout
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_layout_test.sh ${PROJECT_BINARY_DIR}
    ${VELTRANE_APP_ID} "${icon_sizes}")
set_tests_properties(install_layout PROPERTIES LABELS install)
