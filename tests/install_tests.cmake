# SPDX-License-Identifier: MIT
# The install layout in an empty prefix, checked with the desktop and
# AppStream validators. Installing needs the executable, so the test runs
# against the built tree.
if(WIN32)
  # A Linux layout (menu entry, hicolor icons, metainfo). The Windows install is
  # the NSIS installer, which scripts/windows installs and removes under wine.
  add_test(NAME install_layout COMMAND ${CMAKE_COMMAND} -E echo
    "SKIPPED: the install layout is that of a Linux desktop; scripts/windows checks the Windows installer")
  set_tests_properties(install_layout PROPERTIES LABELS install SKIP_REGULAR_EXPRESSION "SKIPPED:")
  return()
endif()
list(JOIN VELTRANE_ICON_SIZES " " icon_sizes)
add_test(NAME install_layout
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_layout_test.sh ${PROJECT_BINARY_DIR}
    ${VELTRANE_APP_ID} "${icon_sizes}")
set_tests_properties(install_layout PROPERTIES LABELS install)

# The maker named from the build settings in the About window and in every
# package file, in a build of the project's own settings and in a shop's.
# Configures the tree afresh twice; builds nothing.
add_test(NAME maker_settings
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/maker_settings_test.sh ${PROJECT_SOURCE_DIR}
    ${CMAKE_GENERATOR} ${CMAKE_CXX_COMPILER})
set_tests_properties(maker_settings PROPERTIES LABELS install)
