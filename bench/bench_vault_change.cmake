# Writes through the desktop's vault file store.
target_link_libraries(${name} PRIVATE zarvel_files)
