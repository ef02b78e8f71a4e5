# frameloom_library(NAME SOURCES ... [DEPS ...])
# One static library per subsystem folder, named frameloom_<NAME>, with src/ on
# the include path so headers are included as "engine/picture.h".
function(frameloom_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(frameloom_${name} STATIC ${ARG_SOURCES})
  target_include_directories(frameloom_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(frameloom_${name} PUBLIC ${ARG_DEPS})
endfunction()

# frameloom_movie_module_beside(TARGET)
# Copies the movie module (src/movie) beside the executable TARGET, where
# the program looks for it first, so that it runs straight from the build
# folder. One copy per folder.
function(frameloom_movie_module_beside target)
  get_target_property(folder ${target} BINARY_DIR)
  string(MD5 key "${folder}")
  set(copy frameloom_movie_beside_${key})
  if(NOT TARGET ${copy})
    add_custom_command(OUTPUT ${folder}/frameloom-movie.so
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:frameloom_movie> ${folder}/frameloom-movie.so
      DEPENDS frameloom_movie
      COMMENT "Movie module beside the programs of ${folder}")
    add_custom_target(${copy} DEPENDS ${folder}/frameloom-movie.so)
  endif()
  add_dependencies(${target} ${copy})
endfunction()

include(GoogleTest)

# frameloom_test(NAME SOURCES ... DEPS ... [OWN_MAIN | QT_MAIN] [LABELS ...])
# A GoogleTest executable registered with ctest; runs headless. OWN_MAIN for
# tests that bring their own main(); QT_MAIN for widget tests, which take the
# shared one of tests/support that runs them under a QApplication. LABELS
# name groups that scripts/test runs again on their own (fonts: tests that
# draw text or build the window, run under another font set-up too).
function(frameloom_test name)
  cmake_parse_arguments(ARG "OWN_MAIN;QT_MAIN" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_QT_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} frameloom_qt_test_main GTest::gtest GTest::gmock)
  elseif(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE FRAMELOOM_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  frameloom_movie_module_beside(${name})
  # Listing the tests after the build runs the executable too: widget tests
  # would need a display there unless the platform is offscreen as well.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env QT_QPA_PLATFORM=offscreen)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
