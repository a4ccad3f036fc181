# Installs the library component into a fresh prefix, then builds and runs
# a program against it twice: through find_package and through pkg-config.
#   -DBUILD_DIR=<project build>  -DSOURCE_DIR=<this folder>  -DWORK_DIR=<scratch>
#   [-DCONSUMER_FLAGS=<compile and link flags the library was built with>]
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component KxPackage10)
foreach(expected include/KxPackage10/foundation/KxUtils.h include/KxPackage10/vcl/graphics/Colors.h)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
file(GLOB_RECURSE sonames ${prefix}/libKxPackage10.so.*)
if(NOT sonames)
  message(FATAL_ERROR "no versioned libKxPackage10.so.* installed")
endif()

# find_package
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/cmake-consumer -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_RPATH=${prefix}/lib "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
run(${WORK_DIR}/cmake-consumer/consumer)
message(STATUS "find_package consumer: ${last_output}")

# pkg-config
find_program(pkg_config NAMES pkg-config pkgconf)
if(pkg_config)
  file(GLOB_RECURSE pc_files ${prefix}/KxPackage10.pc)
  list(GET pc_files 0 pc_file)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${pkg_config} --modversion KxPackage10)
  string(STRIP "${last_output}" version)
  if(NOT version STREQUAL "10.0.0")
    message(FATAL_ERROR "pkg-config reports version '${version}'")
  endif()
  run(${pkg_config} --cflags --libs KxPackage10)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(consumer_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
  run(c++ -std=c++20 ${consumer_flags} ${SOURCE_DIR}/consumer.cpp ${flags} -o ${WORK_DIR}/pc-consumer)
  set(ENV{LD_LIBRARY_PATH} ${pc_dir}/..)
  run(${WORK_DIR}/pc-consumer)
  message(STATUS "pkg-config consumer: ${last_output}")
endif()
