# Runs the real program: it must be built first, and its path is compiled in.
if(NOT WIN32 AND TARGET zarvel)
  add_dependencies(${name} zarvel)
  target_compile_definitions(${name} PRIVATE ZARVEL_PROGRAM="$<TARGET_FILE:zarvel>")
endif()
