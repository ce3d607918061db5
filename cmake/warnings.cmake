# Warnings are errors for every target of the project (not for third-party code).
# At -O3 (Release) g++ 12 reports -Wmaybe-uninitialized and -Wrestrict inside
# the standard library for code that is correct (aggregates of vectors,
# strings built from braced lists); there they stay warnings, so that a
# Release build of the tests does not stop on them.
function(xostr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-error=maybe-uninitialized
      -Wno-error=restrict>)
endfunction()
