/* A tour of the string interface: one byte session and one Unicode session
 * for the United States and English, the tables they found, strings copied,
 * appended and measured in both forms, characters classified and upper-cased
 * through the tables, text translated into a code page, a line formatted and
 * a number parsed, and words sorted in the order of two locales. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xostr/engine.h"
#include "xostr/xostr.h"

/* Opens a session for an MS-DOS country code and a Windows language; without
 * a table library it still opens, with no tables. */
static xotSTRHStr open_locale(uint16_t country, const char *language,
                              xotSTRCharSet csid) {
  xotSTRHStr handle = 0;
  if (xoSTROpenStrSession(&handle, &country, language, csid) != XOSTR_OK)
    return 0;
  return handle;
}

/* A session for the United States and English. */
static xotSTRHStr open_session(xotSTRCharSet csid) {
  return open_locale(1, "enu", csid);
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

/* Prints a Unicode string (no surrogates) as UTF-8. */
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

/* Reads UTF-8 text of the BMP into a Unicode string of room units. */
static void from_utf8(xotSTRUniChar *out, size_t room, const char *in) {
  const unsigned char *p = (const unsigned char *)in;
  size_t n = 0;
  while (*p != 0 && n + 1 < room) {
    if (*p < 0x80) {
      out[n++] = *p++;
    } else if ((*p & 0xE0) == 0xC0) {
      out[n++] = (xotSTRUniChar)(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else {
      out[n++] = (xotSTRUniChar)(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) |
                                 (p[2] & 0x3F));
      p += 3;
    }
  }
  out[n] = 0;
}

/* The session the word comparison of qsort collates in. */
static xotSTRHStr sort_session;

/* Dictionary order: accents and case count for nothing, so that a letter
 * with a diacritic sorts with its base letter. */
static int by_collation(const void *a, const void *b) {
  int16_t order = 0;
  xoSTREqual(sort_session, *(const xotSTRUniChar *const *)a,
             *(const xotSTRUniChar *const *)b,
             XOSTR_COLLATE_IGNORE_CASE | XOSTR_COLLATE_IGNORE_LOW_BITS, &order);
  return order;
}

/* Sorts the words in the session's collation order and prints them. */
static void print_sorted(xotSTRHStr session, const char *title,
                         xotSTRUniChar words[][16], size_t count) {
  const xotSTRUniChar *order[8];
  size_t i;
  for (i = 0; i < count; ++i) order[i] = words[i];
  sort_session = session;
  qsort(order, count, sizeof order[0], by_collation);
  printf("%s:", title);
  for (i = 0; i < count; ++i) {
    putchar(' ');
    print_utf8(order[i]);
  }
  putchar('\n');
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

  /* Classification and case go through the session's tables for every
   * character outside ASCII. */
  printf("U+00E9 is %sa letter, U+4E16 is %sa word by itself\n",
         xoSTRIsalpha(unicode, &hello[1]) == XOSTR_TRUE ? "" : "not ",
         xoSTRIsforcebrk(unicode, &world[2]) == XOSTR_TRUE ? "" : "not ");
  from_utf8(wide, 64, "crème brûlée à Zürich");
  xoSTRIUpr(unicode, wide);
  printf("upper case: ");
  print_utf8(wide);
  putchar('\n');

  /* The same text in code page 850, through the translation table the
   * byte session is given on first use; then a line formatted and a number
   * with a decimal comma parsed in that session. */
  if (xoSTRCpyXlate(bytes, unicode, text, wide, 0) == XOSTR_OK) {
    char line[64];
    xotSTRSizeT written = 0;
    double price = 0;
    printf("in code page 850:");
    for (i = 0; text[i] != 0; ++i) printf(" %02X", (unsigned char)text[i]);
    putchar('\n');
    xoSTRAtof(bytes, "3,25 EUR", &price, ",");
    xoSTRSprintf(bytes, &written, line, "%u bytes, %-6s|%5.2f", (unsigned)strlen(text), "price",
                 price);
    printf("formatted: \"%s\" (%u bytes)\n", line, written);
  }

  {
    static const char *const list[] = {"zebra", "ärlig", "apa", "öl", "ångest", "avund"};
    xotSTRUniChar words[6][16];
    const size_t count = sizeof list / sizeof list[0];
    xotSTRHStr swedish = open_locale(46, "sve", XOSTR_CSID_UNICODE);
    for (i = 0; i < count; ++i) from_utf8(words[i], 16, list[i]);
    print_sorted(unicode, "sorted for English", words, count);
    if (swedish != 0) print_sorted(swedish, "sorted for Swedish", words, count);
    xoSTRCloseStrSession(swedish);
  }

  xoSTRCloseStrSession(bytes);
  xoSTRCloseStrSession(unicode);
  return EXIT_SUCCESS;
}
