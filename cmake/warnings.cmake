# Warnings are errors for every target of the project (not for third-party code).
function(xostr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
