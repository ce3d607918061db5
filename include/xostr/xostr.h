/*
 * xostr: national-language string operations over sessions.
 *
 * A session binds a character set (a CSID), a country and a language to the
 * tables that serve them. Every call takes the session handle first, returns
 * an xotSTATUS and hands its results back through references. Strings are
 * zero-terminated runs of 16-bit units in a session whose CSID is 160
 * (Unicode) and of bytes in every other session.
 *
 * Every call is exported twice: under the name declared here (xoSTRCpy) and
 * under its upper-case export name (XOSTRCPY). Each call also has a fixed
 * ordinal; xoSTRExportByOrdinal and xoSTRExportByName resolve either.
 *
 * Threads (docs/threads.md): any number of threads may open, use and close
 * their own sessions, list and free table lists, and translate between
 * sessions at once, into the same target too: the first translation into a
 * session attaches its table safely against concurrent translations.
 * Calls that only read a session (character tests, comparison, collation,
 * searching, lengths, formatting, ...) may run on one session from several
 * threads at once. xoSTRSetTable and xoSTRCloseStrSession change a session:
 * the caller keeps other threads off that session while they run. Every
 * call that reads a session refuses with XOSTR_ERR_FAILED a handle that
 * names no open session (invented, closed, closed twice) without reading
 * through it. The
 * tokenizer's resume position and the number calls' working buffer are per
 * thread.
 */
#ifndef XOSTR_XOSTR_H
#define XOSTR_XOSTR_H

#include <stdint.h>

#if defined(__GNUC__)
#define XOSTR_API __attribute__((visibility("default")))
#else
#define XOSTR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Shared types ---------------------------------------------------- */

/* Result of every exported call; 0 is success, the high 16 bits are 0. */
typedef int32_t xotSTATUS;
/* Session handle: the address of the session record; 0 is no session. */
typedef uintptr_t xotSTRHStr;
/* Character-set identifier (CSID); 160 is Unicode, 256 is VEXOR. */
typedef int16_t xotSTRCharSet;
/* One 16-bit Unicode code unit. */
typedef uint16_t xotSTRUniChar;
/* A string argument: 16-bit units in a Unicode session, bytes otherwise.
 * It is an untyped address because a 16-bit string may lie at any address:
 * the library reads and writes its units without assuming alignment. */
typedef void *xotSTRUniStr;
/* A string argument that the call only reads. */
typedef const void *xotSTRConstUniStr;
/* A count or size in code units. */
typedef uint16_t xotSTRSizeT;
/* Truth value; 0 is false. */
typedef uint16_t xotBOOL;

/* The CSID whose sessions hold 16-bit Unicode strings. */
#define XOSTR_CSID_UNICODE 160
/* The CSID of the library's own multi-byte character set, VEXOR. */
#define XOSTR_CSID_VEXOR 256

/* ---- Status values --------------------------------------------------- */

/* The call did its work; for a character test: the property does not hold. */
#define XOSTR_OK ((xotSTATUS)0x0000)
/* The call failed: a required reference is absent, a locale has no mapping,
 * the translation engine failed, or formatted output is empty. */
#define XOSTR_ERR_FAILED ((xotSTATUS)0x0600)
/* Nothing was found: no code page row, no further break, word or token. */
#define XOSTR_ERR_NOT_FOUND ((xotSTATUS)0x0608)
/* A table could not be provided (unreadable, malformed, no memory, none for
 * the pair, or a lookup failure). */
#define XOSTR_ERR_TABLE ((xotSTATUS)0x060C)
/* A character test holds; not an error. */
#define XOSTR_TRUE ((xotSTATUS)0x060E)
/* The table library could not be opened anywhere in its search list. */
#define XOSTR_ERR_NO_LIBRARY ((xotSTATUS)0x0612)

/* A constant English text that says what a status means, for messages and
 * logs. It knows the XOSTR_ statuses above and, from engine.h, the engine
 * statuses (QEN_) and the outcome codes of a lookup (QEN_LOOKUP_): the three
 * sets share no value but 0, which means success in each, so one call
 * serves them all. Any other value gives "unknown status 0x" and its
 * hexadecimal digits, at least four ("unknown status 0x0601"); that text is
 * kept per thread and stays valid until the same thread calls again. Never
 * returns null. An addition beside the ordinal calls: it has no ordinal and
 * no upper-case export name. */
XOSTR_API const char *xoSTRStatusText(xotSTATUS Status);

/* ---- Version --------------------------------------------------------- */

/* The version of the library this header belongs to. A new patch level
 * changes no interface; while the major version is 0, a new minor version
 * may. */
#define XOSTR_VERSION_MAJOR 0
#define XOSTR_VERSION_MINOR 1 /* minor version of this header, 0 to 255 */
#define XOSTR_VERSION_PATCH 0 /* patch level of this header, 0 to 255 */
/* The header's version as one number, (major << 16) | (minor << 8) | patch,
 * the form that xoSTRVersion returns; a preprocessor condition may test it. */
#define XOSTR_VERSION                                                        \
  ((XOSTR_VERSION_MAJOR << 16) | (XOSTR_VERSION_MINOR << 8) |                \
   XOSTR_VERSION_PATCH)

/* The version of the library that runs, in the form of XOSTR_VERSION, so
 * that a program can tell which library it was loaded with. An addition
 * beside the ordinal calls, with no ordinal. */
XOSTR_API uint32_t xoSTRVersion(void);

/* ---- Flags that callers pass ------------------------------------------ */

/* ControlFlags of the translating copies. Bits 0x0001, 0x0002 and 0x0008
 * form the end mode. */
#define QEN_XLATE_EXACT 0x0001     /* end with neither terminator nor padding */
#define QEN_XLATE_TERMINATE 0x0002 /* end with a zero character */
#define QEN_XLATE_NOUNKCHAR 0x0004 /* drop untranslatable characters */
#define QEN_XLATE_PAD 0x0008       /* pad the rest of the count with zeros */

/* usFlags of the one-session conversion. */
#define XOSTR_CONV_UPPER 0x0001    /* upper case */
#define XOSTR_CONV_LOWER 0x0002    /* lower case; ignored with UPPER */
#define XOSTR_CONV_HALF 0x0004     /* half pitch */
#define XOSTR_CONV_FULL 0x0008     /* full pitch; ignored with HALF */
#define XOSTR_CONV_STRIPACC 0x0010 /* strip accents */

/* ---- Locale identification ------------------------------------------- */

/* Flag of xoSTRCsidConv that converts a CSID into a code page; any other
 * value converts a code page into a CSID. */
#define XOSTR_CSIDCONV_TO_PLATFORM 2

/* Converts between a CSID and a platform code page (ordinal 1660).
 * Flag 2: *pxoSTRCsid is read and its code page stored in *pPlatCsid; any
 * other Flag: *pPlatCsid is read and its CSID stored in *pxoSTRCsid.
 * XOSTR_ERR_NOT_FOUND when no row matches, XOSTR_ERR_FAILED when either
 * reference is absent; nothing is stored on failure. */
XOSTR_API xotSTATUS xoSTRCsidConv(xotSTRCharSet *pxoSTRCsid,
                                  uint16_t *pPlatCsid, uint16_t Flag);

/* ---- Sessions and tables ---------------------------------------------- */
/* The tables come from the table library "tablelib.tlb", searched for in the
 * directory that "Common Directory" of section "Korvo Applications" in
 * KORVO.INI names, the program's directory, the system data directory, the
 * current directory and the directory in KORVO_CLS, in that order. */

/* Table types of xoSTRGetTableList. */
#define XOSTR_TABLELIST_TRANSLATION 1 /* translation tables */
#define XOSTR_TABLELIST_COLLATION 2   /* collation tables */

/* Opens a session for an MS-DOS country code, a Windows language
 * abbreviation and a CSID, and stores its handle (ordinal 1010). The session
 * opens even without a table library; its slots are then empty.
 * XOSTR_ERR_FAILED with nothing stored when the country or language has no
 * mapping or a reference is absent; XOSTR_ERR_TABLE without memory. */
XOSTR_API xotSTATUS xoSTROpenStrSession(xotSTRHStr *phStr,
                                        const uint16_t *pCountry,
                                        const char *pLanguage,
                                        xotSTRCharSet CSId);
/* Closes a session and lets go of its tables (a table shared with other
 * sessions goes with the last of them); 0 is ignored (ordinal 1020).
 * XOSTR_ERR_FAILED for a handle that names no open session, a session
 * closed already among them. */
XOSTR_API xotSTATUS xoSTRCloseStrSession(xotSTRHStr hStr);
/* Stores a 0-ended list of the names of the translation (type 1) or
 * collation (type 2) tables on offer, of the session's character set, or of
 * every character set for session 0; only the newest revision is listed
 * (ordinal 1030). The names stay valid until the list is freed with
 * xoSTRFreeTableList. XOSTR_ERR_TABLE for another type, XOSTR_ERR_FAILED
 * for a handle that names no open session, or the status of reading the
 * table library. */
XOSTR_API xotSTATUS xoSTRGetTableList(xotSTRHStr hStr, uint16_t TableType,
                                      const char ***ppTableNames);
/* Loads the table whose name pTableName (taken from a live table list) is
 * into the session's translation or collation slot, letting go of the table there
 * before (ordinal 1040). The status of reading or loading on failure, the
 * session unchanged. */
XOSTR_API xotSTATUS xoSTRSetTable(xotSTRHStr hStr, const char *pTableName);
/* Releases a table list and with it the names; 0 is ignored (ordinal
 * 1050). */
XOSTR_API xotSTATUS xoSTRFreeTableList(const char **TableNames);

/* ---- Copying and concatenation ---------------------------------------- */
/* pString1 is the destination, pString2 the source; the destination must
 * have room for what is written. Counts are in code units. Each call returns
 * XOSTR_OK, or XOSTR_ERR_FAILED with nothing written when the session or a
 * string reference is absent. */

/* Copies the source and its terminator (ordinal 1080). */
XOSTR_API xotSTATUS xoSTRCpy(xotSTRHStr hStr, xotSTRUniStr pString1,
                             xotSTRConstUniStr pString2);
/* Writes exactly uCount units: the source's, then zeros; no terminator when
 * the source has uCount units or more (ordinal 1090). */
XOSTR_API xotSTATUS xoSTRnCpy(xotSTRHStr hStr, xotSTRUniStr pString1,
                              xotSTRConstUniStr pString2, xotSTRSizeT uCount);
/* Appends the source and a terminator to the destination (ordinal 1060). */
XOSTR_API xotSTATUS xoSTRCat(xotSTRHStr hStr, xotSTRUniStr pString1,
                             xotSTRConstUniStr pString2);
/* Appends at most uCount source units, then always a terminator
 * (ordinal 1070). */
XOSTR_API xotSTATUS xoSTRnCat(xotSTRHStr hStr, xotSTRUniStr pString1,
                              xotSTRConstUniStr pString2, xotSTRSizeT uCount);
/* Stores one zero unit of the session's width at pString (ordinal 1100). */
XOSTR_API xotSTATUS xoSTRTerm(xotSTRHStr hStr, xotSTRUniStr pString);

/* ---- Translating and converting ---------------------------------------- */
/* The translating copies name the target first: hStr1 and pString1 are the
 * target session and buffer, hStr2 and pString2 the source. On first use the
 * target session is given a translation table for the source's character
 * set, which it keeps. ControlFlags are the QEN_XLATE_ bits; with
 * QEN_XLATE_PAD the target session's fallback table is not used for the
 * call. No size is passed: the target must hold the whole result. Untranslated
 * characters become the target session's unknown character, or are dropped
 * with QEN_XLATE_NOUNKCHAR, and are no failure. XOSTR_ERR_FAILED: pString1
 * absent, source and target overlapping, or the translation failed (a bad
 * argument or end mode, no table, a result over 65535 bytes); a table that
 * cannot be attached keeps its own status (XOSTR_ERR_TABLE,
 * XOSTR_ERR_NO_LIBRARY). */

/* Translates the source and its terminator (ordinal 1110). */
XOSTR_API xotSTATUS xoSTRCpyXlate(xotSTRHStr hStr1, xotSTRHStr hStr2,
                                  xotSTRUniStr pString1,
                                  xotSTRConstUniStr pString2,
                                  uint16_t ControlFlags);
/* Translates at most uCount source characters; pads with one zero character
 * for each count the source leaves over, and writes no terminator when
 * uCount characters were translated, unless ControlFlags holds
 * QEN_XLATE_TERMINATE, which terminates instead of padding. The source is a
 * terminated string: in a Unicode session with a mark table the translation
 * looks at the unit after the last character counted, for marks that belong
 * to it (ordinal 1120). */
XOSTR_API xotSTATUS xoSTRnCpyXlate(xotSTRHStr hStr1, xotSTRHStr hStr2,
                                   xotSTRUniStr pString1,
                                   xotSTRConstUniStr pString2,
                                   xotSTRSizeT uCount, uint16_t ControlFlags);
/* The pitch calls copy the string unchanged, with its terminator; the same
 * address for both strings leaves it as it is. XOSTR_OK, or XOSTR_ERR_FAILED
 * with nothing written when the session or a string is absent. */
/* Half-pitch conversion (ordinal 1150). */
XOSTR_API xotSTATUS xoSTRHalf(xotSTRHStr hStr, xotSTRUniStr pString1,
                              xotSTRConstUniStr pString2);
/* Full-pitch conversion (ordinal 1160). */
XOSTR_API xotSTATUS xoSTRFull(xotSTRHStr hStr, xotSTRUniStr pString1,
                              xotSTRConstUniStr pString2);
/* Converts pString2 into pString1 by the XOSTR_CONV_ bits of usFlags, in the
 * order pitch, case, accents; the strings may be the same address. With none
 * of the five bits set nothing is written. XOSTR_OK, or XOSTR_ERR_FAILED with
 * nothing written when the session or a string is absent (ordinal 1170). */
XOSTR_API xotSTATUS xoSTRConv(xotSTRHStr hStr, xotSTRUniStr pString1,
                              xotSTRConstUniStr pString2, uint16_t usFlags);

/* ---- Numbers ------------------------------------------------------------ */
/* Parse the number at the start of a string: spaces and tabs skipped, one
 * sign, decimal digits accumulated in 32 bits with wrap-around. Only ASCII
 * takes part; in a Unicode session the first unit of 0x80 or above ends the
 * text, and only the first 255 units are looked at. Each thread has its own
 * 256-byte working buffer for these calls. Each
 * returns XOSTR_OK, or XOSTR_ERR_FAILED with nothing stored when the session
 * or a reference is absent. */

/* *pVal = the low 16 bits of the integer (ordinal 1240). */
XOSTR_API xotSTATUS xoSTRAtoi(xotSTRHStr hStr, xotSTRConstUniStr pString,
                              int16_t *pVal);
/* *pVal = the 32-bit integer (ordinal 1250). */
XOSTR_API xotSTATUS xoSTRAtol(xotSTRHStr hStr, xotSTRConstUniStr pString,
                              int32_t *pVal);
/* *pVal = the real number at the start of the string, after any white space
 * (0x09 to 0x0D, 0x20); 0.0 when there is none. Decimal form only: "inf",
 * "nan" and hexadecimal forms are no numbers; an exponent counts only with
 * its digits. Beyond the range of a double: +/- infinity, or 0 with the
 * sign. The character at pDecSep (a unit in a Unicode session, even one of
 * 0x80 or above; a byte otherwise) is read as the decimal point, and so is
 * "."; in a byte session too only the first 255 bytes are looked at
 * (ordinal 1260). */
XOSTR_API xotSTATUS xoSTRAtof(xotSTRHStr hStr, xotSTRConstUniStr pString,
                              double *pVal, xotSTRConstUniStr pDecSep);

/* ---- Formatted output --------------------------------------------------- */
/* Formats the values after pFormat into pOutput, printf-style, and stores the
 * number of units written, terminator not counted, in *pCount (export
 * "_XOSTRSPRINTF", ordinal 1661). Output and format are strings of the
 * session's form; the output must have room for the result, which stops at
 * 65535 units before its terminator.
 * A directive is "%", flags, width digits, "." and precision digits, a size
 * prefix and the type letter; there is no "*". The values, in order:
 * d i o u x X a 16-bit value (passed as int; "h" the same), or a 32-bit one
 * with "l" or "L" (passed as long); e E f g G a double; c a character
 * (passed as int: a byte, or a 16-bit unit in a Unicode session); s a string
 * of the session's form (a null one is empty); p an address, written as "0x"
 * and lower-case hex digits; n takes an address and writes nothing anywhere.
 * Byte session: the flags "-", "+", " ", "#" and "0" in any number; "%%"
 * writes "%". Unicode session: at most one of "-", "+", " ", "#"; a leading
 * "0" is a width digit that pads numbers with zeros ("%05d" gives "00042");
 * the type letter is the unit's low byte; "%%" writes "%%"; for s and c the
 * width and precision wrap at 16 bits and 65535 is none; the text of one
 * numeric conversion is cut at 255 bytes.
 * Width and precision digits of numeric conversions saturate at 65535.
 * A directive that does not parse writes its "%" and takes no value; what follows
 * the "%" is read again as text. XOSTR_ERR_FAILED when the session or a
 * reference is absent (nothing written or stored) or when the result is
 * empty (its count, 0, is stored). */
XOSTR_API xotSTATUS xoSTRSprintf(xotSTRHStr hStr, xotSTRSizeT *pCount,
                                 xotSTRUniStr pOutput,
                                 xotSTRConstUniStr pFormat, ...);

/* ---- Run-length coding -------------------------------------------------- */
/* A run is a stretch of 16-bit units that share their high byte; it is kept
 * as the units' low bytes and the shared high byte. These calls take no
 * session. Units whose low byte is 0 do not survive: the 0 byte ends the run
 * when it is decoded. */

/* Takes the run at *ppUni, at most BuffSize units: writes their low bytes
 * and a zero byte to pCvtBuffer (which holds BuffSize + 1 bytes), advances
 * *ppUni past them, and stores the count in *pBytesWritten and the high byte
 * in *pHighByte. At the terminator: count 0 and high byte 0. XOSTR_OK, or
 * XOSTR_ERR_FAILED with nothing written when a reference is absent
 * (ordinal 1670). */
XOSTR_API xotSTATUS xoSTRRunLenEncode(uint8_t *pCvtBuffer,
                                      xotSTRConstUniStr *ppUni,
                                      xotSTRSizeT BuffSize,
                                      xotSTRSizeT *pBytesWritten,
                                      uint16_t *pHighByte);
/* Writes HighByte * 256 + byte for each run byte up to its zero byte, at most
 * NumBytes of them, then a zero unit. XOSTR_OK, or XOSTR_ERR_FAILED with
 * nothing written when a reference is absent (ordinal 1680). */
XOSTR_API xotSTATUS xoSTRRunLenDecode(xotSTRUniStr pUni,
                                      const uint8_t *pEncodedData,
                                      xotSTRSizeT NumBytes, uint16_t HighByte);

/* ---- Lengths and character tests -------------------------------------- */
/* Lengths count code units (bytes in a byte session, so a multi-byte
 * character counts as its bytes) and use no table. They return XOSTR_OK, or
 * XOSTR_ERR_FAILED with nothing stored when the session or a reference is
 * absent or the count does not fit in 16 bits. */

/* Stores the number of units before the terminator (ordinal 1480). */
XOSTR_API xotSTATUS xoSTRLen(xotSTRHStr hStr, xotSTRConstUniStr pString,
                             xotSTRSizeT *pLen);
/* Stores the bytes the string occupies, terminator included
 * (ordinal 1490). */
XOSTR_API xotSTATUS xoSTRLenBytes(xotSTRHStr hStr, xotSTRConstUniStr pString,
                                  xotSTRSizeT *pLen);
/* Stores the bytes of min(length + 1, uCount) units: at most uCount units,
 * the terminator counted when it lies within them (ordinal 1500). */
XOSTR_API xotSTATUS xoSTRnLenBytes(xotSTRHStr hStr, xotSTRConstUniStr pString,
                                   xotSTRSizeT uCount, xotSTRSizeT *pLen);
/* Stores the size of a terminator: 2 in a Unicode session, 1 otherwise
 * (ordinal 1510). */
XOSTR_API xotSTATUS xoSTRSizeofNull(xotSTRHStr hStr, xotSTRSizeT *pLen);

/* Character tests on the character at pChar: XOSTR_TRUE (not 0!) when it
 * has the property, XOSTR_OK (0) when it has not, XOSTR_ERR_FAILED for an
 * absent session or pChar. An ASCII character (a unit below 0x80; in a byte
 * session the first byte decides, so a VEXOR group byte is an ASCII control
 * character) is classified by the classes of the POSIX locale; any other by
 * the session's property table. A character the table gives no property
 * word, or any character of a session without one, has no properties. */

/* Letter (ordinal 1520). */
XOSTR_API xotSTATUS xoSTRIsalpha(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Letter or decimal digit (ordinal 1530). */
XOSTR_API xotSTATUS xoSTRIsalnum(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* A unit below 0x80; no table is consulted (ordinal 1550). */
XOSTR_API xotSTATUS xoSTRIsascii(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Control character (ordinal 1570). */
XOSTR_API xotSTATUS xoSTRIscntrl(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Decimal digit (ordinal 1580). */
XOSTR_API xotSTATUS xoSTRIsdigit(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Lower-case letter (ordinal 1590). */
XOSTR_API xotSTATUS xoSTRIslower(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Punctuation (ordinal 1600). */
XOSTR_API xotSTATUS xoSTRIspunct(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* White space (ordinal 1610). */
XOSTR_API xotSTATUS xoSTRIsspace(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* A character that is a word by itself, such as an ideograph; never an
 * ASCII character (ordinal 1620). */
XOSTR_API xotSTATUS xoSTRIsforcebrk(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Upper-case letter (ordinal 1630). */
XOSTR_API xotSTATUS xoSTRIsupper(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Hexadecimal digit (ordinal 1640). */
XOSTR_API xotSTATUS xoSTRIsxdigit(xotSTRHStr hStr, xotSTRConstUniStr pChar);
/* Always XOSTR_OK: no character counts as a lead byte; reads nothing
 * (ordinal 1650). */
XOSTR_API xotSTATUS xoSTRIsleadbyte(xotSTRHStr hStr, xotSTRConstUniStr pChar);

/* ---- Searching and tokenizing ------------------------------------------- */
/* Searches work on code units and use no table: a multi-byte character is
 * neither found nor stepped over as one unit. A position (ppString) is the
 * address of a variable holding a string address; a search stores its
 * answer there, the null address when it finds nothing. A character set
 * (pChars) is a string whose units are the members. The calls return
 * XOSTR_OK (xoSTRTok: see there), or XOSTR_ERR_FAILED with nothing stored
 * when the session, a reference or the position's string is absent. */

/* Finds the first unit equal to the unit at pChar; searching for 0 finds the
 * terminator (ordinal 1290). */
XOSTR_API xotSTATUS xoSTRChr(xotSTRHStr hStr, xotSTRUniStr *ppString,
                             xotSTRConstUniStr pChar);
/* Finds the last unit equal to the unit at pChar; searching for 0 finds the
 * terminator (ordinal 1300). */
XOSTR_API xotSTATUS xoSTRrChr(xotSTRHStr hStr, xotSTRUniStr *ppString,
                              xotSTRConstUniStr pChar);
/* Stores the number of leading units of pString that are not in pChars;
 * XOSTR_ERR_FAILED when it does not fit in 16 bits (ordinal 1330). */
XOSTR_API xotSTATUS xoSTRcSpn(xotSTRHStr hStr, xotSTRConstUniStr pString,
                              xotSTRConstUniStr pChars, xotSTRSizeT *pIndex);
/* Stores the number of leading units of pString that are in pChars; 0 for
 * an empty set; XOSTR_ERR_FAILED when it does not fit in 16 bits
 * (ordinal 1340). */
XOSTR_API xotSTATUS xoSTRSpn(xotSTRHStr hStr, xotSTRConstUniStr pString,
                             xotSTRConstUniStr pChars, xotSTRSizeT *ptIndex);
/* Finds the first occurrence of pString2; an empty pString2 leaves the
 * position as it is (ordinal 1350). */
XOSTR_API xotSTATUS xoSTRStr(xotSTRHStr hStr, xotSTRUniStr *ppString1,
                             xotSTRConstUniStr pString2);
/* Advances the position by one unit unless it is at the terminator
 * (ordinal 1390). */
XOSTR_API xotSTATUS xoSTRNext(xotSTRHStr hStr, xotSTRUniStr *ppString);
/* Moves the position back by one unit, unchecked: the caller keeps it
 * inside the string (ordinal 1400). */
XOSTR_API xotSTATUS xoSTRPrev(xotSTRHStr hStr, xotSTRUniStr *ppString);
/* Finds the first unit that is in pChars (ordinal 1410). */
XOSTR_API xotSTATUS xoSTRPbrk(xotSTRHStr hStr, xotSTRUniStr *ppString,
                              xotSTRConstUniStr pChars);
/* Cuts a string into tokens in place, pChars being the delimiters: the
 * first call passes the string in *ppString, the following ones a null
 * *ppString to go on from where the last call stopped. Stores the token's
 * start and answers XOSTR_OK, the delimiter after the token overwritten
 * with 0; stores null and answers XOSTR_ERR_NOT_FOUND when no token is
 * left, and answers XOSTR_ERR_NOT_FOUND at once, storing nothing, when there
 * is nothing to go on with. The resume position is one per thread, shared
 * by every session: tokenizing two strings in turn in one thread goes on in
 * whichever was scanned last (ordinal 1420). */
XOSTR_API xotSTATUS xoSTRTok(xotSTRHStr hStr, xotSTRUniStr *ppString,
                             xotSTRConstUniStr pChars);

/* ---- Word and line breaking --------------------------------------------- */
/* Positions move by code units. A word is a run of characters for which
 * xoSTRIsalnum holds; a character for which xoSTRIsforcebrk holds is a word
 * by itself. The position is changed only on XOSTR_OK; XOSTR_ERR_NOT_FOUND
 * means there is no further break or word that way; XOSTR_ERR_FAILED, with
 * nothing changed, an absent session, reference or position. */

/* Moves past one unbreakable piece: opening brackets "([{", one word, one
 * forced-break character or one other character, then closing punctuation
 * "),.]}". The piece that reaches the end of the string is not reported
 * (XOSTR_ERR_NOT_FOUND): the end is the last break (ordinal 1360). */
XOSTR_API xotSTATUS xoSTRLineBrk(xotSTRHStr hStr, xotSTRUniStr *ppString);
/* Moves to the start of the next word; XOSTR_ERR_NOT_FOUND when none
 * follows (ordinal 1370). */
XOSTR_API xotSTATUS xoSTRNextWord(xotSTRHStr hStr, xotSTRUniStr *ppString);
/* Moves back to the start of the previous word, never before pStrStart, the
 * start of the same string; XOSTR_ERR_FAILED when the position lies before
 * pStrStart or between two of its units (ordinal 1380). */
XOSTR_API xotSTATUS xoSTRPrevWord(xotSTRHStr hStr, xotSTRUniStr *ppString,
                                  xotSTRConstUniStr pStrStart);

/* ---- Comparison and collation ------------------------------------------- */
/* *pCmpValue receives -1 when the first string sorts before the second, 0
 * when they are equal and 1 when it sorts after. The strings are walked one
 * code unit at a time, a multi-byte character being several steps. Each call
 * returns XOSTR_OK, or XOSTR_ERR_FAILED with nothing stored when the session,
 * a string or pCmpValue is absent. */

/* usFlags of xoSTREqual and xoSTRnEqual. Bit 0x0002 is accepted and has no
 * effect; the other bits are ignored. */
/* Collation values lose bits 0 and 1: ASCII letters that differ only in case
 * compare equal, unless the collation table asks for capitals to weigh
 * 0x2000. */
#define XOSTR_COLLATE_IGNORE_CASE 0x0001
/* Collation values lose bits 2 to 9. */
#define XOSTR_COLLATE_IGNORE_LOW_BITS 0x0004
/* ASCII digits sort after the ASCII letters instead of before them. */
#define XOSTR_COLLATE_DIGITS_LAST 0x0008

/* Compares by unsigned code-unit value (ordinal 1430). */
XOSTR_API xotSTATUS xoSTRCmp(xotSTRHStr hStr, xotSTRConstUniStr pString1,
                             xotSTRConstUniStr pString2, int16_t *pCmpValue);
/* Compares by code-unit value, looking at no more than uCount units; a
 * count of 0 gives 0 (ordinal 1440). */
XOSTR_API xotSTATUS xoSTRnCmp(xotSTRHStr hStr, xotSTRConstUniStr pString1,
                              xotSTRConstUniStr pString2, xotSTRSizeT uCount,
                              int16_t *pCmpValue);
/* Compares by collation: position by position, the first position whose
 * collation values differ decides; a string that ends first sorts first.
 * ASCII takes built-in values (apostrophe, hyphen and space, then digits,
 * then letters with a small letter before its capital, then the other
 * printable characters); every other character takes its value from the
 * session's collation table. One the table has no target for sorts after
 * every built-in value; one that gets no value at all (no collation table,
 * a failed lookup) sorts after every valued character, by code value among
 * its like (ordinal 1470). */
XOSTR_API xotSTATUS xoSTREqual(xotSTRHStr hStr, xotSTRConstUniStr pString1,
                               xotSTRConstUniStr pString2, uint16_t usFlags,
                               int16_t *pCmpValue);
/* xoSTREqual over no more than uCount positions: no character is read past
 * the count; a count of 0 gives 0 (ordinal 1471). */
XOSTR_API xotSTATUS xoSTRnEqual(xotSTRHStr hStr, xotSTRConstUniStr pString1,
                                xotSTRConstUniStr pString2, uint16_t usFlags,
                                xotSTRSizeT uCount, int16_t *pCmpValue);
/* Writes a sort key of the string: bytes that order as xoSTREqual with the
 * same usFlags orders the strings. A key ends with a zero byte, the only
 * one it holds, so strcmp orders keys, and so does memcmp over the length
 * of the shorter key, its zero byte counted. Equal keys mean equal strings
 * by xoSTREqual. A key takes 1 to 8 bytes for each code unit (1 for ASCII
 * letters and digits, 6 for a character that gets no collation value) and
 * the zero byte; keys are for comparing with keys made by the same library
 * version and tables, not for storing.
 * *pKeySize is read as the size of pKey in bytes and receives the key's
 * size, zero byte counted. When the key does not fit, the call returns
 * XOSTR_ERR_FAILED after writing as much of it as leaves room for a closing
 * zero byte (nothing when *pKeySize is 0, and pKey may then be null); the
 * size stored is then the size needed, or 0xFFFFFFFF for a key that no
 * 32-bit size can hold. XOSTR_ERR_FAILED with nothing stored when the
 * session, the string or pKeySize is absent, or pKey is absent while
 * *pKeySize is not 0. An addition beside the numbered calls: it has no
 * ordinal. */
XOSTR_API xotSTATUS xoSTRSortKey(xotSTRHStr hStr, xotSTRConstUniStr pString,
                                 uint16_t usFlags, uint8_t *pKey,
                                 uint32_t *pKeySize);

/* ---- Case and accent mapping -------------------------------------------- */
/* The string is rewritten in place, one code unit at a time; its length never
 * changes. ASCII letters are mapped directly; every unit outside 0x20 to
 * 0x7F takes the first unit of the mapping of the character that begins
 * there, by the session's case table. A unit the table does not map, or
 * maps to 0, stays as it is. Each call returns XOSTR_OK, or
 * XOSTR_ERR_FAILED with nothing written when the session or the string is
 * absent. */

/* Upper-cases a string in place (ordinal 2). */
XOSTR_API xotSTATUS xoSTRIUpr(xotSTRHStr hStr, xotSTRUniStr pString);
/* Lower-cases a string in place (ordinal 4). */
XOSTR_API xotSTATUS xoSTRILwr(xotSTRHStr hStr, xotSTRUniStr pString);

/* ---- Library frame ----------------------------------------------------- */

/* Exit entry (export "WEP", ordinal 1): the exit kind is ignored; the
 * library releases nothing of its own and returns 1. */
XOSTR_API int16_t WEP(int16_t nExitType);

/* Any exported entry, as the export table holds it; cast it to the call's
 * own type before calling. */
typedef void (*xotSTRProc)(void);

/* One row of the export table. */
typedef struct xotSTRExport {
  uint16_t Ordinal;       /* the call's fixed ordinal */
  const char *ExportName; /* upper-case export name, "XOSTRCPY" */
  const char *CallName;   /* name of the call, "xoSTRCpy" */
  xotSTRProc Address;     /* the entry itself */
} xotSTRExport;

/* The export row of an ordinal, or 0 when no entry has that ordinal. */
XOSTR_API const xotSTRExport *xoSTRExportByOrdinal(uint16_t Ordinal);
/* The export row of an export name (exact, upper case), or 0. */
XOSTR_API const xotSTRExport *xoSTRExportByName(const char *pExportName);

#ifdef __cplusplus
}
#endif

#endif /* XOSTR_XOSTR_H */
