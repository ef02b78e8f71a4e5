# The unit's panel in the main window: the miniature, the unit view fed by
# the output and the previews, its settings and "Save animation". QtTest
# sends the shortcut through Qt's shortcut map.
find_package(Qt6 REQUIRED COMPONENTS Test)
frameloom_test(test_unit_view_controller
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_unit_view_controller.cpp
  DEPS frameloom_app Qt6::Test
  QT_MAIN LABELS fonts)
