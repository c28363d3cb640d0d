# JACK MIDI clients for tests and benchmarks: sender and receiver ports,
# waiting for messages with a timeout; a bare pass-through.
add_library(kv_jack_midi_probe STATIC ${CMAKE_CURRENT_LIST_DIR}/JackMidiProbe.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/JackMidiPassThrough.cpp)
target_include_directories(kv_jack_midi_probe PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kv_jack_midi_probe PUBLIC PkgConfig::KV_TEST_JACK Threads::Threads)

kv_add_test(NAME midi_layer_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiLayerTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FakeMidiSystem.cpp
  LIBS korvadin_devices_midi)
kv_add_test(NAME midi_e2e_tests LABEL e2e TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiE2eTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MidiPortOrderE2eTest.cpp
  LIBS korvadin_devices_midi kv_jack_midi_probe)
# Starts and stops a JACK server of its own.
kv_add_test(NAME midi_server_loss_tests LABEL e2e TIMEOUT 120 OWN_JACK_SERVERS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiServerLossE2eTest.cpp
  LIBS korvadin_devices_midi kv_jack_midi_probe)
kv_add_test(NAME server_stall_watch_e2e_tests LABEL e2e TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ServerStallWatchE2eTest.cpp)
