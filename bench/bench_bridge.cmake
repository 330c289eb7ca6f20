# The bridge over loopback, with the peer of the bridge tests.
target_link_libraries(${name} PRIVATE zarvel_bridge)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/zuna-desktop/tests)
