# The program's font files and the toolkit layer's fonts.
target_link_libraries(${name} PRIVATE zarvel_windowless_fonts)
