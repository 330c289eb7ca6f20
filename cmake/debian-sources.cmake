# Debian source packages that the Windows build compiles itself, unpacked
# once into the build tree by scripts/windows-deps.
set(ZARVEL_DEBIAN_SOURCES_DIR ${CMAKE_BINARY_DIR}/deb-src CACHE PATH
    "Where the Debian source packages for the Windows build are unpacked")

# Makes sure that each source package named is unpacked in
# ${ZARVEL_DEBIAN_SOURCES_DIR}/<package>.
function(zarvel_debian_sources)
  set(missing)
  foreach(package ${ARGN})
    if(NOT EXISTS ${ZARVEL_DEBIAN_SOURCES_DIR}/${package}/.unpacked)
      list(APPEND missing ${package})
    endif()
  endforeach()
  if(missing)
    message(STATUS "Unpacking Debian sources: ${missing}")
    execute_process(
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-deps ${ZARVEL_DEBIAN_SOURCES_DIR} ${missing}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "scripts/windows-deps could not unpack: ${missing}")
    endif()
  endif()
endfunction()

