# Widget tests of the crop editor and the create button on the real main
# window under a scripted modal seam.
include(${PROJECT_SOURCE_DIR}/tests/source/fixtures/fixtures.cmake)
frameloom_test(test_generate_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_crop_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_generate_window.cpp
  DEPS frameloom_app frameloom_source_fixtures
  QT_MAIN)
