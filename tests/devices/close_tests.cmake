# Closing the device layers at the program's end: the bounded wait (unit) and
# the layers on a JACK server of the test's own that stops answering (e2e).
kv_add_test(NAME device_close_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceLayersCloseTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ServerWaitTest.cpp
  LIBS korvadin_devices_close)
kv_add_test(NAME device_close_server_tests LABEL e2e TIMEOUT 60 OWN_JACK_SERVERS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceLayersFrozenServerE2eTest.cpp
  LIBS korvadin_devices_close kv_jack_midi_probe)
