# Widget tests of the main window itself: start-up, control-state refresh and
# the chrome (tabs, lamps, drag band, size shortcut, quit question).
frameloom_test(test_main_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_main_window_refresh.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_main_window_chrome.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_main_window_modal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_progress_window.cpp
  DEPS frameloom_app
  QT_MAIN LABELS fonts)
frameloom_shipped_message_files(test_main_window)

# The window as the desktop starts it: command-line files, the web button,
# settings that cannot be read or written.
frameloom_test(test_desktop_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_desktop_window.cpp
  DEPS frameloom_app frameloom_source_fixtures
  QT_MAIN LABELS fonts)
