# A JACK MIDI client for tests and benchmarks: sender and receiver ports,
# waiting for messages with a timeout.
pkg_check_modules(KV_JACK REQUIRED IMPORTED_TARGET jack)
add_library(kv_jack_midi_probe STATIC ${CMAKE_CURRENT_LIST_DIR}/JackMidiProbe.cpp)
target_include_directories(kv_jack_midi_probe PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kv_jack_midi_probe PUBLIC PkgConfig::KV_JACK Threads::Threads)

if(TARGET korvadin_devices_midi)
  kv_add_test(NAME midi_layer_tests LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiLayerTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/FakeMidiSystem.cpp
    LIBS korvadin_devices_midi)
  kv_add_test(NAME midi_jack_tests LABEL e2e TIMEOUT 60
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiJackTest.cpp
    LIBS korvadin_devices_midi kv_jack_midi_probe)
  # Starts and stops a JACK server of its own.
  kv_add_test(NAME midi_server_loss_tests LABEL e2e TIMEOUT 60
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiServerLossTest.cpp
    LIBS korvadin_devices_midi kv_jack_midi_probe)
endif()
