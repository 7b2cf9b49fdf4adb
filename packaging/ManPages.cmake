# Made at build time: dorvat-cli writes its page from its own command table; the window's page
# gets the version and the data folder. Called with CLI, SOURCE_DIR, OUTPUT_DIR, VERSION, DATADIR.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND ${CLI} --man-page OUTPUT_FILE ${OUTPUT_DIR}/dorvat-cli.1 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dorvat-cli --man-page failed: ${result}")
endif()
configure_file(${SOURCE_DIR}/linux/dorvat.1.in ${OUTPUT_DIR}/dorvat.1 @ONLY)
