# Widget tests of the source page (mode buttons, import, viewer, open dialog
# preview, insertion dialog) on the real main window under a scripted seam.
include(${PROJECT_SOURCE_DIR}/tests/support/source_fixtures.cmake)
frameloom_test(test_source_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_source_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_source_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_zoom_fit.cpp
  DEPS frameloom_app frameloom_source_fixtures Qt6::Test
  QT_MAIN LABELS fonts)
