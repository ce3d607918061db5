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
/* Closes a session and frees its tables; 0 is ignored (ordinal 1020). */
XOSTR_API xotSTATUS xoSTRCloseStrSession(xotSTRHStr hStr);
/* Stores a 0-ended list of the names of the translation (type 1) or
 * collation (type 2) tables on offer, of the session's character set, or of
 * every character set for session 0; only the newest revision is listed
 * (ordinal 1030). The names stay valid until xoSTRFreeTableList or the next
 * session opening or translation, whichever comes first. XOSTR_ERR_TABLE for
 * another type, or the status of reading the table library. */
XOSTR_API xotSTATUS xoSTRGetTableList(xotSTRHStr hStr, uint16_t TableType,
                                      const char ***ppTableNames);
/* Loads the table whose name pTableName (taken from a live table list) is
 * into the session's translation or collation slot, freeing the table there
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
