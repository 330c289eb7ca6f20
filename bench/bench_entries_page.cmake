# Frames of the desktop program without a window: its shell and screens.
if(TARGET zarvel_shell)
  target_link_libraries(${name} PRIVATE zarvel_shell zarvel_windowless_fonts)
else()
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
