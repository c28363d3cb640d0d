# Audio layer tests: the hit detector and the layer without devices (unit),
# and the layer on a real JACK server (e2e).
kv_add_test(NAME audio_unit_tests LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HitDetectorTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioThresholdTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioParametersTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngineHitTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioDevicesNoDeviceTests.cpp
  LIBS korvadin_devices_audio)
