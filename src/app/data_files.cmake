# Data files beside the built executable, so the program runs straight from
# the build folder with the same data folder as an installed one:
# - Frameloom.ja.MSG and Frameloom.en.MSG, the message files: converted from
#   their UTF-8 sources in data/ to CP932 and refreshed on every build; the
#   program picks one at run time;
# - Frameloom.INI, the default settings: copied only when none is there yet,
#   so the settings the program writes back persist across builds;
# - manual/ja/index.html and manual/en/index.html, the user manual.
# Included from src/app/CMakeLists.txt after the Frameloom target. The
# install rules are in cmake/install.cmake.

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

find_program(FRAMELOOM_ICONV iconv REQUIRED)

# The CP932 message files of both languages, in the build's data/ folder.
set(FRAMELOOM_MSG_JA ${CMAKE_BINARY_DIR}/data/Frameloom.MSG)
set(FRAMELOOM_MSG_EN ${CMAKE_BINARY_DIR}/data/en/Frameloom.MSG)
set(FRAMELOOM_LANGUAGES ja en)
foreach(lang ${FRAMELOOM_LANGUAGES})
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
  set(FRAMELOOM_MSG_FILE_${lang} ${out})
endforeach()

# The executable is built in this folder (build/.../src/app/Frameloom).
set(FRAMELOOM_EXE_DIR ${CMAKE_CURRENT_BINARY_DIR})

# Builds before run-time languages placed one Frameloom.MSG and one
# manual/index.html beside the program, which would now fix the language.
# Such a copy is removed when it is exactly one of the files the build placed;
# a file put there by hand stays.
foreach(placed Frameloom.MSG manual/index.html)
  if(placed STREQUAL "Frameloom.MSG")
    set(originals ${FRAMELOOM_MSG_JA} ${FRAMELOOM_MSG_EN})
  else()
    set(originals ${PROJECT_SOURCE_DIR}/docs/manual/ja/index.html ${PROJECT_SOURCE_DIR}/docs/manual/en/index.html)
  endif()
  if(EXISTS ${FRAMELOOM_EXE_DIR}/${placed})
    file(SHA256 ${FRAMELOOM_EXE_DIR}/${placed} placed_hash)
    foreach(original ${originals})
      if(EXISTS ${original})
        file(SHA256 ${original} original_hash)
        if(placed_hash STREQUAL original_hash)
          file(REMOVE ${FRAMELOOM_EXE_DIR}/${placed})
          break()
        endif()
      endif()
    endforeach()
  endif()
endforeach()

set(FRAMELOOM_PLACED_DATA)
foreach(lang ${FRAMELOOM_LANGUAGES})
  add_custom_command(OUTPUT ${FRAMELOOM_EXE_DIR}/Frameloom.${lang}.MSG
    COMMAND ${CMAKE_COMMAND} -E copy ${FRAMELOOM_MSG_FILE_${lang}} ${FRAMELOOM_EXE_DIR}/Frameloom.${lang}.MSG
    DEPENDS ${FRAMELOOM_MSG_FILE_${lang}}
    COMMENT "Placing Frameloom.${lang}.MSG beside the program"
    VERBATIM)
  add_custom_command(OUTPUT ${FRAMELOOM_EXE_DIR}/manual/${lang}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/manual/${lang}/index.html
            ${FRAMELOOM_EXE_DIR}/manual/${lang}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/${lang}/index.html
    COMMENT "Placing the ${lang} user manual beside the program"
    VERBATIM)
  list(APPEND FRAMELOOM_PLACED_DATA
    ${FRAMELOOM_EXE_DIR}/Frameloom.${lang}.MSG ${FRAMELOOM_EXE_DIR}/manual/${lang}/index.html)
endforeach()

add_custom_target(frameloom_data_files ALL
  DEPENDS ${FRAMELOOM_MSG_JA} ${FRAMELOOM_MSG_EN} ${FRAMELOOM_PLACED_DATA}
  # Runs on every build, but copies only when no settings file is there.
  COMMAND ${CMAKE_COMMAND}
          -DFRAMELOOM_COPY_SRC=${PROJECT_SOURCE_DIR}/data/Frameloom.INI
          -DFRAMELOOM_COPY_DST=${FRAMELOOM_EXE_DIR}/Frameloom.INI
          -P ${CMAKE_CURRENT_LIST_DIR}/data_files.cmake
  VERBATIM)
if(TARGET Frameloom)
  add_dependencies(Frameloom frameloom_data_files)
endif()

# For the tests that check the shipped message files.
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_JA ${FRAMELOOM_MSG_JA})
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_EN ${FRAMELOOM_MSG_EN})
set_property(GLOBAL PROPERTY FRAMELOOM_MSG_CHOSEN ${FRAMELOOM_MSG_JA})

# frameloom_shipped_message_files(TARGET): a test that reads the message
# files of both languages gets their paths as FRAMELOOM_MSG_JA and
# FRAMELOOM_MSG_EN, and they are built before it.
function(frameloom_shipped_message_files target)
  get_property(ja GLOBAL PROPERTY FRAMELOOM_MSG_JA)
  get_property(en GLOBAL PROPERTY FRAMELOOM_MSG_EN)
  target_compile_definitions(${target} PRIVATE FRAMELOOM_MSG_JA="${ja}" FRAMELOOM_MSG_EN="${en}")
  add_dependencies(${target} frameloom_data_files)
endfunction()

# frameloom_message_file_beside(TARGET): a test executable that builds the
# real window gets the Japanese message file beside it as its one
# Frameloom.MSG (no settings file, so each run starts from the defaults).
function(frameloom_message_file_beside target)
  get_property(msg GLOBAL PROPERTY FRAMELOOM_MSG_CHOSEN)
  add_dependencies(${target} frameloom_data_files)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${msg} $<TARGET_FILE_DIR:${target}>/Frameloom.MSG
    VERBATIM)
endfunction()

# frameloom_shipped_message_files(TARGET): a test that reads the shipped
# message files gets their paths as FRAMELOOM_MSG_JA and FRAMELOOM_MSG_EN,
# and they are made before it is built.
function(frameloom_shipped_message_files target)
  get_property(ja GLOBAL PROPERTY FRAMELOOM_MSG_JA)
  get_property(en GLOBAL PROPERTY FRAMELOOM_MSG_EN)
  target_compile_definitions(${target} PRIVATE FRAMELOOM_MSG_JA="${ja}" FRAMELOOM_MSG_EN="${en}")
  add_dependencies(${target} frameloom_data_files)
endfunction()
