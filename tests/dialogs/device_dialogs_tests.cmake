# The device selection windows and the set-up wizard, under Xvfb; the audio
# and MIDI windows list the clients of the test JACK server.
kv_add_test_own_main(NAME device_dialogs_gui_tests LABEL gui TIMEOUT 60
  SOURCES ${PROJECT_SOURCE_DIR}/tests/widgets/GuiTestMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/JoystickDialogGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MidiDialogGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AudioDialogGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DeviceListClicksGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WizardDlgGuiTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/OptionsDialogGuiTest.cpp
  LIBS korvadin_dialogs_devices kv_jack_midi_probe kv_audio_burst_generator)
target_include_directories(device_dialogs_gui_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/devices)
target_compile_definitions(device_dialogs_gui_tests PRIVATE
  KORVADIN_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
