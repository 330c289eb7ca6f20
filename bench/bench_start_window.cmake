# Starts the real program and the minimal Dear ImGui + GLFW program built
# here beside it; both paths are compiled in.
if(NOT WIN32 AND TARGET zarvel)
  add_executable(minimal_imgui_window ${CMAKE_CURRENT_SOURCE_DIR}/minimal_imgui_window.cpp)
  target_link_libraries(minimal_imgui_window PRIVATE zarvel_gui_toolkit)
  find_package(X11 REQUIRED)
  add_dependencies(${name} zarvel minimal_imgui_window)
  target_link_libraries(${name} PRIVATE X11::X11)
  target_compile_definitions(${name} PRIVATE ZARVEL_PROGRAM="$<TARGET_FILE:zarvel>"
                                             ZARVEL_MINIMAL_PROGRAM="$<TARGET_FILE:minimal_imgui_window>")
endif()
