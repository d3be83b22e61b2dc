# Data files the program ships, built from the readable sources under share/.
# Each kind has its own rules file (the default settings are written here);
# the results go to ${CMAKE_BINARY_DIR}/share/.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
include(${CMAKE_SOURCE_DIR}/share/reference/reference.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/share/help/help.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/share/phrases/phrases.cmake OPTIONAL)
# The default settings file PELM_V22.INI, written by the program itself
# (/W) and installed beside the other data, so that a new home directory
# of an installed program starts with the default record areas.
set(PELMORIN_SETTINGS_FILE ${CMAKE_BINARY_DIR}/share/PELM_V22.INI)
add_custom_command(
  OUTPUT ${PELMORIN_SETTINGS_FILE}
  COMMAND ${CMAKE_COMMAND} -E env PELDIR=${CMAKE_BINARY_DIR}/share $<TARGET_FILE:pelmorin> /W
  DEPENDS pelmorin
  COMMENT "Writing the default settings file PELM_V22.INI"
  VERBATIM)
add_custom_target(default_settings ALL DEPENDS ${PELMORIN_SETTINGS_FILE})
install(FILES ${PELMORIN_SETTINGS_FILE} DESTINATION ${PELMORIN_INSTALL_DATADIR})
