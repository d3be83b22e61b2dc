# The starter phrase lists: built from their readable source by
# make_phrase_lists (which checks every phrase as the phrase editor does)
# into ${CMAKE_BINARY_DIR}/share/PHRASES/, and installed to
# share/pelmorin/PHRASES, from where a new home directory gets the lists it
# has none of.
set(PELMORIN_PHRASES_SOURCE ${CMAKE_SOURCE_DIR}/share/phrases/starter.txt)
set(PELMORIN_PHRASES_DIR ${CMAKE_BINARY_DIR}/share/PHRASES)
set(PELMORIN_PHRASE_FILES)
foreach(area RANGE 1 16)
  list(APPEND PELMORIN_PHRASE_FILES ${PELMORIN_PHRASES_DIR}/PHRASE${area}.DAT)
endforeach()
add_custom_command(
  OUTPUT ${PELMORIN_PHRASE_FILES}
  COMMAND make_phrase_lists ${PELMORIN_PHRASES_SOURCE} ${PELMORIN_PHRASES_DIR}
  DEPENDS make_phrase_lists ${PELMORIN_PHRASES_SOURCE}
  COMMENT "Checking and building the starter phrase lists PHRASES/PHRASEn.DAT"
  VERBATIM)
add_custom_target(starter_phrases ALL DEPENDS ${PELMORIN_PHRASE_FILES})
install(FILES ${PELMORIN_PHRASE_FILES} DESTINATION ${PELMORIN_INSTALL_DATADIR}/PHRASES)
