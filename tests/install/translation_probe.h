/* What a relocated install must give its programs: tables. The probe
 * translates "\xC3\xA9" (e with acute accent) from a Unicode session into
 * code page 850, which needs the translation table of the table library. */
#ifndef XOSTR_TESTS_TRANSLATION_PROBE_H
#define XOSTR_TESTS_TRANSLATION_PROBE_H

#include <stdio.h>
#include <string.h>

#include "xostr/xostr.h"

/* The calls the probe makes, linked or looked up in a loaded library. */
struct probe_calls {
  xotSTATUS (*open)(xotSTRHStr *, const uint16_t *, const char *,
                    xotSTRCharSet);
  xotSTATUS (*close)(xotSTRHStr);
  xotSTATUS (*copy_translated)(xotSTRHStr, xotSTRHStr, xotSTRUniStr,
                               xotSTRConstUniStr, uint16_t);
  const char *(*status_text)(xotSTATUS);
};

/* 0 when the outcome is the expected one: "tables" (the translation gives
 * 0x82) or "none" (no table library was found); 1 otherwise. */
static int run_probe(const struct probe_calls *calls, const char *expected) {
  const uint16_t country = 1;
  const xotSTRUniChar text[] = {0x00E9, 0};
  char translated[8] = {0};
  xotSTRHStr unicode = 0, cp850 = 0;
  xotSTATUS status;
  int found_tables;

  if (calls->open(&unicode, &country, "enu", XOSTR_CSID_UNICODE) != XOSTR_OK ||
      calls->open(&cp850, &country, "enu", 9) != XOSTR_OK) {
    fprintf(stderr, "sessions did not open\n");
    return 1;
  }
  status = calls->copy_translated(cp850, unicode, translated, text, 0);
  calls->close(cp850);
  calls->close(unicode);
  found_tables = status == XOSTR_OK && memcmp(translated, "\x82", 2) == 0;
  printf("translation: %s, first byte 0x%02X\n", calls->status_text(status),
         (unsigned char)translated[0]);
  if (strcmp(expected, "tables") == 0) return found_tables ? 0 : 1;
  return status == XOSTR_ERR_NO_LIBRARY ? 0 : 1;
}

#endif
