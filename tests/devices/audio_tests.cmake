# Audio layer tests: the hit detector and the layer without devices (unit),
# and the layer on a real JACK server (e2e).
kv_add_test(NAME audio_unit_tests LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HitDetectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioThresholdTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioParametersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngineHitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioDevicesNoDeviceTest.cpp
  LIBS korvadin_devices_audio)

# A JACK client that plays drum bursts into the program's audio input.
add_library(kv_audio_burst_generator STATIC ${CMAKE_CURRENT_LIST_DIR}/AudioBurstGenerator.cpp)
target_include_directories(kv_audio_burst_generator PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kv_audio_burst_generator PUBLIC PkgConfig::KV_TEST_JACK)

kv_add_test(NAME audio_e2e_tests LABEL e2e TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioE2eTest.cpp
  LIBS korvadin_devices_audio kv_audio_burst_generator kv_jack_midi_probe korvadin_devices_midi)

# The order of the layer's stream calls and their failure messages: PortAudio's
# stream functions are replaced in this one program by recording stand-ins.
kv_add_test(NAME audio_stream_order_tests LABEL e2e TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioStreamOrderE2eTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PortAudioCallLog.cpp
  LIBS korvadin_devices_audio kv_audio_burst_generator ${CMAKE_DL_LIBS})
# The layer when its JACK server is stopped or killed and started again:
# starts and stops JACK servers of its own.
kv_add_test(NAME audio_server_restart_tests LABEL e2e TIMEOUT 120 OWN_JACK_SERVERS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioServerRestartE2eTest.cpp
  LIBS korvadin_devices_audio)
