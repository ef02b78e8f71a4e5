# The artwork: frameloom_artgen draws every picture at build time into the
# build's artwork/ folder together with a resource list, which rcc compiles
# into frameloom_ui. Included from src/ui/CMakeLists.txt.

add_executable(frameloom_artgen ${CMAKE_CURRENT_LIST_DIR}/artgen.cpp)
target_link_libraries(frameloom_artgen PRIVATE Qt6::Gui)

set(FRAMELOOM_ART_DIR ${CMAKE_BINARY_DIR}/artwork)
add_custom_command(
  OUTPUT ${FRAMELOOM_ART_DIR}/artwork.qrc
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:frameloom_artgen> ${FRAMELOOM_ART_DIR}
  DEPENDS frameloom_artgen
  COMMENT "Drawing the artwork"
  VERBATIM)
add_custom_command(
  OUTPUT ${FRAMELOOM_ART_DIR}/qrc_artwork.cpp
  COMMAND Qt6::rcc -name artwork -o ${FRAMELOOM_ART_DIR}/qrc_artwork.cpp ${FRAMELOOM_ART_DIR}/artwork.qrc
  DEPENDS ${FRAMELOOM_ART_DIR}/artwork.qrc
  COMMENT "Compiling the artwork resources"
  VERBATIM)
set_source_files_properties(${FRAMELOOM_ART_DIR}/qrc_artwork.cpp PROPERTIES
  GENERATED TRUE SKIP_AUTOMOC TRUE SKIP_AUTOUIC TRUE SKIP_AUTORCC TRUE)
target_sources(frameloom_ui PRIVATE ${FRAMELOOM_ART_DIR}/qrc_artwork.cpp)
target_compile_definitions(frameloom_ui PRIVATE FRAMELOOM_HAS_ARTWORK=1)
