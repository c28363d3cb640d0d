# MIDI latency through the program's path against a bare pass-through, on a
# running JACK server. Not a ctest test: run it under scripts/with-test-services.sh.
if(TARGET korvadin_devices_midi AND TARGET kv_jack_midi_probe)
  add_executable(midi_latency_bench ${CMAKE_CURRENT_LIST_DIR}/MidiLatencyBench.cpp)
  target_link_libraries(midi_latency_bench PRIVATE korvadin_devices_midi kv_jack_midi_probe)
endif()
