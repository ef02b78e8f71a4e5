# Widget tests of the output side (sequences, playback, undo, save, load, bulk
# save) on the real main window under a scripted modal seam.
frameloom_test(test_output_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_output_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_files_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_files_bulk_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_output_safety.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_window_focus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_work_feedback.cpp
  DEPS frameloom_app Qt6::Test
  QT_MAIN LABELS fonts)
