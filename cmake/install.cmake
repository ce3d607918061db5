# What `cmake --install` puts where, in the usual places below the prefix:
# headers, both libraries, the CMake package (find_package(xostr) gives
# xostr::xostr and xostr::xostr_static), the pkg-config files xostr.pc and
# xostr-static.pc, the default table library, the user's guide and the
# programs. Every path is relative to the prefix, so the tree can be moved
# or copied as a whole.
include(CMakePackageConfigHelpers)

install(TARGETS xostr xostr_static
  EXPORT xostrTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/xostr
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT xostrTargets
  NAMESPACE xostr::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/xostr)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/xostrConfig.cmake.in
  ${PROJECT_BINARY_DIR}/xostrConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/xostr)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/xostrConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/xostrConfig.cmake
  ${PROJECT_BINARY_DIR}/xostrConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/xostr)

# pkg-config: the prefix is found from the .pc file's own place, so a moved
# tree needs no new files. The static link names the libraries that
# xostr_static's link interface names.
set(xostr_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH XOSTR_PC_PREFIX_FROM_PCDIR
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" XOSTR_PC_PREFIX_FROM_PCDIR "${XOSTR_PC_PREFIX_FROM_PCDIR}")
get_target_property(xostr_static_needs xostr_static INTERFACE_LINK_LIBRARIES)
list(TRANSFORM xostr_static_needs PREPEND -l)
list(JOIN xostr_static_needs " " XOSTR_STATIC_LIBS)
foreach(pc xostr xostr-static)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in
    ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${xostr_pc_dir})
endforeach()

# The default table library goes where the library looks for it as the
# system's copy: the system data directory, ${CMAKE_INSTALL_DATADIR}/xostr.
install(FILES ${XOSTR_TABLELIB} DESTINATION ${CMAKE_INSTALL_DATADIR}/xostr)

# The further libraries, one folder each: ${CMAKE_INSTALL_DATADIR}/xostr/<group>.
foreach(group IN LISTS XOSTR_TABLELIB_GROUPS)
  install(FILES ${XOSTR_TABLELIB_GROUP_DIR}/${group}/tablelib.tlb
    DESTINATION ${CMAKE_INSTALL_DATADIR}/xostr/${group})
endforeach()

# The user's guide.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Programs go to ${CMAKE_INSTALL_BINDIR}, their manual pages to
# ${CMAKE_INSTALL_MANDIR}/man1. The table compiler, for users who build a
# table library of their own; the xostr command joins it here.
install(TARGETS xostr-tlbgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
