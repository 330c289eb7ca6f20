# Compares with OpenSSL's own PBKDF2 and SHA-256 block function.
if(NOT WIN32)
  find_package(OpenSSL 3 REQUIRED)
  target_link_libraries(${name} PRIVATE OpenSSL::Crypto)
endif()
