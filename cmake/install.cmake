# Install layout (GNUInstallDirs):
#   bin/Frameloom, bin/frameloom-cli, bin/frameloom (a link to Frameloom)
#   share/frameloom/        message files, default settings, manual/ (links)
#   share/help/LANG/frameloom/  the manual of each language
#   share/doc/frameloom/manual/ links to the manuals
#   share/applications/     desktop entry
#   share/icons/hicolor/    application icon, 16 to 256 pixels
#   share/metainfo/         AppStream description
#   share/mime/packages/    the five panel-file kinds
#   share/thumbnailers/     thumbnails of panel files by frameloom-cli
#   share/man/man1/         manual pages of both programs (frameloom.1 a link)
#   share/bash-completion/completions/, share/zsh/vendor-completions/
#                           shell completion of both programs (frameloom a link)
# The program looks for its data beside itself first, then here; see
# src/appcore/data_files.h. Included from the top CMakeLists.txt after every
# subsystem.

include(GNUInstallDirs)

set(FRAMELOOM_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
set(FRAMELOOM_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/frameloom)

install(TARGETS Frameloom frameloom-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# frameloom_install_link(TARGET LINK)
# A symbolic link LINK to TARGET, both paths under the prefix; the link is
# relative and made at install time, so it follows the prefix and DESTDIR of
# the installation. A directory left at LINK by an older layout is replaced.
function(frameloom_install_link target link)
  get_filename_component(link_folder /${link} DIRECTORY)
  file(RELATIVE_PATH relative ${link_folder} /${target})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    message(STATUS \"Installing: \${link} -> ${relative}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    if(IS_SYMLINK \"\${link}\")
      file(REMOVE \"\${link}\")
    elseif(IS_DIRECTORY \"\${link}\")
      file(REMOVE_RECURSE \"\${link}\")
    endif()
    file(CREATE_LINK \"${relative}\" \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
  ")
endfunction()

# Linux commands are lower case; Frameloom stays the desktop entry's and older
# scripts' name. The program finds its data by its real path, so both start
# the same window.
frameloom_install_link(${CMAKE_INSTALL_BINDIR}/Frameloom ${CMAKE_INSTALL_BINDIR}/frameloom)

# Data folder: the same names as beside the built program.
get_property(frameloom_msg_ja GLOBAL PROPERTY FRAMELOOM_MSG_JA)
get_property(frameloom_msg_en GLOBAL PROPERTY FRAMELOOM_MSG_EN)
install(FILES ${frameloom_msg_ja} DESTINATION ${FRAMELOOM_INSTALL_DATA} RENAME Frameloom.ja.MSG)
install(FILES ${frameloom_msg_en} DESTINATION ${FRAMELOOM_INSTALL_DATA} RENAME Frameloom.en.MSG)
install(FILES ${PROJECT_SOURCE_DIR}/data/Frameloom.INI DESTINATION ${FRAMELOOM_INSTALL_DATA})
# The manuals are the program's help, read by its help window from
# manual/LANG/ of the data folder: they live where desktop help lives (never
# left out of an installation, unlike share/doc), and the data folder and
# share/doc/frameloom/ link to them.
foreach(lang ja en)
  set(help ${CMAKE_INSTALL_DATADIR}/help/${lang}/frameloom)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/manual/${lang}/index.html DESTINATION ${help})
  frameloom_install_link(${help} ${FRAMELOOM_INSTALL_DATA}/manual/${lang})
  frameloom_install_link(${help} ${CMAKE_INSTALL_DATADIR}/doc/frameloom/manual/${lang})
endforeach()

# Desktop integration.
install(FILES ${FRAMELOOM_DESKTOP_DIR}/${FRAMELOOM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FRAMELOOM_DESKTOP_DIR}/${FRAMELOOM_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${FRAMELOOM_DESKTOP_DIR}/${FRAMELOOM_APP_ID}.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
configure_file(${FRAMELOOM_DESKTOP_DIR}/${FRAMELOOM_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${FRAMELOOM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${FRAMELOOM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: drawn by the artwork tool at build time (tools/artwork).
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/artwork/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${FRAMELOOM_APP_ID}.png)
endforeach()

# Manual pages, with the version and data folder filled in, compressed as
# Debian keeps them.
find_program(FRAMELOOM_GZIP gzip REQUIRED)
set(DATADIR ${CMAKE_INSTALL_FULL_DATADIR})
set(frameloom_man_pages)
foreach(page Frameloom frameloom-cli)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1 ${CMAKE_BINARY_DIR}/data/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/man/${page}.1.gz
    COMMAND ${FRAMELOOM_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/data/man/${page}.1
    DEPENDS ${CMAKE_BINARY_DIR}/data/man/${page}.1
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND frameloom_man_pages ${CMAKE_BINARY_DIR}/data/man/${page}.1.gz)
endforeach()
add_custom_target(frameloom_man_pages ALL DEPENDS ${frameloom_man_pages})
install(FILES ${frameloom_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
frameloom_install_link(${CMAKE_INSTALL_MANDIR}/man1/Frameloom.1.gz ${CMAKE_INSTALL_MANDIR}/man1/frameloom.1.gz)

# Shell completion, where bash-completion loads it by the command's name and
# where Debian's zsh looks (its fpath holds vendor-completions).
set(frameloom_bash_completions ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/frameloom-cli.bash
        DESTINATION ${frameloom_bash_completions} RENAME frameloom-cli)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/Frameloom.bash
        DESTINATION ${frameloom_bash_completions} RENAME Frameloom)
frameloom_install_link(${frameloom_bash_completions}/Frameloom ${frameloom_bash_completions}/frameloom)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/_frameloom-cli ${PROJECT_SOURCE_DIR}/data/completion/_Frameloom
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
