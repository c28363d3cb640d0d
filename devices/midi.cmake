# The MIDI layer over RtMidi (ALSA sequencer, else JACK); it forwards into
# the engine.
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
pkg_check_modules(JACK REQUIRED IMPORTED_TARGET jack)
add_library(korvadin_devices_midi STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MidiApiChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JackMidiHub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JackMidiPorts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiPortFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiPortList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiInPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiDevices.cpp)
target_include_directories(korvadin_devices_midi PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_devices_midi PUBLIC korvadin_engine PkgConfig::RTMIDI PkgConfig::JACK
  korvadin_devices_server_wait Threads::Threads)
