# Game-device figures: input-to-MIDI latency of a button through the layer,
# the engine and the MIDI layer on a running JACK server, and the polling
# threads' processor use while idle. Not a ctest test: run it under
# scripts/with-test-services.sh.
if(TARGET korvadin_devices_game AND TARGET korvadin_devices_midi AND TARGET kv_jack_midi_probe)
  add_executable(game_device_bench ${CMAKE_CURRENT_LIST_DIR}/GameDeviceBench.cpp)
  target_include_directories(game_device_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/devices)
  target_link_libraries(game_device_bench PRIVATE korvadin_devices_game korvadin_devices_midi
    kv_jack_midi_probe)
endif()
