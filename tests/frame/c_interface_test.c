/* Both public headers compile as strict C99, and a C program can use the
 * shared library through them. Exits non-zero on the first failed check. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xostr/engine.h"
#include "xostr/xostr.h"

/* The do-while makes the macro a single statement that takes a semicolon. Its return leaves the
   function that uses it, so that function must return an int; in main it ends the program. */
#define CHECK(cond)                                            \
  do {                                                         \
    if (!(cond)) {                                             \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
      return EXIT_FAILURE;                                     \
    }                                                          \
  } while (0)

int main(void) {
  uint16_t size = 0;
  QENInfo *record;
  xotSTRHStr session;
  char text[16];
  xotSTRCharSet csid = 0;
  uint16_t code_page = 1252;
  const xotSTRExport *row;
  const uint16_t country = 1;
  xotSTRHStr opened = 0;
  const void *found[1];
  uint16_t charsets[2];

  CHECK(QEN_get_info_size(&size) == QEN_OK && size == sizeof(QENInfo));
  record = (QENInfo *)calloc(1, size);
  CHECK(record != NULL);
  CHECK(QEN_set_info_charset(record, 850, 0) == QEN_OK);
  /* A record built by hand is no open session. */
  CHECK(xoSTRCpy((xotSTRHStr)record, text, "xo") == XOSTR_ERR_FAILED);

  CHECK(xoSTROpenStrSession(&session, &country, "enu", 850) == XOSTR_OK);
  CHECK(xoSTRCpy(session, text, "xo") == XOSTR_OK);
  /* This appends to what the copy left, so the order matters: "xo" and then "STR" fill six of the
     16 bytes, terminator included. */
  CHECK(xoSTRCat(session, text, "STR") == XOSTR_OK);
  CHECK(strcmp(text, "xoSTR") == 0);
  CHECK(xoSTRCloseStrSession(session) == XOSTR_OK);

  /* The charset is the output here: code page 1252 goes in and 82 comes back, so the initial 0
     cannot pass. */
  CHECK(xoSTRCsidConv(&csid, &code_page, 0) == XOSTR_OK && csid == 82);

  row = xoSTRExportByOrdinal(1080);
  CHECK(row != NULL && strcmp(row->ExportName, "XOSTRCPY") == 0);
  /* The limit of 10 exceeds the four bytes of the literal, so the count has to stop at 0x80, after
     A and B. */
  CHECK(QENINT_ascii_bytesINT((const uint8_t *)"AB\x80", 10) == 2);
  CHECK(sizeof QENINT_vexor_leadbyte_table == 1234);

  CHECK(xoSTROpenStrSession(&opened, &country, "enu", 850) == XOSTR_OK);
  /* The handle of an open session is read as the address of its engine record, whose CSID is the
     charset given to the open. */
  CHECK(opened != 0 && ((const QENInfo *)opened)->CSID == 850);
  CHECK(xoSTRCloseStrSession(opened) == XOSTR_OK);
  CHECK(QEN_find_tables(NULL, 324, 1, 4, 850, 0, "US", "en", found) ==
        QEN_ERR_BAD_ARG);
  CHECK(QEN_get_table_xlate_charsets(NULL, charsets) == QEN_ERR_BAD_ARG);

  CHECK(strcmp(xoSTRStatusText(XOSTR_OK), "success") == 0);
  CHECK(strcmp(xoSTRStatusText(0x0601), "unknown status 0x0601") == 0);
  CHECK(xoSTRVersion() == XOSTR_VERSION);

  free(record);
  return EXIT_SUCCESS;
}
