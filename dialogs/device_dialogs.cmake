# The device selection windows (audio, MIDI, game devices), the set-up wizard and the
# options window.
add_library(korvadin_dialogs_devices STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AudioDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceDialogLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmptyListNote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoystickDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToggleListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WizardDlg.cpp)
target_include_directories(korvadin_dialogs_devices PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvadin_dialogs_devices PUBLIC korvadin_widgets korvadin_devices)
