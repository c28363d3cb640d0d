# The full velocity control and the velocity and position average view: the
# averages headless, the windows under Xvfb over a live engine.
kv_add_test(NAME velocity_views_unit_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VelocityAveragesTest.cpp
  LIBS korvadin_dialogs_velocity_core)
kv_add_test_own_main(NAME velocity_views_gui_tests LABEL gui
  SOURCES ${PROJECT_SOURCE_DIR}/tests/widgets/GuiTestMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VelocityDialogGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VelToPosAvgDlgGuiTest.cpp
  LIBS korvadin_dialogs_velocity)
target_compile_definitions(velocity_views_gui_tests PRIVATE
  KORVADIN_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
