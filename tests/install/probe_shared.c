/* The probe over a shared library loaded from a path:
 * usage probe_shared LIBRARY tables|none. */
#include <dlfcn.h>

#include "translation_probe.h"

int main(int argc, char **argv) {
  struct probe_calls calls;
  void *library;
  if (argc != 3) return 2;
  library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  /* POSIX gives object addresses; a function's is stored through them. */
  *(void **)&calls.open = dlsym(library, "xoSTROpenStrSession");
  *(void **)&calls.close = dlsym(library, "xoSTRCloseStrSession");
  *(void **)&calls.copy_translated = dlsym(library, "xoSTRCpyXlate");
  *(void **)&calls.status_text = dlsym(library, "xoSTRStatusText");
  if (calls.open == NULL || calls.close == NULL ||
      calls.copy_translated == NULL || calls.status_text == NULL) {
    fprintf(stderr, "a call is missing from %s\n", argv[1]);
    return 1;
  }
  {
    const int result = run_probe(&calls, argv[2]);
    dlclose(library);
    return result;
  }
}
