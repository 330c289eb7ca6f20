# The import preview's confirmation and the backup merge, as the window runs them.
target_link_libraries(${name} PRIVATE zarvel_app)
