# Installs the build into a temporary prefix, moves the tree elsewhere and
# checks that it holds every file in its usual place and that programs find
# the moved tree's table library: the shared
# library from its own place, with no variable set; a statically linked
# program from its place in the tree's program directory; and that
# XOSTR_SYSTEM_DIR still overrides both.
# -D: BUILD_DIR, WORK_DIR, LIBDIR, BINDIR, DATADIR, DOCDIR (the last four
#     relative to the prefix), SHARED_LIBRARY_NAME, PROBE_SHARED, PROBE_STATIC.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere ${WORK_DIR}/empty)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}/empty
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/first)
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/elsewhere/moved)
set(tree ${WORK_DIR}/elsewhere/moved)
if(EXISTS ${WORK_DIR}/first)
  message(FATAL_ERROR "the tree did not move")
endif()
# Everything in its usual place.
foreach(file
    include/xostr/xostr.h include/xostr/engine.h
    ${LIBDIR}/${SHARED_LIBRARY_NAME} ${LIBDIR}/libxostr.a
    ${LIBDIR}/cmake/xostr/xostrConfig.cmake ${LIBDIR}/cmake/xostr/xostrTargets.cmake
    ${LIBDIR}/pkgconfig/xostr.pc ${LIBDIR}/pkgconfig/xostr-static.pc
    ${DATADIR}/xostr/tablelib.tlb ${BINDIR}/xostr-tlbgen ${DOCDIR}/guide.md)
  if(NOT EXISTS ${tree}/${file})
    message(FATAL_ERROR "the install tree has no ${file}")
  endif()
endforeach()
file(COPY ${PROBE_STATIC} DESTINATION ${tree}/${BINDIR})
get_filename_component(probe_static_name ${PROBE_STATIC} NAME)

# No search place but the tree's data directory may hold a table library.
unset(ENV{XOSTR_SYSTEM_DIR})
unset(ENV{KORVO_CLS})
run(${PROBE_SHARED} ${tree}/${LIBDIR}/${SHARED_LIBRARY_NAME} tables)
run(${tree}/${BINDIR}/${probe_static_name} tables)

set(ENV{XOSTR_SYSTEM_DIR} ${WORK_DIR}/empty)
run(${PROBE_SHARED} ${tree}/${LIBDIR}/${SHARED_LIBRARY_NAME} none)
run(${tree}/${BINDIR}/${probe_static_name} none)

file(REMOVE_RECURSE ${WORK_DIR})
