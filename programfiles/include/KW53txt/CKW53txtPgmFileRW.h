// CKW53txtPgmFileRW: one program file in memory.
//
// Loads a whole program file, works out its layout (preamble lines, where
// the records start, the record line length, how many records and values
// there are) and writes the buffer back unchanged in size. Callers overwrite
// record bytes in place between the two: record i starts at
// m_pBuffer + m_nDataOffset + i * m_nRecordLength.
//
// An object reads at most once. The buffer always holds the file plus one
// zero byte, so text searches in it stop at its end. No exception leaves an
// operation: a buffer that cannot be allocated is a failed read (0, buffer
// null). An object refuses to read or write (both give 0) when its path did
// not fit in 260 characters (m_szPath is then empty: a cut path would name
// another file) or when it is a copy whose buffer could not be allocated.
#pragma once

#include <cstdint>

#include "KW53txt/KW53txtExport.h"

class KW53TXT_API CKW53txtPgmFileRW {
public:
    explicit CKW53txtPgmFileRW(const char* path);
    CKW53txtPgmFileRW(const CKW53txtPgmFileRW& other);
    CKW53txtPgmFileRW& operator=(const CKW53txtPgmFileRW& other);
    ~CKW53txtPgmFileRW();

    // 1 when the file was loaded and a record line found; 0 when the object
    // was read before, the file cannot be read, or it holds no record line.
    int ReadPgmFile();
    // Replaces the file with the buffer's m_nFileSize bytes. The bytes go to
    // a temporary file beside it that is renamed over it, so a failed write
    // leaves the old file whole. 1 on success, 0 when no read succeeded (a
    // buffer left by a failed read is never written) or the file cannot be
    // written; after a failed write GetLastError() says why.
    int WritePgmFile();

    std::uint32_t m_nFileSize = 0;
    std::int32_t m_nPreambleLines = 0;
    std::uint32_t m_nRecordCount = 0;
    std::uint32_t m_nDataOffset = 0;
    std::uint32_t m_nRecordLength = 0;
    std::int32_t m_nFieldCount = 0;
    std::int32_t m_nNumberWidth = 0;
    char* m_pBuffer = nullptr;
    char m_szPath[261] = {};

private:
    // A read succeeded: only then does the buffer hold the file.
    bool m_bLoaded = false;
    // The path did not fit, or a copy could not get its buffer.
    bool m_bRefused = false;

    // Offset of pattern in the zero-terminated text; all bits set when absent.
    std::uint32_t SearchString(char* text, const char* pattern);
    // Does the buffer hold pszPrefix at nOffset, wholly inside the file?
    bool HasPrefixAt(std::uint32_t nOffset, const char* pszPrefix) const;
    int FindFirstRecord();
    void CountRecords();
    // False when the line cannot be split for want of memory.
    bool CountFields();
};
