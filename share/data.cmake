# Data files the program ships, built from the readable sources under share/.
# Each kind has its own rules file; the results go to ${CMAKE_BINARY_DIR}/share/.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
include(${CMAKE_SOURCE_DIR}/share/reference/reference.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/share/help/help.cmake OPTIONAL)
