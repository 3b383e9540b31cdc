// KW53ScsvUni: the CSV parser. Reads an RFC 4180 file (comma, double
// quotation mark, quoted fields with doubled quotes, commas and line breaks
// inside quotes, CR LF, bare LF or bare CR line ends, a last line with or
// without its line end) and hands it out record by record as column entries with UTF-16
// field texts.
//
// Encoding: a UTF-8, UTF-16 LE or UTF-16 BE byte order mark says what the
// file is; without one the file is UTF-8 when it is valid UTF-8 and holds a
// multi-byte sequence (what a spreadsheet on Linux saves), else it is in the
// system ANSI code page (GetACP()). Scsv_GetEncoding says which it was.
// The path in Scsv_DefsTag is UTF-16 and is turned back into the ANSI code
// page to open the file; a path with a character the code page cannot hold
// is refused rather than opening some other file.
//
// What callers may rely on:
// - Scsv_Open gives a handle of 0 or more, or -1 (the whole file is read and
//   decoded at once; FIFOs, folders and files over SCSV_MAX_FILE_BYTES are
//   refused).
// - Scsv_GetColumnCnt and Scsv_GetLineSize describe the record that the next
//   Scsv_Read delivers: 0 columns and SCSV_ENTRY_HEAD bytes at the end of
//   the data, -1 on a malformed record or a bad handle.
// - Scsv_Read gives 1 with a record, 0 at the end of the data, -1 on a
//   failure (malformed record, buffer smaller than Scsv_GetLineSize, bad
//   handle). A malformed record stays malformed: every later call fails too.
// - Every failure leaves a text with the line and column (1-based, counted
//   in UTF-16 units of the decoded text) for Scsv_GetLastError.
// - A record of more than SCSV_MAX_COLUMNS columns or SCSV_MAX_RECORD_BYTES
//   bytes of entries is refused as malformed, never cut.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KW53ScsvUni/KW53ScsvUniExport.h"

// Parser settings. The option words are taken as given; the separator,
// quote and line end must be comma, double quotation mark and 0x0D0A (the
// only format this parser reads), or Scsv_Open refuses.
struct Scsv_DefsTag {
    const char16_t* pszPath;  // UTF-16, zero-terminated
    std::int32_t nOption1;    // 4
    std::int32_t nOption2;    // 3
    std::int32_t nOption3;    // 1
    std::int32_t nOption4;    // 0x00010001
    std::uint16_t wSeparator; // 0x002C
    std::uint16_t wQuote;     // 0x0022
    std::uint16_t wLineEnd;   // 0x0D0A
    std::uint16_t wReserved;  // 0
};
static_assert(offsetof(Scsv_DefsTag, nOption1) == sizeof(void*));
static_assert(offsetof(Scsv_DefsTag, wSeparator) == sizeof(void*) + 16);
static_assert(offsetof(Scsv_DefsTag, wQuote) == sizeof(void*) + 18);
static_assert(offsetof(Scsv_DefsTag, wLineEnd) == sizeof(void*) + 20);
static_assert(offsetof(Scsv_DefsTag, wReserved) == sizeof(void*) + 22);
static_assert(sizeof(void*) != 4 || sizeof(Scsv_DefsTag) == 28);

// Head of one column entry in the record buffer; the data follows it.
// Text entries (kind SCSV_KIND_TEXT) hold the field text in UTF-16 with a
// zero terminator, padded with zeros to a multiple of 4 bytes so that every
// head stays 4-byte aligned; nBytes counts the padding. The last entry of a
// record has kind SCSV_KIND_END and no data.
struct Scsv_EntryHead {
    std::uint32_t nNotEmpty;  // 0 when the field is empty
    std::uint32_t nBytes;     // bytes of data after the head
    std::uint32_t nKind;
};
static_assert(sizeof(Scsv_EntryHead) == 12);
static_assert(offsetof(Scsv_EntryHead, nBytes) == 4);
static_assert(offsetof(Scsv_EntryHead, nKind) == 8);

#define SCSV_ENTRY_HEAD 12
#define SCSV_KIND_END 0
#define SCSV_KIND_TEXT 2

// What Scsv_GetEncoding answers.
#define SCSV_ENC_ANSI 0       // no byte order mark: the ANSI code page
#define SCSV_ENC_UTF8_BOM 1   // UTF-8 by its byte order mark
#define SCSV_ENC_UTF16LE 2    // UTF-16 little endian by its byte order mark
#define SCSV_ENC_UTF16BE 3    // UTF-16 big endian by its byte order mark
#define SCSV_ENC_UTF8 4       // no byte order mark, but valid UTF-8 with multi-byte sequences

#define SCSV_MAX_FILE_BYTES (256u * 1024u * 1024u)
#define SCSV_MAX_COLUMNS 16384
#define SCSV_MAX_RECORD_BYTES (16 * 1024 * 1024)
#define SCSV_MAX_OPEN 64

// The record buffer a reader owns, grown by nAllocBuffer. It starts
// zero-filled; Scsv_FreeBuffer releases it.
struct Scsv_Buffer_tag {
    char* pMemory;
    unsigned long nSize;
};
static_assert(offsetof(Scsv_Buffer_tag, pMemory) == 0);

extern "C" {

KW53SCSVUNI_API long Scsv_Open(Scsv_DefsTag* pDefs, unsigned int nFlags);
KW53SCSVUNI_API long Scsv_GetColumnCnt(long nHandle);
KW53SCSVUNI_API long Scsv_GetLineSize(long nHandle);
KW53SCSVUNI_API int Scsv_Read(long nHandle, char* pBuffer, long nSize, long* pSize);
KW53SCSVUNI_API int Scsv_Close(long nHandle);

// The 1-based physical line of the file where the record that the next
// Scsv_Read delivers begins (as Scsv_GetColumnCnt, it describes the waiting
// record: call it before Scsv_Read). A record whose quoted field holds line
// breaks spans several lines and is named by its first. For a malformed
// record, the line where it begins (Scsv_GetLastError says where it broke);
// at the end of the data, the line the text ends on. -1 for a bad handle.
KW53SCSVUNI_API long Scsv_GetRecordLine(long nHandle);

// Makes pBuffer at least nSize bytes large (at least one byte, so that its
// memory is never null after a success); 0, or -1 when the memory cannot be
// had (the old memory is then kept). The heap is not used on this platform:
// the memory comes from the C heap and goes back through Scsv_FreeBuffer.
KW53SCSVUNI_API int nAllocBuffer(void* hHeap, Scsv_Buffer_tag* pBuffer, unsigned long nSize);
KW53SCSVUNI_API void Scsv_FreeBuffer(Scsv_Buffer_tag* pBuffer);

// The text of the last failure of nHandle (or of the last failed Scsv_Open
// when nHandle is -1), e.g. "line 3, column 7: quote never closed";
// empty when there is none. Copies at most nSize - 1 bytes and a zero;
// returns the full length of the text.
KW53SCSVUNI_API int Scsv_GetLastError(long nHandle, char* pszBuffer, int nSize);

// The encoding the file of nHandle was read in (SCSV_ENC_...), -1 for a bad
// handle. *pnCodePage (may be null) gets the ANSI code page the file was
// read in for SCSV_ENC_ANSI, else 0.
KW53SCSVUNI_API long Scsv_GetEncoding(long nHandle, unsigned int* pnCodePage);
// The same as a short English phrase for the user, e.g. "UTF-8 (no byte
// order mark)" or "the ANSI code page 1256 (no byte order mark)"; empty for
// a bad handle. Copies as Scsv_GetLastError does.
KW53SCSVUNI_API int Scsv_GetEncodingName(long nHandle, char* pszBuffer, int nSize);

}  // extern "C"
