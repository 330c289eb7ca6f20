# The wine prefix of the build tree is made at configure time, so the first
# test listing under ctest does not pay for it (and run out of time).
if(NOT EXISTS ${ZARVEL_WINEPREFIX}/system.reg)
  message(STATUS "Creating the wine prefix ${ZARVEL_WINEPREFIX}")
  execute_process(COMMAND ${ZARVEL_WINE_ENV} ${ZARVEL_WINE} wineboot --init
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${ZARVEL_WINE_ENV} ${ZARVEL_WINESERVER} -w)
  if(NOT status EQUAL 0 OR NOT EXISTS ${ZARVEL_WINEPREFIX}/system.reg)
    message(FATAL_ERROR "wine could not create its prefix in ${ZARVEL_WINEPREFIX}")
  endif()
endif()
