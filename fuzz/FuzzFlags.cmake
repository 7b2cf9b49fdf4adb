# Included by the top-level CMakeLists.txt when DORVAT_FUZZ is on, before any target exists:
# everything the fuzz targets link is built with coverage feedback and both sanitizers. Meant for a
# Debug configuration: assertions (Qt's bounds checks in its headers too) stay on, -O1 keeps it fast.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "DORVAT_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++-14 "
                      "-DCMAKE_C_COMPILER=clang-14, or run `make fuzz`)")
endif()
if(DORVAT_SANITIZE)
  message(FATAL_ERROR "DORVAT_FUZZ already enables AddressSanitizer and UBSan; drop DORVAT_SANITIZE")
endif()
# Line tables are all a stack trace needs, and full debug info doubles the build time.
set(CMAKE_C_FLAGS_DEBUG "-gline-tables-only")
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -O1)
add_link_options(-fsanitize=address,undefined)
