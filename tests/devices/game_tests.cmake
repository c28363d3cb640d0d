kv_add_test(NAME game_device_tests LABEL unit TIMEOUT 30
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameDeviceTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GameDeviceLayerTest.cpp
  LIBS korvadin_devices_game)
kv_add_test(NAME game_device_e2e_tests LABEL e2e TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameDeviceE2eTest.cpp
  LIBS korvadin_devices_game korvadin_devices_midi kv_jack_midi_probe)
