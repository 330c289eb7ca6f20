# Small programs that the build runs on the build machine to make sources
# and resources (an embedded font, the icon file). They are compiled with the
# build machine's own compiler, in the Windows cross-build as well, and
# without the sanitizers of the build they serve.
find_program(ZARVEL_HOST_CXX NAMES g++ c++ REQUIRED)

# zarvel_host_tool(<name> SOURCES <files> [INCLUDES <dirs>] [LIBS <flags>])
# sets ZARVEL_HOST_TOOL_<name> to the program's path, for the COMMAND and
# DEPENDS of custom commands.
function(zarvel_host_tool name)
  cmake_parse_arguments(tool "" "" "SOURCES;INCLUDES;LIBS;DEPENDS" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/host-tools)
  set(program ${folder}/${name})
  set(include_flags)
  foreach(dir ${tool_INCLUDES})
    list(APPEND include_flags -I${dir})
  endforeach()
  add_custom_command(OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ZARVEL_HOST_CXX} -std=c++20 -O2 ${include_flags} ${tool_SOURCES} -o ${program} ${tool_LIBS}
    DEPENDS ${tool_SOURCES} ${tool_DEPENDS}
    COMMENT "Building the build tool ${name}"
    VERBATIM)
  set(ZARVEL_HOST_TOOL_${name} ${program} PARENT_SCOPE)
endfunction()
