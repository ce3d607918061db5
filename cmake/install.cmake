# Installs both libraries, the headers and a package configuration, so that
# consumers write find_package(xostr) and link xostr::xostr.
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

# The default table library goes where the library looks for it as the
# system's copy: the system data directory, ${CMAKE_INSTALL_DATADIR}/xostr.
install(FILES ${XOSTR_TABLELIB} DESTINATION ${CMAKE_INSTALL_DATADIR}/xostr)

# The further libraries, one folder each: ${CMAKE_INSTALL_DATADIR}/xostr/<group>.
foreach(group IN LISTS XOSTR_TABLELIB_GROUPS)
  install(FILES ${XOSTR_TABLELIB_GROUP_DIR}/${group}/tablelib.tlb
    DESTINATION ${CMAKE_INSTALL_DATADIR}/xostr/${group})
endforeach()
