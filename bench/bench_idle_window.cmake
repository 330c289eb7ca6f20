# Runs the real program and the minimal Dear ImGui + GLFW program of the
# start benchmark; both must be built first, and their paths are compiled
# in. The vault it idles on is written with the desktop program's own code.
if(NOT WIN32 AND TARGET zarvel)
  find_package(X11 REQUIRED)
  add_dependencies(${name} zarvel minimal_imgui_window)
  target_link_libraries(${name} PRIVATE zarvel_shell X11::X11)
  target_compile_definitions(${name} PRIVATE ZARVEL_PROGRAM="$<TARGET_FILE:zarvel>"
                                             ZARVEL_MINIMAL_PROGRAM="$<TARGET_FILE:minimal_imgui_window>")
endif()
