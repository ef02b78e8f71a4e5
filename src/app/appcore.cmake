# frameloom_appcore: the application core below the main window — settings
# and their INI file, data-file paths, the message catalogue and
# the message boxes, the confirmation dialog, help, About and the web page;
# the command line, the language and what runs before the window exists.
# Included from src/app/CMakeLists.txt; the main window's library links it.
frameloom_library(appcore
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ini_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/documents_folder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_catalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/confirm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/language.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  DEPS frameloom_encoding frameloom_fileio Qt6::Core Qt6::Gui Qt6::Widgets frameloom_panelfile)
target_compile_definitions(frameloom_appcore PRIVATE FRAMELOOM_VERSION="${PROJECT_VERSION}")
# The installed data folder, found from the executable's folder first so that
# a moved installation keeps working.
include(GNUInstallDirs)
file(RELATIVE_PATH frameloom_data_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/frameloom)
target_compile_definitions(frameloom_appcore PRIVATE
  FRAMELOOM_DATA_FROM_BINDIR="${frameloom_data_from_bindir}"
  FRAMELOOM_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/frameloom")
