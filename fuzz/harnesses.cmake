# The fuzz harnesses: NAME SOURCE, the libraries they link, and definitions.
# fuzz/CMakeLists.txt builds them as libFuzzer programs; the test run builds
# each with replay_main.cpp instead and replays its corpus and findings.
set(FRAMELOOM_FUZZ_HARNESSES
  "fuzz_panel_file|fuzz_panel_file.cpp|frameloom_panelfile|"
  "fuzz_chunk_picture|fuzz_chunk_picture.cpp|frameloom_panelfile ZLIB::ZLIB|"
  "fuzz_ini|fuzz_ini.cpp|frameloom_appcore|"
  "fuzz_still_jpeg|fuzz_still.cpp|frameloom_source|FRAMELOOM_FUZZ_SUFFIX=\".jpg\""
  "fuzz_still_png|fuzz_still.cpp|frameloom_source|FRAMELOOM_FUZZ_SUFFIX=\".png\""
  "fuzz_still_bmp|fuzz_still.cpp|frameloom_source|FRAMELOOM_FUZZ_SUFFIX=\".bmp\""
  "fuzz_save|fuzz_save.cpp|frameloom_output frameloom_panelfile frameloom_fileio|"
  "fuzz_avi_headers|fuzz_avi_headers.cpp|frameloom_source|"
  "fuzz_movie|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".avi\""
  "fuzz_movie_mp4|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".mp4\""
  "fuzz_movie_webm|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".webm\""
  "fuzz_movie_gif|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".gif\""
  "fuzz_movie_apng|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".apng\""
  "fuzz_movie_webp|fuzz_movie.cpp|frameloom_source frameloom_movie_readers|FRAMELOOM_FUZZ_SUFFIX=\".webp\""
  "fuzz_engine_load|fuzz_engine_load.cpp|frameloom_engine|"
)

# frameloom_each_fuzz_harness(FUNCTION): calls FUNCTION(name source deps defines)
# for every harness, deps and defines as lists.
macro(frameloom_each_fuzz_harness function)
  foreach(entry IN LISTS FRAMELOOM_FUZZ_HARNESSES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 harness_name)
    list(GET fields 1 harness_source)
    list(GET fields 2 harness_deps)
    list(GET fields 3 harness_defines)
    separate_arguments(harness_deps UNIX_COMMAND "${harness_deps}")
    cmake_language(CALL ${function} ${harness_name} ${harness_source} "${harness_deps}" "${harness_defines}")
  endforeach()
endmacro()
