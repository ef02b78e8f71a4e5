# Tests of the application core (frameloom_appcore): INI files, settings
# and data-file paths, the message catalogue and the shipped message files,
# message boxes and the confirmation dialog, help and About.
# Included from tests/app/CMakeLists.txt.

frameloom_test(test_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ini.cpp
  DEPS frameloom_appcore)

frameloom_test(test_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settings.cpp
  DEPS frameloom_appcore)
target_compile_definitions(test_settings PRIVATE FRAMELOOM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

get_property(frameloom_msg_ja GLOBAL PROPERTY FRAMELOOM_MSG_JA)
get_property(frameloom_msg_en GLOBAL PROPERTY FRAMELOOM_MSG_EN)
frameloom_test(test_catalog
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_catalog.cpp
  DEPS frameloom_appcore
  QT_MAIN)
target_compile_definitions(test_catalog PRIVATE
  FRAMELOOM_MSG_JA="${frameloom_msg_ja}" FRAMELOOM_MSG_EN="${frameloom_msg_en}")
add_dependencies(test_catalog frameloom_data_files)

frameloom_test(test_messages
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_messages.cpp
  DEPS frameloom_appcore
  QT_MAIN)

frameloom_test(test_help
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_help.cpp
  DEPS frameloom_appcore
  QT_MAIN)
