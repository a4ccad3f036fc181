# Build helpers shared by every folder.
#
# Each source folder is one library whose sources are the folder's *.cpp
# files; a folder without sources yet becomes an interface library so that
# the targets above it still link.

set(KX_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})

# kx_folder_library(<name> <folder relative to the calling CMakeLists> [STATIC]
#                   [FOLDERS <more folders>...] [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
function(kx_folder_library name folder)
  cmake_parse_arguments(ARG "STATIC" "" "FOLDERS;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources "")
  foreach(dir ${folder} ${ARG_FOLDERS})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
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

# kx_embed_resources(<target> <TYPE|NAME|file> ...)
# Compiles the files into the target as named resources of its module, found
# at run time with FindResource(HInstance(), NAME, TYPE).  NAME may be
# "#<number>" for a numbered resource.
function(kx_embed_resources target)
  set(entries "")
  set(files "")
  foreach(entry ${ARGN})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 2 path)
    if(NOT IS_ABSOLUTE "${path}")
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
    endif()
    list(GET parts 0 type)
    list(GET parts 1 name)
    list(APPEND entries "${type}|${name}|${path}")
    list(APPEND files "${path}")
  endforeach()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  # The entry list goes through a file: names such as "#1001" would not
  # survive a make command line.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.list")
  file(WRITE "${list_file}" "${entries}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DENTRIES_FILE=${list_file}" -P "${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake"
    DEPENDS ${files} "${list_file}" "${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake"
    COMMENT "Embedding resources into ${target}" VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE kxwinbase)
endfunction()
