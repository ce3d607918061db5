/* A first program with xostr: a sentence stored in code page 850 (the
 * Western European code page of DOS) shown as UTF-8 and upper-cased, and a
 * word list sorted the English way and the Swedish way. Everything that
 * looks at characters needs the table library, tablelib.tlb; without one the
 * program says where it looked and exits with status 1. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xostr/xostr.h"

/* "Grüße aus Zürich: crème brûlée für alle" as code page 850 stores it. */
static const char sentence_850[] =
    "Gr\x81\xE1" "e aus Z\x81rich: cr\x8Ame br\x96l\x82" "e f\x81r alle";

/* Prints a string of 16-bit Unicode units (no surrogate pairs) as UTF-8. */
static void print_utf8(const xotSTRUniChar *s) {
  for (; *s != 0; ++s) {
    if (*s < 0x80) {
      putchar(*s);
    } else if (*s < 0x800) {
      putchar(0xC0 | (*s >> 6));
      putchar(0x80 | (*s & 0x3F));
    } else {
      putchar(0xE0 | (*s >> 12));
      putchar(0x80 | ((*s >> 6) & 0x3F));
      putchar(0x80 | (*s & 0x3F));
    }
  }
}

/* Reads UTF-8 text (characters of up to three bytes) into at most room
 * 16-bit units, the terminator included. */
static void from_utf8(xotSTRUniChar *out, size_t room, const char *in) {
  const unsigned char *p = (const unsigned char *)in;
  size_t n = 0;
  while (*p != 0 && n + 1 < room) {
    if (*p < 0x80) {
      out[n++] = *p++;
    } else if ((*p & 0xE0) == 0xC0 && p[1] != 0) {
      out[n++] = (xotSTRUniChar)(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if ((*p & 0xF0) == 0xE0 && p[1] != 0 && p[2] != 0) {
      out[n++] = (xotSTRUniChar)(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) |
                                 (p[2] & 0x3F));
      p += 3;
    } else {
      ++p; /* not a character this program reads */
    }
  }
  out[n] = 0;
}

/* Says where the table library was looked for. */
static void explain_missing_tables(void) {
  const char *system_dir = getenv("XOSTR_SYSTEM_DIR");
  const char *korvo_cls = getenv("KORVO_CLS");
  fprintf(stderr,
          "xostr_demo: no table library (tablelib.tlb) was found. Looked in:\n"
          "  the directory that \"Common Directory\" in KORVO.INI names\n"
          "  the directory of this program\n"
          "  the system data directory: %s\n"
          "  the current directory\n"
          "  $KORVO_CLS: %s\n"
          "Put tablelib.tlb into one of them, or point XOSTR_SYSTEM_DIR at the\n"
          "directory that holds it.\n",
          system_dir != NULL && *system_dir != '\0'
              ? system_dir
              : "share/xostr of the install tree, else the one chosen at build",
          korvo_cls != NULL ? korvo_cls : "(not set)");
}

/* Opens a session for an MS-DOS country code, a Windows language
 * abbreviation and a character set; 0 on failure, with the reason printed. */
static xotSTRHStr open_session(uint16_t country, const char *language,
                               xotSTRCharSet csid) {
  xotSTRHStr session = 0;
  const xotSTATUS status = xoSTROpenStrSession(&session, &country, language, csid);
  if (status != XOSTR_OK) {
    fprintf(stderr, "xostr_demo: no session for %u/%s: %s\n", country, language,
            xoSTRStatusText(status));
    return 0;
  }
  return session;
}

/* The session whose collation the comparison of qsort follows. */
static xotSTRHStr sort_session;

/* Dictionary order: case and accents count only where the words are
 * otherwise equal, so a letter with an accent sorts with its base letter
 * (unless the language has letters of its own, like Swedish). */
static int by_collation(const void *a, const void *b) {
  int16_t order = 0;
  xoSTREqual(sort_session, *(const xotSTRUniChar *const *)a,
             *(const xotSTRUniChar *const *)b,
             XOSTR_COLLATE_IGNORE_CASE | XOSTR_COLLATE_IGNORE_LOW_BITS, &order);
  return order;
}

#define WORDS 6
#define WORD_ROOM 16

/* Sorts the words in the session's order and prints them. */
static void print_sorted(xotSTRHStr session, const char *title,
                         xotSTRUniChar words[WORDS][WORD_ROOM]) {
  const xotSTRUniChar *order[WORDS];
  size_t i;
  for (i = 0; i < WORDS; ++i) order[i] = words[i];
  sort_session = session;
  qsort(order, WORDS, sizeof order[0], by_collation);
  printf("%-20s", title);
  for (i = 0; i < WORDS; ++i) {
    putchar(' ');
    print_utf8(order[i]);
  }
  putchar('\n');
}

int main(void) {
  static const char *const list[WORDS] = {"zebra", "\xC3\xA4rlig", "apa",
                                          "\xC3\xB6l", "\xC3\xA5ngest", "avund"};
  xotSTRUniChar words[WORDS][WORD_ROOM];
  uint16_t code_page = 850;
  xotSTRCharSet csid_850 = 0;
  xotSTRHStr dos, unicode, swedish;
  const char **names = NULL;
  char upper[sizeof sentence_850];
  xotSTRUniChar shown[sizeof sentence_850];
  xotSTATUS status;
  size_t i;

  printf("xostr %d.%d.%d\n", XOSTR_VERSION_MAJOR, XOSTR_VERSION_MINOR,
         XOSTR_VERSION_PATCH);

  /* Sessions open even without tables; asking for the table list tells
   * whether the table library was found. */
  status = xoSTRGetTableList(0, XOSTR_TABLELIST_TRANSLATION, &names);
  xoSTRFreeTableList(names);
  if (status == XOSTR_ERR_NO_LIBRARY) {
    explain_missing_tables();
    return EXIT_FAILURE;
  }

  /* Character sets are named by CSID; code page 850 has one of its own. */
  if (xoSTRCsidConv(&csid_850, &code_page, 0) != XOSTR_OK) return EXIT_FAILURE;
  dos = open_session(1, "enu", csid_850);                  /* United States */
  unicode = open_session(1, "enu", XOSTR_CSID_UNICODE);
  swedish = open_session(46, "sve", XOSTR_CSID_UNICODE);   /* Sweden */
  if (dos == 0 || unicode == 0 || swedish == 0) return EXIT_FAILURE;

  /* Translation names the target session first, then the source. */
  status = xoSTRCpyXlate(unicode, dos, shown, sentence_850, 0);
  if (status != XOSTR_OK) {
    fprintf(stderr, "xostr_demo: translation failed: %s\n", xoSTRStatusText(status));
    return EXIT_FAILURE;
  }
  printf("code page 850 bytes: ");
  for (i = 0; i < 6; ++i) printf("%02X ", (unsigned char)sentence_850[i]);
  printf("...\nshown as UTF-8:      ");
  print_utf8(shown);

  /* Case changes in place, in the session's own character set; a letter
   * without a capital of one character (the sharp s) stays as it is. */
  memcpy(upper, sentence_850, sizeof upper);
  xoSTRIUpr(dos, upper);
  xoSTRCpyXlate(unicode, dos, shown, upper, 0);
  printf("\nupper-cased:         ");
  print_utf8(shown);
  printf("\n\n");

  for (i = 0; i < WORDS; ++i) from_utf8(words[i], WORD_ROOM, list[i]);
  print_sorted(unicode, "sorted for English:", words);
  print_sorted(swedish, "sorted for Swedish:", words);

  xoSTRCloseStrSession(swedish);
  xoSTRCloseStrSession(unicode);
  xoSTRCloseStrSession(dos);
  return EXIT_SUCCESS;
}
