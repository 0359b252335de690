# SPDX-License-Identifier: MIT
# The install layout in an empty prefix, checked with the desktop and
# AppStream validators. Installing needs the executable, so the test runs
# against the built tree.
if(WIN32)
  # A Linux layout (menu entry, hicolor icons, metainfo). The Windows install is
  # the NSIS installer, which scripts/windows installs and removes under wine.
  veltrane_skipped_test(install_layout
    "the install layout is that of a Linux desktop; scripts/windows checks the Windows installer"
    LABELS install)
  return()
endif()
list(JOIN VELTRANE_ICON_SIZES " " icon_sizes)
veltrane_script_test(install_layout LABELS install
  ARGS ${PROJECT_BINARY_DIR} ${VELTRANE_APP_ID} "${icon_sizes}")

# The maker named from the build settings in the About window and in every
# package file, in a build of the project's own settings and in a shop's.
# Configures the tree afresh twice; builds nothing.
veltrane_script_test(maker_settings LABELS install
  ARGS ${PROJECT_SOURCE_DIR} "${CMAKE_GENERATOR}" ${CMAKE_CXX_COMPILER})

# What the Windows installer is made from: its picture, the user guide as
# HTML and the installer script CMake wrote; the installer itself is made
# where makensis is installed.
veltrane_script_test(windows_installer LABELS install
  ARGS ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
