# The help file: compiled from its readable source by make_help_file into
# ${CMAKE_BINARY_DIR}/share/PELM_V22.HLP, where scripts/prepare-home.sh
# copies it into the home directory, and installed to share/pelmorin.
set(PELMORIN_HELP_SOURCE ${CMAKE_SOURCE_DIR}/share/help/PELM_V22.txt)
set(PELMORIN_HELP_FILE ${CMAKE_BINARY_DIR}/share/PELM_V22.HLP)
add_custom_command(
  OUTPUT ${PELMORIN_HELP_FILE}
  COMMAND make_help_file ${PELMORIN_HELP_SOURCE} ${PELMORIN_HELP_FILE}
  DEPENDS make_help_file ${PELMORIN_HELP_SOURCE}
  COMMENT "Compiling the help file PELM_V22.HLP"
  VERBATIM)
add_custom_target(help_file ALL DEPENDS ${PELMORIN_HELP_FILE})
install(FILES ${PELMORIN_HELP_FILE} DESTINATION ${PELMORIN_INSTALL_DATADIR})
