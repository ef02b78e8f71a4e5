# Widget tests of the crop editor and the create button on the real main
# window under a scripted modal seam.
include(${PROJECT_SOURCE_DIR}/tests/support/source_fixtures.cmake)
frameloom_test(test_generate_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_crop_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_generate_window.cpp
  DEPS frameloom_app frameloom_source_fixtures Qt6::Test
  QT_MAIN LABELS fonts)

# The same recipe through the window and through frameloom-cli make.
frameloom_test(test_recipe_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_recipe_window.cpp
    ${PROJECT_SOURCE_DIR}/tests/cli/run_cli.cpp
  DEPS frameloom_app frameloom_source_fixtures
  QT_MAIN LABELS fonts)
target_compile_definitions(test_recipe_window PRIVATE FRAMELOOM_CLI="$<TARGET_FILE:frameloom-cli>")
add_dependencies(test_recipe_window frameloom-cli)
