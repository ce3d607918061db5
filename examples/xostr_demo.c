/* A tour of the string interface: one byte session and one Unicode session,
 * strings copied, appended and measured in both forms. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xostr/engine.h"
#include "xostr/xostr.h"

/* A session on a bare record, for the calls that use no table. */
static xotSTRHStr open_plain_session(uint16_t csid) {
  uint16_t size = 0;
  QENInfo *record;
  if (QEN_get_info_size(&size) != QEN_OK) return 0;
  record = (QENInfo *)calloc(1, size);
  if (record == NULL) return 0;
  QEN_set_info_charset(record, csid, 0);
  return (xotSTRHStr)record;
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

  bytes = open_plain_session((uint16_t)csid);
  unicode = open_plain_session(XOSTR_CSID_UNICODE);
  if (bytes == 0 || unicode == 0) return EXIT_FAILURE;

  xoSTRCpy(bytes, text, "national ");
  xoSTRCat(bytes, text, "language strings");
  xoSTRnCat(bytes, text, " and more", 4);
  printf("bytes:   \"%s\" (%zu bytes)\n", text, strlen(text));

  xoSTRCpy(unicode, wide, hello);
  xoSTRCat(unicode, wide, world);
  printf("unicode:");
  for (i = 0; i < units_of(wide); ++i) printf(" U+%04X", wide[i]);
  printf(" (%zu units)\n", units_of(wide));

  free((void *)bytes);
  free((void *)unicode);
  return EXIT_SUCCESS;
}
