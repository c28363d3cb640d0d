# Audio layer: PortAudio devices, streams and the hit detector of the inputs.
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
add_library(korvadin_devices_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AudioCallbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioStreamParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineHitOutlet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitOutlet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThresholdDetection.cpp)
target_include_directories(korvadin_devices_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_devices_audio PUBLIC korvadin_engine PkgConfig::PORTAUDIO Threads::Threads)
