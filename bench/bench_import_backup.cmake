# The import preview's confirmation and the backup merge, as the window
# runs them on the system's services.
target_link_libraries(${name} PRIVATE zarvel_shell)
