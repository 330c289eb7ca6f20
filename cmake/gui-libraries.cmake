# Dear ImGui 1.86 (with its GLFW and Direct3D 11 backends) and GLFW 3.3 as
# static libraries for the Windows desktop program, from Debian's source
# packages: targets `imgui` and `glfw`.
zarvel_debian_sources(imgui glfw3)
set(ZARVEL_IMGUI_DIR ${ZARVEL_DEBIAN_SOURCES_DIR}/imgui)
set(ZARVEL_GLFW_DIR ${ZARVEL_DEBIAN_SOURCES_DIR}/glfw3)

file(STRINGS ${ZARVEL_IMGUI_DIR}/imgui.h imgui_version REGEX "#define IMGUI_VERSION +\"")
if(NOT imgui_version MATCHES "\"1\\.86\"")
  message(FATAL_ERROR "Dear ImGui 1.86 expected in ${ZARVEL_IMGUI_DIR}, found: ${imgui_version}")
endif()
file(STRINGS ${ZARVEL_GLFW_DIR}/include/GLFW/glfw3.h glfw_version REGEX "#define GLFW_VERSION_M[A-Z]+ ")
if(NOT glfw_version MATCHES "MAJOR +3;.*MINOR +3")
  message(FATAL_ERROR "GLFW 3.3 expected in ${ZARVEL_GLFW_DIR}, found: ${glfw_version}")
endif()

set(glfw_src ${ZARVEL_GLFW_DIR}/src)
add_library(glfw STATIC
  ${glfw_src}/context.c ${glfw_src}/init.c ${glfw_src}/input.c ${glfw_src}/monitor.c
  ${glfw_src}/vulkan.c ${glfw_src}/window.c
  ${glfw_src}/win32_init.c ${glfw_src}/win32_joystick.c ${glfw_src}/win32_monitor.c
  ${glfw_src}/win32_time.c ${glfw_src}/win32_thread.c ${glfw_src}/win32_window.c
  ${glfw_src}/wgl_context.c ${glfw_src}/egl_context.c ${glfw_src}/osmesa_context.c)
target_compile_definitions(glfw PRIVATE _GLFW_WIN32 UNICODE _UNICODE)
target_include_directories(glfw SYSTEM PUBLIC ${ZARVEL_GLFW_DIR}/include)
target_link_libraries(glfw PUBLIC gdi32)

add_library(imgui STATIC
  ${ZARVEL_IMGUI_DIR}/imgui.cpp ${ZARVEL_IMGUI_DIR}/imgui_draw.cpp
  ${ZARVEL_IMGUI_DIR}/imgui_tables.cpp ${ZARVEL_IMGUI_DIR}/imgui_widgets.cpp
  ${ZARVEL_IMGUI_DIR}/backends/imgui_impl_glfw.cpp ${ZARVEL_IMGUI_DIR}/backends/imgui_impl_dx11.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${ZARVEL_IMGUI_DIR} ${ZARVEL_IMGUI_DIR}/backends)
# Its own sources predate C++20's rules on mixing enumerations.
set_target_properties(imgui PROPERTIES CXX_STANDARD 17)
# The Direct3D 11 backend compiles its shaders at start with D3DCompile
# (d3dcompiler_47.dll, part of Windows).
target_link_libraries(imgui PUBLIC glfw d3d11 dxgi d3dcompiler)

# Proves that both libraries link into a standalone .exe and report the
# versions expected.
add_executable(gui_link_check ${CMAKE_CURRENT_LIST_DIR}/gui-link-check.cpp)
target_link_libraries(gui_link_check PRIVATE imgui zarvel_warnings)
if(ZARVEL_BUILD_TESTS)
  add_test(NAME gui_link_check COMMAND gui_link_check)
  set_tests_properties(gui_link_check PROPERTIES PASS_REGULAR_EXPRESSION "imgui 1\\.86 glfw 3\\.3\\.")
endif()
