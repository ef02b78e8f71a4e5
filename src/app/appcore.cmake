# frameloom_appcore: the application core below the main window — settings
# and their INI file, CP932 text, data-file paths, the message catalogue and
# the message boxes, the confirmation dialog, help, About and the web page.
# Included from src/app/CMakeLists.txt; the main window's library links it.
frameloom_library(appcore
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cp932.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/documents_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_catalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/confirm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  DEPS Qt6::Core Qt6::Gui Qt6::Widgets)
target_compile_definitions(frameloom_appcore PRIVATE FRAMELOOM_VERSION="${PROJECT_VERSION}")
