# MIDI latency through the program's path against a bare pass-through, and
# the cost of opening and closing outputs, on a running JACK server. Not
# ctest tests: run them under scripts/with-test-services.sh.
if(TARGET korvadin_devices_midi AND TARGET kv_jack_midi_probe)
  add_executable(midi_latency_bench ${CMAKE_CURRENT_LIST_DIR}/MidiLatencyBench.cpp)
  target_link_libraries(midi_latency_bench PRIVATE korvadin_devices_midi kv_jack_midi_probe)
endif()
if(TARGET korvadin_devices_midi)
  add_executable(midi_port_cycle_bench ${CMAKE_CURRENT_LIST_DIR}/MidiPortCycleBench.cpp)
  target_link_libraries(midi_port_cycle_bench PRIVATE korvadin_devices_midi)
endif()
# What an idle JACK client costs on its own: the floor under the program's
# idle figure.
if(TARGET korvadin_devices_midi)
  add_executable(jack_client_floor_bench ${CMAKE_CURRENT_LIST_DIR}/JackClientFloorBench.cpp)
  # For JACK and the include path only: nothing of the layer runs.
  target_link_libraries(jack_client_floor_bench PRIVATE korvadin_devices_midi)
endif()
