// CTextFileReader: reads a CSV file record by record through the parser
// library, for the conversion step of the CSV import.
//
// Callers may rely on:
// - Open tells the user (plat::Notify) which encoding the file is read in:
//   UTF-16 or UTF-8 by its byte order mark, UTF-8 without one, or the ANSI
//   code page.
// - ReadRecord tells a record or the end of the data, and fails for every
//   failure (never taken as the end: a parser that fails at row 300 is a
//   failure, not a file of 299 rows), saying what the parser said, with
//   line and column.
// - SplitRecord turns the column entries of the last record into ANSI
//   field texts and never reads past the line size the parser gave, however
//   the entries' byte counts and terminators look.
// - GetRecordLine names the physical line of the file where the last record
//   read begins (a record whose quoted field holds line breaks spans more).
// - The record buffer is reused and only grows; it is released when the
//   reader is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "KW53ScsvUni/KW53ScsvUni.h"
#include "platform/cobject.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CTextFileReaderTestAccess;

class CTextFileReader {
public:
    CTextFileReader();
    CTextFileReader(const CTextFileReader&) = delete;
    CTextFileReader& operator=(const CTextFileReader&) = delete;
    virtual ~CTextFileReader();

    // Failed (with the key's text) when the file cannot be opened.
    plat::Status Open(const char* path);
    // The parser's handle of the open file; -1 when none is open.
    long GetHandle() const { return m_nHandle; }
    // *pbRecord: a record was read (false: the end of the data). The other
    // out-pointers may be null.
    plat::Status ReadRecord(bool* pbRecord, char** ppEntries = nullptr, int* pColumns = nullptr);
    void Close();

    // Our addition: the fields of the record that the last ReadRecord
    // delivered, converted to the ANSI code page; failed for an entry that
    // passes the line size or a text the code page cannot hold (the why
    // names the line and field). fields is emptied first.
    plat::Status SplitRecord(CStringArray& fields);
    // Our addition: the 1-based line of the CSV file where the record that
    // the last ReadRecord delivered begins; 0 before the first record. After
    // a failed ReadRecord, the line of the record that could not be read.
    long GetRecordLine() const { return m_nRecordLine; }

private:
    // The tests' door to the record buffer (only the tests define it).
    friend class CTextFileReaderTestAccess;

    void* m_hHeap;
    long m_nHandle;
    Scsv_Buffer_tag m_Buffer;
    // Columns and bytes of the record in the buffer; both 0 when the buffer
    // holds no record.
    long m_nColumns = 0;
    long m_nLineSize = 0;
    long m_nRecordLine = 0;
    // The texts of a record joined for one conversion, kept from record to
    // record so that a large file does not allocate them anew each time.
    std::u16string m_strJoined;
    std::string m_strJoinedAnsi;

    void NotifyEncoding(const char* pszPath) const;
    plat::Status ReadFailed(const CString& strWhy);
    CString ParserError() const;
    static bool TakeText(const char* pEntry, std::uint32_t nBytes, std::uint32_t nNotEmpty, CString& strText);
    plat::Status SplitFailed(const char* pszKey, int nField) const;
    plat::Status WalkEntries(CStringArray& fields);
    // The same field by field: the one that says which field fails.
    plat::Status WalkEntriesOneByOne(CStringArray& fields);
};
