# The game-device layer over the Linux joystick interface; it forwards into
# the engine.
add_library(korvadin_devices_game STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameDeviceSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoystickDevices.cpp)
target_include_directories(korvadin_devices_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_devices_game PUBLIC korvadin_engine Threads::Threads)

# The hidden window that brings the devices' reports to the GUI thread.
find_package(wxWidgets REQUIRED COMPONENTS core base)
add_library(korvadin_devices_game_window STATIC ${CMAKE_CURRENT_LIST_DIR}/Joystick.cpp)
target_include_directories(korvadin_devices_game_window SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(korvadin_devices_game_window PUBLIC ${wxWidgets_DEFINITIONS})
target_compile_options(korvadin_devices_game_window PUBLIC ${wxWidgets_CXX_FLAGS})
target_link_libraries(korvadin_devices_game_window PUBLIC korvadin_devices_game korvadin_storage
  ${wxWidgets_LIBRARIES})
