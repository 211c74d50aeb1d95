# Installs the package files that let a host build against the installed
# libraries: the CMake package (find_package(vtxdb) gives vtxdb::vtxdb and
# vtxdb::vtxobjects) and the pkg-config file vtxdb.pc. Both are relocatable:
# they find the libraries relative to where they are installed.
include(CMakePackageConfigHelpers)

set(VTXDB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vtxdb)

install(EXPORT vtxdbTargets NAMESPACE vtxdb:: DESTINATION ${VTXDB_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vtxdbConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/vtxdbConfig.cmake
  INSTALL_DESTINATION ${VTXDB_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/vtxdbConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/vtxdbConfig.cmake
              ${CMAKE_BINARY_DIR}/package/vtxdbConfigVersion.cmake
        DESTINATION ${VTXDB_CMAKE_DIR})

# The .pc file finds the prefix from its own place: ${pcfiledir} up to it.
file(RELATIVE_PATH VTXDB_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VTXDB_PC_TO_PREFIX "${VTXDB_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/vtxdb.pc.in ${CMAKE_BINARY_DIR}/package/vtxdb.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/vtxdb.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
