# The preset data files are generated at build time from tables in the source by a small
# generator, so the repository holds no binary data.
add_executable(patchora-make-presets ${CMAKE_SOURCE_DIR}/src/files/tool/MakePresets.cpp)
target_link_libraries(patchora-make-presets PRIVATE patchora_core)

set(PATCHORA_BUILD_PRESET_DIR ${CMAKE_BINARY_DIR}/presets)
set(_preset_files perfbn0.dat perfbn1.dat tonebn0.dat tonebn1.dat tonebn2.dat tonebn3.dat tonebn4.dat drumbn0.dat)
set(_preset_outputs)
foreach(f IN LISTS _preset_files)
  list(APPEND _preset_outputs ${PATCHORA_BUILD_PRESET_DIR}/${f})
endforeach()

add_custom_command(
  OUTPUT ${_preset_outputs}
  COMMAND patchora-make-presets ${PATCHORA_BUILD_PRESET_DIR}
  DEPENDS patchora-make-presets
  COMMENT "Generating preset data files"
  VERBATIM)
add_custom_target(patchora-presets ALL DEPENDS ${_preset_outputs})

install(FILES ${_preset_outputs} DESTINATION ${PATCHORA_PRESET_DIR})
