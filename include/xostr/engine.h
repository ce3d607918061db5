/*
 * xostr engine: the session record and its accessors, the VEXOR character
 * model, and (as they are built) table selection, lookup and conversion.
 *
 * Engine routines return a QEN_STATUS. A reference counts as absent only when
 * it is a null pointer.
 */
#ifndef XOSTR_ENGINE_H
#define XOSTR_ENGINE_H

#include <stdint.h>

#include "xostr/xostr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Engine status values --------------------------------------------- */

/* The result of every engine routine. */
typedef uint16_t QEN_STATUS;

/* The routine did its work. */
#define QEN_OK ((QEN_STATUS)0x0000)
/* A required reference is absent, a count that must not be 0 is 0, or a
 * TableID lies outside 1 to 18. */
#define QEN_ERR_BAD_ARG ((QEN_STATUS)0xABAD)
/* A string result needs more room than the target has; the size needed is
 * still stored. */
#define QEN_ERR_TARGET_SIZE ((QEN_STATUS)0xA000)
/* The table an operation needs is absent, malformed or of another class. */
#define QEN_ERR_NO_TABLE ((QEN_STATUS)0xA006)
/* A table header's signature is neither "T3" nor "3T". */
#define QEN_ERR_BAD_TABLE ((QEN_STATUS)0xA007)
/* No table header matched a selection. */
#define QEN_NOT_FOUND ((QEN_STATUS)0x1007)

/* The engine revision that QEN_revision reports. */
#define QEN_ENGINE_REVISION 0x0100

/* ---- Table identifiers ------------------------------------------------ */
/* A slot of the session record is addressed by its TableID, which equals the
 * TableClass of the tables it holds. */

#define QEN_TABLE_TRANSLATION 1 /* translation between two character sets */
#define QEN_TABLE_LEADBYTE 2 /* lead bytes of double-byte characters */
#define QEN_TABLE_UNICODE_NSM 3 /* Unicode non-spacing marks */
#define QEN_TABLE_COLLATE 4 /* collation values */
#define QEN_TABLE_COLLATE_2TO1 5 /* two characters that collate as one */
#define QEN_TABLE_COMPOSE 6 /* key sequences that compose characters */
#define QEN_TABLE_TO_HALFPITCH 7 /* conversion to half pitch */
#define QEN_TABLE_TO_FULLPITCH 8 /* conversion to full pitch */
#define QEN_TABLE_TO_UPPERCASE 9 /* conversion to upper case */
#define QEN_TABLE_TO_LOWERCASE 10 /* conversion to lower case */
#define QEN_TABLE_PRE_TO_COMP 11 /* precomposed characters to composed ones */
#define QEN_TABLE_COMP_TO_PRE 12 /* composed characters to precomposed ones */
#define QEN_TABLE_PROPERTY 13 /* character properties */
#define QEN_TABLE_FALLBACK 14 /* fallback translation */
#define QEN_TABLE_STRIP_ACCENTS 15 /* accent stripping */
#define QEN_TABLE_COLLATE_1TO2 16 /* one character that collates as two */
#define QEN_TABLE_CSID_STR2VAL 17 /* character-set names to CSIDs */
#define QEN_TABLE_CSID_VAL2STR 18 /* CSIDs to character-set names */
#define QEN_TABLE_COUNT 18 /* the number of table identifiers */

/* ---- Session record --------------------------------------------------- */

/* The engine's view of one string session. A session handle is the address
 * of one of these. The slots are in record order, which differs from TableID
 * order; address them through QEN_get_info_table and QEN_set_info_table. */
typedef struct QENInfo {
  uint16_t CSID;             /* the session's character set */
  uint8_t OptimizationGroup; /* VEXOR group whose group byte may be left out */
  uint32_t UserData;         /* the owner's value, never interpreted */
  const void *Unkchar;       /* stand-in for untranslatable characters */
  void *LeadByteTable;       /* TableID 2 */
  void *UnicodeNSMTable;     /* TableID 3 */
  void *TranslationTable;    /* TableID 1 */
  void *CollateTable;        /* TableID 4 */
  void *Collate1to2Table;    /* TableID 16 */
  void *Collate2to1Table;    /* TableID 5 */
  void *ComposeTable;        /* TableID 6 */
  void *ToHalfPitchTable;    /* TableID 7 */
  void *ToFullPitchTable;    /* TableID 8 */
  void *ToUpperCaseTable;    /* TableID 9 */
  void *ToLowerCaseTable;    /* TableID 10 */
  void *PreToCompTable;      /* TableID 11 */
  void *CompToPreTable;      /* TableID 12 */
  void *PropertyTable;       /* TableID 13 */
  void *FallbackTable;       /* TableID 14 */
  void *StripAccentsTable;   /* TableID 15 */
  void *CSIDStr2ValTable;    /* TableID 17 */
  void *CSIDVal2StrTable;    /* TableID 18 */
} QENInfo;

/* Stores the engine revision, 0x0100. */
XOSTR_API QEN_STATUS QEN_revision(uint16_t *pRevision);
/* Stores the size of a QENInfo record, the amount to allocate per session. */
XOSTR_API QEN_STATUS QEN_get_info_size(uint16_t *pInfoSize);
/* Stores the record's unknown-character string. */
XOSTR_API QEN_STATUS QEN_get_info_unkchar(const QENInfo *pInfo,
                                          const void **ppUnkchar);
/* Stores the record's owner value. */
XOSTR_API QEN_STATUS QEN_get_info_user_data(const QENInfo *pInfo,
                                            uint32_t *pUserData);
/* Stores CSID and optimization group; nothing when any reference is absent. */
XOSTR_API QEN_STATUS QEN_get_info_charset(const QENInfo *pInfo,
                                          uint16_t *pCSID,
                                          uint8_t *pOptimizationGroup);
/* Stores the table in the slot of TableID. A TableID outside 1 to 18 stores
 * 0 and answers QEN_ERR_BAD_ARG. */
XOSTR_API QEN_STATUS QEN_get_info_table(const QENInfo *pInfo, uint16_t TableID,
                                        void **ppTable);
/* Sets the unknown-character string (an absent one too). */
XOSTR_API QEN_STATUS QEN_set_info_unkchar(QENInfo *pInfo,
                                          const void *pUnkchar);
/* Sets the owner value. */
XOSTR_API QEN_STATUS QEN_set_info_user_data(QENInfo *pInfo, uint32_t UserData);
/* Sets CSID and optimization group. */
XOSTR_API QEN_STATUS QEN_set_info_charset(QENInfo *pInfo, uint16_t CSID,
                                          uint8_t OptimizationGroup);
/* Puts a table into the slot of TableID; the table the slot held before is
 * neither freed nor returned. A TableID outside 1 to 18 changes nothing and
 * answers QEN_ERR_BAD_ARG. */
XOSTR_API QEN_STATUS QEN_set_info_table(QENInfo *pInfo, uint16_t TableID,
                                        void *pTable);

/* ---- Table selection ------------------------------------------------- */
/* A header array is NumHeaders header records of HeaderSize bytes each; every
 * record, like every table, begins with the 192-byte common header. A found
 * list has room for NumHeaders + 1 addresses and ends with a 0 entry. */

/* CSID of a table that serves every character set, and of a request for any
 * character set. */
#define QEN_CSID_ANY 0xFFFE
/* Revision of a request for any revision; QEN_REVISION_NEWEST keeps only the
 * newest of the matches. */
#define QEN_REVISION_ANY 0x0000
#define QEN_REVISION_NEWEST 0xFFFF /* the newest revision of the matches */

/* Detail values of QEN_setup_info. */
#define QEN_DETAIL_NONE 0     /* every slot resolved to exactly one table */
#define QEN_DETAIL_MISSING 1  /* a required class matched no table */
#define QEN_DETAIL_CONFLICT 2 /* a slot had more than one candidate */

/* Lists, in header-array order, every record of Class that fits CSID,
 * Revision, country and language (an absent code or one containing "**" is
 * generic). A translation record fits CSID through either of its two
 * character sets; a record shorter than 322 bytes holds no second one.
 * Tables made for the exact country and language win over tables for every
 * country and language; QEN_REVISION_NEWEST keeps the newest revision.
 * QEN_OK when a record matched (the list may still be empty), QEN_NOT_FOUND
 * when none did, QEN_ERR_BAD_TABLE at a record with a wrong signature,
 * QEN_ERR_BAD_ARG for an absent array or list, a count of 0 or a HeaderSize
 * below the 192 bytes of the common header. */
XOSTR_API QEN_STATUS QEN_find_tables(const void *HeaderArray,
                                     uint16_t HeaderSize, uint16_t NumHeaders,
                                     uint16_t Class, uint16_t CSID,
                                     uint16_t Revision, const char *pCountry,
                                     const char *pLanguage,
                                     const void **ppFoundArray);

/* Lists the translation tables of the locale whose two character sets are
 * FromCharSet and ToCharSet, in either order. A revision of
 * QEN_REVISION_NEWEST picks the newest among all translation tables of the
 * locale before the character sets are compared, so an older table for the
 * pair is not found beside a newer one for another pair. Results as
 * QEN_find_tables. */
XOSTR_API QEN_STATUS QEN_find_xlate_tables(
    const void *HeaderArray, uint16_t HeaderSize, uint16_t NumHeaders,
    uint16_t FromCharSet, uint16_t ToCharSet, uint16_t Revision,
    const char *pCountry, const char *pLanguage, const void **ppFoundArray);

/* Fills a fresh record: Unkchar, CSID and OptimizationGroup, and each slot
 * with the address of the first header chosen for its class, newest
 * revision, in the session's character set (the translation slot for the
 * pair FromCharSet, ToCharSet); a slot whose class matched nothing keeps its
 * value. ppTableHeaders is a work list with room for NumHeaders + 1
 * addresses. Stores a QEN_DETAIL_ value through pStatusDetail, which may be
 * absent (the detail is then not stored). QEN_OK; QEN_ERR_BAD_ARG for an
 * absent record, header array or work list, with nothing changed; or the
 * first failing status of a selection, with the detail QEN_DETAIL_NONE and
 * the slots filled before it kept. */
XOSTR_API QEN_STATUS QEN_setup_info(
    QENInfo *pInfo, uint16_t CSID, uint8_t OptimizationGroup,
    const void *pUnkchar, const char *pCountry, const char *pLanguage,
    uint16_t FromCharSet, uint16_t ToCharSet, const void *pTableHeaders,
    const void **ppTableHeaders, uint16_t HeaderSize, uint16_t NumHeaders,
    uint16_t *pStatusDetail);

/* Header accessors: each reads one field of the common header at
 * TableHeader (a header record or a loaded table). QEN_ERR_BAD_ARG for an
 * absent reference, QEN_ERR_BAD_TABLE for a wrong signature. */

/* Stores the TableClass. */
XOSTR_API QEN_STATUS QEN_get_table_class(const void *TableHeader,
                                         uint32_t *pClass);
/* Stores the CSID. */
XOSTR_API QEN_STATUS QEN_get_table_charset(const void *TableHeader,
                                           uint16_t *pCSID);
/* Stores the address of the zero-terminated Name inside the header. */
XOSTR_API QEN_STATUS QEN_get_table_name(const void *TableHeader,
                                        const char **ppName);
/* Stores the revision. */
XOSTR_API QEN_STATUS QEN_get_table_rev(const void *TableHeader,
                                       uint16_t *pRevision);
/* Stores the address of the country list inside the header. */
XOSTR_API QEN_STATUS QEN_get_table_countries(const void *TableHeader,
                                             const char **ppCountries);
/* Stores the address of the language list inside the header. */
XOSTR_API QEN_STATUS QEN_get_table_languages(const void *TableHeader,
                                             const char **ppLanguages);
/* Stores CSID, then XlateCSID, of a translation table (the header must
 * reach offset 322). 0xFFFF in both after any failure past the reference
 * checks; QEN_ERR_NO_TABLE for a table of another class. */
XOSTR_API QEN_STATUS QEN_get_table_xlate_charsets(const void *TableHeader,
                                                  uint16_t pCharsets[2]);
/* Stores the addresses of Name, then XlateName, of a translation table. 0 in
 * both after any failure past the reference checks; QEN_ERR_NO_TABLE for a
 * table of another class. */
XOSTR_API QEN_STATUS QEN_get_table_xlate_names(const void *TableHeader,
                                               const char *pNames[2]);

/* ---- VEXOR character model -------------------------------------------- */
/* VEXOR text: 0x00 ends it, 0x01 to 0x1F are group bytes that begin a
 * character of that group, 0x20 to 0x7F are ASCII, and a bare byte of 0x80 or
 * above belongs to the session's optimization group. Groups 0x10 to 0x17
 * (group AND 0x18 equal to 0x10) are double-byte groups. */

/* The VEXOR group of each CSID 0 to 31 (0: none). */
XOSTR_API extern const uint8_t QENINT_CSTOGRPMAP[32];

/* The built-in lead byte table: a common table header and a body with one
 * index subtable, laid out like a table of the table library (1234 bytes,
 * every multi-byte field low byte first). */
typedef struct VEXORLEADBYTESTRUCT {
  uint8_t Header[192];    /* common table header */
  uint8_t MHeader[4];     /* main header */
  uint8_t SubHeader1[14]; /* index subtable over keys 0x1000 to 0x13FF */
  uint8_t Data1[1024];    /* 1 where byte b is a lead byte of group g */
} VEXORLEADBYTESTRUCT;

/* The built-in lead byte table itself. */
XOSTR_API extern const VEXORLEADBYTESTRUCT QENINT_vexor_leadbyte_table;

/* The number of bytes from pString, at most len, before the first byte below
 * 0x20 or of 0x80 and above (the terminator stops it too). */
XOSTR_API uint16_t QENINT_ascii_bytesINT(const uint8_t *pString, uint16_t len);

/* The length in bytes of the VEXOR character that begins with first_byte in
 * a session: 0 for the terminator, 2 or 3 for a group byte, 1 for ASCII, and
 * for a byte of 0x80 or above 2 when it is a lead byte of the session's
 * double-byte optimization group, else 1. */
XOSTR_API uint16_t QENINT_sizenonascii(uint8_t first_byte,
                                       const QENInfo *pInfo);

/* Non-zero when *pCharacter is a lead byte of the double-byte group
 * OptimizationGroup (0x10 to 0x17). Without a session lead byte table the
 * built-in rule decides; a group that is not double-byte has none. */
XOSTR_API int16_t QENINT_is_leadbyte(const uint8_t *pCharacter,
                                     const void *pLeadByteTable,
                                     uint16_t OptimizationGroup);

/* ---- Table lookup ----------------------------------------------------- */
/* A table is a common header followed by a body: a main header and a chain
 * of subtables that map character values to targets. Every multi-byte field
 * is stored low byte first, and results that are numbers are written low
 * byte first as well. A table the library loaded, and the built-in lead
 * byte table, are read only within their own size; any other table is read
 * as the caller laid it out, at most 65535 bytes from its start. */

/* Outcome codes of a lookup. 1 to 3 report success, every other a failure. */
#define QEN_LOOKUP_PEEK 1        /* a probe key was looked up, nothing read */
#define QEN_LOOKUP_ONE 2         /* one character was read */
#define QEN_LOOKUP_COMBINED 3    /* a character and a sound mark, or a pair */
#define QEN_LOOKUP_RESULT_SIZE 6 /* result area too small; size needed kept */
#define QEN_LOOKUP_BAD_TABLE 7   /* the table breaks the format */
#define QEN_LOOKUP_BAD_ARG 8     /* a required reference is absent */
#define QEN_LOOKUP_NONE 0xFFFF   /* nothing to read, or no target */

/* Lookup flags. */
#define QEN_LOOKUP_XLATE 0x0100 /* translation mode; low byte: target group */
#define QEN_LOOKUP_PAIR 0x0200  /* VEXOR: a character and the next as one key */

/* Pseudo character sets of a scratch session record: the key is taken at the
 * string address without reading or moving it. */
#define QEN_CSID_GROUP_PROBE 0xFFFC /* (Flags << 8) OR the byte */
#define QEN_CSID_UNIT_PROBE 0xFFFD  /* the 16-bit unit */

/* Subtable kinds. */
#define QENINT_SUB_INDEX 0    /* an array of targets over LowVal..HighVal */
#define QENINT_SUB_SEARCH 1   /* sorted keyed entries, binary search */
#define QENINT_SUB_RANGE 2    /* one target for LowVal..HighVal */
#define QENINT_SUB_RANGEREL 3 /* the value transformed by an operation */

/* Reads one character at *ppString in pInfo's character set (or the key of a
 * probe), finds its target in pTable and writes it to vpResult.
 * *pResultBytes holds the result area's capacity on entry and the bytes
 * written on return (the size needed with QEN_LOOKUP_RESULT_SIZE); the
 * outcome goes to *pStatus. Len 0 reads nothing, 1 reads exactly one
 * character (no sound-mark composition), any other value sets no limit.
 * Returns the bytes the character occupies (2 per unit in a Unicode
 * session); *ppString moves past it on success and stays put on failure. A
 * character cut short by the terminator, and a pair whose second character
 * is the terminator, are nothing to read. A target that does not fit the
 * capacity is never written: the table is then taken as broken. */
XOSTR_API uint16_t QENINT_lookup(const uint8_t **ppString, uint16_t Len,
                                 const void *pTable, void *vpResult,
                                 uint16_t *pResultBytes, uint16_t *pStatus,
                                 const QENInfo *pInfo, uint16_t Flags);

/* Non-zero when the Unicode unit at *ppString is a non-spacing mark by
 * pUnicodeNSMTable; the string does not move. 0 without a table. */
XOSTR_API int16_t QENINT_unicode_isnonspacing(const uint8_t **ppString,
                                              const void *pUnicodeNSMTable);

/* ---- Pitch conversion ------------------------------------------------- */
/* One VEXOR character at a time, through the session's pitch tables;
 * characters that have no other pitch form are copied without a lookup. The
 * arguments and results are those of QENINT_lookup; the copy paths write up
 * to 3 bytes and report QEN_LOOKUP_ONE. */

/* Converts the character at *ppString to half pitch. */
XOSTR_API uint16_t QENINT_tohalfpitch(const uint8_t **ppString, uint16_t Len,
                                      void *vpResultBuf,
                                      uint16_t *pResultBytes,
                                      uint16_t *pStatus, const QENInfo *pInfo);
/* Converts the character at *ppString to full pitch. */
XOSTR_API uint16_t QENINT_tofullpitch(const uint8_t **ppString, uint16_t Len,
                                      void *vpResultBuf,
                                      uint16_t *pResultBytes,
                                      uint16_t *pStatus, const QENInfo *pInfo);

/* ControlFlags of QENINT_convert. */
#define QENINT_CONVERT_HALF_UPPER 0 /* half pitch, then upper case */
#define QENINT_CONVERT_HALF 1       /* half pitch only */
#define QENINT_CONVERT_UPPER 2      /* upper case only */
#define QENINT_CONVERT_COPY 3       /* the character copied unchanged */

/* Converts the character at *ppString by ControlFlags into pResultBuf (at
 * most 6 bytes). ASCII is handled without a table. */
XOSTR_API void QENINT_convert(const uint8_t **ppString, uint16_t Len,
                              void *pResultBuf, uint16_t *pResultBytes,
                              uint16_t ControlFlags, uint16_t *pStatus,
                              const QENInfo *pInfo);

/* ---- String translation ----------------------------------------------- */
/* Translates pString from pInfo1's character set into pInfo2's through
 * pInfo2's TranslationTable, then its FallbackTable (only for a source in
 * the fallback table's own character set), then its unknown character.
 * *pSize holds the target's size in bytes on entry and, on return, the bytes
 * the whole result needs, terminator not counted. A result that does not fit
 * is cut at a byte boundary (the terminator, when asked for, still follows)
 * and answers QEN_ERR_TARGET_SIZE. With QEN_XLATE_TERMINATE, a *pSize of 0
 * and no target, the call measures: QEN_OK and the size needed. The detail
 * word (pDetail may be absent) tells what happened to characters without a
 * translation. QEN_ERR_BAD_ARG for an absent record, source or size, a
 * missing target when *pSize is not 0, or an end mode of none or all three
 * bits; QEN_ERR_NO_TABLE when pInfo2 has no translation table. */

/* Detail bits. */
#define QEN_XLATE_DETAIL_DROPPED 0x0001  /* a character was left out */
#define QEN_XLATE_DETAIL_FALLBACK 0x0002 /* the fallback table translated one */
#define QEN_XLATE_DETAIL_UNKCHAR 0x0004  /* the unknown character stood in */

/* Len counts source characters; 0xFFFF translates up to the terminator.
 * QEN_XLATE_PAD writes a zero character for every count of Len left after
 * the source's end. */
XOSTR_API QEN_STATUS QEN_xlate_string(const uint8_t *pString, uint16_t Len,
                                      const QENInfo *pInfo1, uint8_t *pTarget,
                                      uint16_t *pSize, uint16_t ControlFlags,
                                      const QENInfo *pInfo2,
                                      uint16_t *pDetail);
/* The same with Len counting source bytes; exactly one of
 * QEN_XLATE_EXACT and QEN_XLATE_TERMINATE, and no padding. */
XOSTR_API QEN_STATUS QEN_b_xlate_string(const uint8_t *pString, uint16_t Len,
                                        const QENInfo *pInfo1,
                                        uint8_t *pTarget, uint16_t *pSize,
                                        uint16_t ControlFlags,
                                        const QENInfo *pInfo2,
                                        uint16_t *pDetail);
/* The bytes of a zero-terminated Unicode string before its zero unit. */
XOSTR_API uint16_t QENINT_UNI_sized(const uint8_t *pStr);

/* ---- String forcing --------------------------------------------------- */
/* Runs each character of a VEXOR string through the stages its flags ask
 * for (half pitch, case, accent stripping, full pitch, in that order) with
 * the session's tables, into pTarget. Len counts characters (bytes for
 * QEN_b_string_force); 0xFFFF reads up to the terminator and writes one. A
 * character whose result does not fit is left out whole and counted;
 * *pSize returns the size the whole result needs (QEN_ERR_TARGET_SIZE when
 * it did not fit). QEN_ERR_BAD_ARG for absent references and flags that
 * are empty or contradict each other; QEN_ERR_NO_TABLE for a missing table
 * or a character a stage cannot convert (the output before it stays). */

#define QEN_FORCE_PRETOCOMP 0x0001 /* checked only: Unicode session, table */
#define QEN_FORCE_COMPTOPRE 0x0002 /* checked only: Unicode session, table */
#define QEN_FORCE_FULLPITCH 0x0004 /* full pitch, last stage */
#define QEN_FORCE_HALFPITCH 0x0008 /* half pitch, first stage */
#define QEN_FORCE_LOWER 0x0010     /* lower case, second stage */
#define QEN_FORCE_UPPER 0x0020     /* upper case, second stage */
#define QEN_FORCE_STRIPACC 0x0040  /* accent stripping, third stage */

/* Forces a string whose Len counts characters. */
XOSTR_API QEN_STATUS QEN_string_force(const uint8_t *pString, uint16_t Len,
                                      uint8_t *pTarget, uint16_t *pSize,
                                      uint16_t ControlFlags,
                                      const QENInfo *pInfo);
/* Forces a string whose Len counts bytes. */
XOSTR_API QEN_STATUS QEN_b_string_force(const uint8_t *pString, uint16_t Len,
                                        uint8_t *pTarget, uint16_t *pSize,
                                        uint16_t ControlFlags,
                                        const QENInfo *pInfo);

/* Directions of QEN_string_force_dov. */
#define QEN_DOV_FROM_VEXOR 0x0001 /* VEXOR to the dov form */
#define QEN_DOV_TO_VEXOR 0x0002   /* the dov form to VEXOR */

/* Converts between VEXOR and the dov form: ASCII stays, line ends are bare
 * 0x0D and 0x0A, any other character is its size byte and its VEXOR bytes.
 * A result that does not fit is cut at a byte boundary. */
XOSTR_API QEN_STATUS QEN_string_force_dov(const uint8_t *pString,
                                          uint16_t Len, uint8_t *pTarget,
                                          uint16_t *pSize,
                                          uint16_t ControlFlags,
                                          const QENInfo *pInfo);

/* ---- Canonical form and key composition ------------------------------- */

/* Rewrites VEXOR text written for pInfo1's optimization group into the form
 * for pInfo2's: bare characters of the source's group get their group byte,
 * characters of the target's group lose it. The two CSIDs must be equal.
 * Len and the results as QEN_string_force. */
XOSTR_API QEN_STATUS QEN_canonical(const uint8_t *pString, uint16_t Len,
                                   const QENInfo *pInfo1, uint8_t *pTarget,
                                   uint16_t *pSize, const QENInfo *pInfo2);

/* Reads the key notation "group-character" (two decimal numbers): returns 0
 * when pString does not begin with a digit (nothing stored), 1 with the
 * group alone (*pChar 0), 2 with both. */
XOSTR_API uint16_t QENINT_scanchar(const char *pString, uint16_t *pGroup,
                                   uint16_t *pChar);

/* Builds one VEXOR character (1 to 3 bytes, no terminator; room for 3) from
 * the numeric notation, or from the first two characters of pKeys through
 * the session's ComposeTable. An unknown key sequence gives a 0 first byte
 * and QEN_OK. QEN_ERR_BAD_ARG for absent references or numbers out of
 * range, QEN_ERR_NO_TABLE without a compose table. */
XOSTR_API QEN_STATUS QEN_compose_key(const char *pKeys, uint8_t *pCharacter,
                                     const QENInfo *pInfo);

#ifdef __cplusplus
}
#endif

#endif /* XOSTR_ENGINE_H */
