/* The probe linked with the static library: usage probe_static tables|none. */
#include "translation_probe.h"

int main(int argc, char **argv) {
  const struct probe_calls calls = {xoSTROpenStrSession, xoSTRCloseStrSession,
                                    xoSTRCpyXlate, xoSTRStatusText};
  if (argc != 2) return 2;
  return run_probe(&calls, argv[1]);
}
