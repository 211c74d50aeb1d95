# Installs the build tree into a fresh prefix, checks the installed files,
# then builds and runs a host program against the installation twice: as a
# CMake project through find_package(vtxdb), and with pkg-config's flags.
#
# Variables: BUILD_DIR (the build tree), WORK_DIR (scratch, emptied first),
# SOURCE_DIR (this folder), CXX (compiler), HOST_FLAGS (extra compile and
# link flags, e.g. the sanitizer's).
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(JOIN ARGV " " command)
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file include/vtxdb/CVTXDatabase.h include/vtxdb/VTXObjects.h include/vtxdb/QUELT.hh
             lib/pkgconfig/vtxdb.pc lib/cmake/vtxdb/vtxdbConfig.cmake
             lib/libvtxdb.so.1.2.0 lib/libvtxobjects.so.1.2.0)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(lib vtxdb vtxobjects)
  run(objdump -p ${prefix}/lib/lib${lib}.so)
  if(NOT run_output MATCHES "SONAME +lib${lib}\\.so\\.1\n")
    message(FATAL_ERROR "lib${lib}.so has no SONAME with the major version:\n${run_output}")
  endif()
endforeach()

# As a CMake project.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/host -B ${WORK_DIR}/host-build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build)
run(${WORK_DIR}/host-build/host-program)
message(STATUS "${run_output}")

# With pkg-config, from the relocated .pc file.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(pkg-config --cflags --libs vtxdb)
string(STRIP "${run_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(host_flags UNIX_COMMAND "${HOST_FLAGS}")
run(${CXX} -std=c++17 ${host_flags} ${SOURCE_DIR}/host/HostProgram.cpp ${pc_flags}
    -Wl,-rpath,${prefix}/lib -o ${WORK_DIR}/host-program-pc)
run(${WORK_DIR}/host-program-pc)
message(STATUS "${run_output}")
