/* A tour of the string interface: one byte session and one Unicode session
 * for the United States and English, the tables they found, and strings
 * copied, appended and measured in both forms. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xostr/engine.h"
#include "xostr/xostr.h"

/* Opens a session for country 1 (United States) and English; without a
 * table library it still opens, with no tables. */
static xotSTRHStr open_session(xotSTRCharSet csid) {
  const uint16_t country = 1;
  xotSTRHStr handle = 0;
  if (xoSTROpenStrSession(&handle, &country, "enu", csid) != XOSTR_OK)
    return 0;
  return handle;
}

/* How many of the session's eighteen table slots hold a table. */
static int tables_in(xotSTRHStr handle) {
  int count = 0;
  uint16_t id;
  for (id = 1; id <= QEN_TABLE_COUNT; ++id) {
    void *table = NULL;
    QEN_get_info_table((const QENInfo *)handle, id, &table);
    if (table != NULL) ++count;
  }
  return count;
}

static size_t units_of(const xotSTRUniChar *s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int main(void) {
  xotSTRCharSet csid = 0;
  uint16_t code_page = 850;
  xotSTRHStr bytes, unicode;
  char text[64];
  xotSTRUniChar wide[64];
  static const xotSTRUniChar hello[] = {'H', 0x00E9, 'l', 'l', 'o', 0};
  static const xotSTRUniChar world[] = {',', ' ', 0x4E16, 0x754C, 0};
  size_t i;

  if (xoSTRCsidConv(&csid, &code_page, 0) != XOSTR_OK) return EXIT_FAILURE;
  printf("code page %u is CSID %d\n", code_page, csid);

  bytes = open_session(csid);
  unicode = open_session(XOSTR_CSID_UNICODE);
  if (bytes == 0 || unicode == 0) return EXIT_FAILURE;
  printf("sessions hold %d and %d tables\n", tables_in(bytes),
         tables_in(unicode));

  xoSTRCpy(bytes, text, "national ");
  xoSTRCat(bytes, text, "language strings");
  xoSTRnCat(bytes, text, " and more", 4);
  printf("bytes:   \"%s\" (%zu bytes)\n", text, strlen(text));

  xoSTRCpy(unicode, wide, hello);
  xoSTRCat(unicode, wide, world);
  printf("unicode:");
  for (i = 0; i < units_of(wide); ++i) printf(" U+%04X", wide[i]);
  printf(" (%zu units)\n", units_of(wide));

  xoSTRCloseStrSession(bytes);
  xoSTRCloseStrSession(unicode);
  return EXIT_SUCCESS;
}
