# The public header states the version to C programs at compile time; it
# must be the project's version, which names the shared library's files and
# the package version. Configuring stops when the two differ.
foreach(part MAJOR MINOR PATCH)
  file(STRINGS ${PROJECT_SOURCE_DIR}/include/xostr/xostr.h line
    REGEX "^#define XOSTR_VERSION_${part} [0-9]+")
  string(REGEX MATCH "[0-9]+" header_value "${line}")
  if(NOT header_value STREQUAL PROJECT_VERSION_${part})
    message(FATAL_ERROR "include/xostr/xostr.h says XOSTR_VERSION_${part} "
      "'${header_value}', the project version ${PROJECT_VERSION} says "
      "'${PROJECT_VERSION_${part}}'")
  endif()
endforeach()
# xoSTRVersion packs minor and patch into 8 bits each.
if(PROJECT_VERSION_MINOR GREATER 255 OR PROJECT_VERSION_PATCH GREATER 255)
  message(FATAL_ERROR "minor and patch versions must stay below 256")
endif()
