# Build helpers shared by every folder.
#
# Each source folder is one library whose sources are the folder's *.cpp
# files; a folder without sources yet becomes an interface library so that
# the targets above it still link.

set(KX_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})

# kx_folder_library(<name> <folder> [SHARED|STATIC] [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
function(kx_folder_library name folder)
  cmake_parse_arguments(ARG "STATIC" "" "PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    if(ARG_STATIC)
      add_library(${name} STATIC ${sources})
    else()
      add_library(${name} SHARED ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${KX_INCLUDE_ROOTS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KX_INCLUDE_ROOTS})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LINKS})
  endif()
endfunction()

# kx_test_folder(<folder-under-tests> LINKS ...)
# One GoogleTest binary per folder, run headless.
function(kx_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${KX_INCLUDE_ROOTS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# kx_bench(<name> <source...> LINKS ...)
function(kx_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${KX_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()

# kx_fuzzer(<name> <source...> LINKS ...)
function(kx_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${KX_INCLUDE_ROOTS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
