# Audio layer: PortAudio devices, streams and the hit detector of the inputs.
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
# To see whether PortAudio's JACK server is still there, and to let go of
# PortAudio's JACK client when it is not (PortAudioJack.h).
pkg_check_modules(AUDIO_JACK REQUIRED IMPORTED_TARGET jack)
add_library(korvadin_devices_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AudioCallbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioStreamParameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineHitOutlet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitOutlet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitVelocity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortAudioJack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThresholdDetection.cpp)
target_include_directories(korvadin_devices_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_devices_audio PUBLIC korvadin_engine PkgConfig::PORTAUDIO PkgConfig::AUDIO_JACK
  korvadin_devices_server_wait Threads::Threads ${CMAKE_DL_LIBS})
