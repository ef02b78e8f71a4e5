# Data files beside the built executable, so the program runs straight from
# the build folder:
# - Frameloom.MSG, the message file: converted from its UTF-8 source in data/
#   to CP932 and refreshed on every build (FRAMELOOM_LANGUAGE picks ja or en);
# - Frameloom.INI, the default settings: copied only when none is there yet,
#   so the settings the program writes back persist across builds;
# - manual/index.html, the user manual opened by the help command.
# Included from src/app/CMakeLists.txt after the Frameloom target.

# Script mode: copy FRAMELOOM_COPY_SRC to FRAMELOOM_COPY_DST unless the
# destination exists (run at build time by the target below).
if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${FRAMELOOM_COPY_DST}")
    get_filename_component(dst_dir "${FRAMELOOM_COPY_DST}" DIRECTORY)
    file(MAKE_DIRECTORY "${dst_dir}")
    file(COPY_FILE "${FRAMELOOM_COPY_SRC}" "${FRAMELOOM_COPY_DST}")
  endif()
  return()
endif()

set(FRAMELOOM_LANGUAGE "ja" CACHE STRING "Language of the message file and manual placed beside the program (ja or en)")
set_property(CACHE FRAMELOOM_LANGUAGE PROPERTY STRINGS ja en)
if(NOT FRAMELOOM_LANGUAGE MATCHES "^(ja|en)$")
  message(FATAL_ERROR "FRAMELOOM_LANGUAGE must be ja or en, not '${FRAMELOOM_LANGUAGE}'")
endif()

find_program(FRAMELOOM_ICONV iconv REQUIRED)

# The CP932 message files of both languages, in the build's data/ folder.
set(FRAMELOOM_MSG_JA ${CMAKE_BINARY_DIR}/data/Frameloom.MSG)
set(FRAMELOOM_MSG_EN ${CMAKE_BINARY_DIR}/data/en/Frameloom.MSG)
foreach(lang ja en)
  if(lang STREQUAL "ja")
    set(src ${PROJECT_SOURCE_DIR}/data/Frameloom.MSG.utf8)
    set(out ${FRAMELOOM_MSG_JA})
  else()
    set(src ${PROJECT_SOURCE_DIR}/data/en/Frameloom.MSG.utf8)
    set(out ${FRAMELOOM_MSG_EN})
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  # iconv fails on a character CP932 cannot hold, so a bad text stops the build.
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${FRAMELOOM_ICONV} -f UTF-8 -t CP932 -o ${out} ${src}
    DEPENDS ${src}
    COMMENT "Encoding the ${lang} message file as CP932"
    VERBATIM)
endforeach()

if(FRAMELOOM_LANGUAGE STREQUAL "en")
  set(FRAMELOOM_MSG_CHOSEN ${FRAMELOOM_MSG_EN})
else()
  set(FRAMELOOM_MSG_CHOSEN ${FRAMELOOM_MSG_JA})
endif()
set(FRAMELOOM_MANUAL_CHOSEN ${PROJECT_SOURCE_DIR}/docs/manual/${FRAMELOOM_LANGUAGE}/index.html)

# The executable is built in this folder (build/.../src/app/Frameloom).
set(FRAMELOOM_EXE_DIR ${CMAKE_CURRENT_BINARY_DIR})

add_custom_command(OUTPUT ${FRAMELOOM_EXE_DIR}/Frameloom.MSG
  COMMAND ${CMAKE_COMMAND} -E copy ${FRAMELOOM_MSG_CHOSEN} ${FRAMELOOM_EXE_DIR}/Frameloom.MSG
  DEPENDS ${FRAMELOOM_MSG_CHOSEN}
  COMMENT "Placing Frameloom.MSG (${FRAMELOOM_LANGUAGE}) beside the program"
  VERBATIM)
add_custom_command(OUTPUT ${FRAMELOOM_EXE_DIR}/manual/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${FRAMELOOM_MANUAL_CHOSEN} ${FRAMELOOM_EXE_DIR}/manual/index.html
  DEPENDS ${FRAMELOOM_MANUAL_CHOSEN}
  COMMENT "Placing the user manual (${FRAMELOOM_LANGUAGE}) beside the program"
  VERBATIM)

add_custom_target(frameloom_data_files ALL
  DEPENDS ${FRAMELOOM_MSG_JA} ${FRAMELOOM_MSG_EN}
          ${FRAMELOOM_EXE_DIR}/Frameloom.MSG ${FRAMELOOM_EXE_DIR}/manual/index.html
  # Runs on every build, but copies only when no settings file is there.
  COMMAND ${CMAKE_COMMAND}
          -DFRAMELOOM_COPY_SRC=${PROJECT_SOURCE_DIR}/data/Frameloom.INI
          -DFRAMELOOM_COPY_DST=${FRAMELOOM_EXE_DIR}/Frameloom.INI
          -P ${CMAKE_CURRENT_LIST_DIR}/data_files.cmake
  VERBATIM)
if(TARGET Frameloom)
  add_dependencies(Frameloom frameloom_data_files)
endif()

# Installed beside the executable, as the program looks for them there. An
# installed Frameloom.INI is never replaced: it holds the user's settings.
include(GNUInstallDirs)
install(FILES ${FRAMELOOM_MSG_CHOSEN} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FRAMELOOM_MANUAL_CHOSEN} DESTINATION ${CMAKE_INSTALL_BINDIR}/manual)
install(CODE "
  set(ini \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Frameloom.INI\")
  if(NOT EXISTS \"\${ini}\")
    file(INSTALL \"${PROJECT_SOURCE_DIR}/data/Frameloom.INI\" DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  endif()
")

# For the tests that check the shipped message files.
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_JA ${FRAMELOOM_MSG_JA})
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_EN ${FRAMELOOM_MSG_EN})
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_CHOSEN ${FRAMELOOM_MSG_CHOSEN})

# frameloom_message_file_beside(TARGET): a test executable that builds the
# real window gets the chosen Frameloom.MSG beside it (no settings file, so
# each run starts from the defaults).
function(frameloom_message_file_beside target)
  get_property(msg GLOBAL PROPERTY FRAMELOOM_MSG_CHOSEN)
  add_dependencies(${target} frameloom_data_files)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${msg} $<TARGET_FILE_DIR:${target}>/Frameloom.MSG
    VERBATIM)
endfunction()
