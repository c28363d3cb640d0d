# Audio hit path: detector cost and hit-to-MIDI latency on JACK. Needs the
# test clients (burst generator, MIDI probe), so it joins when the tests do.
if(TARGET kv_audio_burst_generator AND TARGET kv_jack_midi_probe)
  add_executable(audio_latency_bench ${CMAKE_CURRENT_LIST_DIR}/AudioLatencyBench.cpp)
  target_include_directories(audio_latency_bench PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/devices)
  target_link_libraries(audio_latency_bench PRIVATE korvadin_devices_audio kv_audio_burst_generator
                        kv_jack_midi_probe korvadin_devices_midi)
endif()
