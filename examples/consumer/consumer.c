/* Uses an installed xostr: translates a word from Unicode into code page
 * 850, upper-cases it there and prints the bytes. Exits with 1, saying why,
 * when the table library was not found. */
#include <stdio.h>
#include <stdlib.h>

#include <xostr/xostr.h>

int main(void) {
  const uint16_t united_states = 1;
  /* "café" as Unicode code units. */
  const xotSTRUniChar word[] = {'c', 'a', 'f', 0x00E9, 0};
  char cp850[16];
  xotSTRHStr unicode = 0, dos = 0;
  xotSTATUS status;
  int i;

  printf("xostr %u.%u.%u\n", (unsigned)(xoSTRVersion() >> 16),
         (unsigned)((xoSTRVersion() >> 8) & 0xFF),
         (unsigned)(xoSTRVersion() & 0xFF));
  status = xoSTROpenStrSession(&unicode, &united_states, "enu", XOSTR_CSID_UNICODE);
  if (status == XOSTR_OK)
    status = xoSTROpenStrSession(&dos, &united_states, "enu", 9 /* code page 850 */);
  if (status == XOSTR_OK)
    status = xoSTRCpyXlate(dos, unicode, cp850, word, QEN_XLATE_TERMINATE);
  if (status == XOSTR_OK) status = xoSTRIUpr(dos, cp850);
  if (status == XOSTR_OK) {
    printf("caf\xC3\xA9 upper-cased in code page 850:");
    for (i = 0; cp850[i] != 0; ++i) printf(" %02X", (unsigned char)cp850[i]);
    putchar('\n');
  } else {
    fprintf(stderr, "consumer: %s\n", xoSTRStatusText(status));
  }
  xoSTRCloseStrSession(dos);
  xoSTRCloseStrSession(unicode);
  return status == XOSTR_OK ? EXIT_SUCCESS : EXIT_FAILURE;
}
