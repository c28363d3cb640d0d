# The full velocity control and the velocity and position average view of a
# Trigger track, opened from its settings window.
#
# korvadin_dialogs_velocity_core holds the averages of the hit-history rings
# (no window), so unit tests link it alone.
add_library(korvadin_dialogs_velocity_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VelocityAverages.cpp)
target_include_directories(korvadin_dialogs_velocity_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_dialogs_velocity_core PUBLIC korvadin_engine)

add_library(korvadin_dialogs_velocity STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VelocityDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VelToPosAvgDlg.cpp)
target_include_directories(korvadin_dialogs_velocity PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_dialogs_velocity PUBLIC
  korvadin_dialogs_velocity_core korvadin_dialogs_devices korvadin_widgets korvadin_engine)
