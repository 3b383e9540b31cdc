// The framework's file classes: CFile, CStdioFile, CFileException,
// CFileStatus, and the CException base.
//
// As in the framework, failures are thrown as pointers to heap exceptions
// (throw new CFileException) and the catcher frees them:
//
//   try { CFile f(pszName, CFile::modeRead); ... }
//   catch (CFileException* e) { ... e->m_cause ...; e->Delete(); }
//
// CFile is binary and sits on the Win32 file API (winfile.h), so share modes
// and fault injection apply to it. A write that does not write every byte
// throws (diskFull or hardIO): a caller never goes on past a short write.
// CStdioFile adds lines, the Windows text mode and a stream buffer.
#pragma once

#include "platform/cobject.h"
#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/wintime.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

// The framework's exception base. Exceptions thrown by the framework are
// heap objects; Delete() frees one (and does nothing for one made with
// bAutoDelete FALSE, e.g. on the stack).
class PLATFORM_API CException : public CObject {
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override;
    void Delete();
    // Copies a message for the user into lpszError (at most nMaxError bytes
    // with the zero). FALSE when there is no message.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete;
};

class PLATFORM_API CFileException : public CException {
public:
    // The framework's causes, in its order.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszArchiveName = nullptr);
    ~CFileException() override;

    // "The file ... could not be found." and so on, with the file's name.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // The cause for a Win32 error code / a POSIX errno.
    static int OsErrorToException(LONG lOsError);
    static int ErrnoToException(int nErrno);
    // Throws a CFileException for the error unless it is 0, as the framework.
    static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);
    static void ThrowErrno(int nErrno, LPCSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_API void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);

struct CFileStatus {
    CTime m_ctime;  // POSIX has no creation time: the status change time
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    BYTE m_padding = 0;
    char m_szFullName[MAX_PATH] = {};
};

class PLATFORM_API CFile : public CObject {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,  // taken as exclusive, as the framework does
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    // Works on an open file handle that stays the caller's: the object does
    // not close it when it goes (Close still does), as in the framework.
    explicit CFile(HANDLE hFile);
    // Opens or throws a CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file; errors are not reported here (call Close).
    ~CFile() override;

    // modeCreate truncates an existing file unless modeNoTruncate is given;
    // without modeCreate the file must exist. FALSE on failure, with
    // *pError (if given) filled in; nothing is thrown.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read; 0 at end of file. Throws on an error.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes every byte or throws (diskFull, hardIO, accessDenied, ...).
    virtual void Write(const void* lpBuf, UINT nCount);
    // Throws badSeek for a position before the start.
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    // The position ends at the new length.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    // Forces what was written to stable storage (FlushFileBuffers, an fsync).
    virtual void Flush();
    // Throws when closing reports an error; the object is closed either way.
    virtual void Close();
    // Closes and ignores every error.
    virtual void Abort();

    // The full path given to Open, its last component (after '/' or '\\'),
    // and that component without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

    BOOL GetStatus(CFileStatus& rStatus) const;
    // FALSE when the file does not exist (or its full name exceeds MAX_PATH).
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    // Throw CFileException* on failure. Rename fails onto an existing name.
    static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void Remove(LPCSTR lpszFileName);

    operator HANDLE() const { return m_hFile; }  // NOLINT: as the framework's

    HANDLE m_hFile;

protected:
    // Fills in the open flags' Win32 values; false for an invalid mix.
    static bool MapOpenFlags(UINT nOpenFlags, DWORD* pdwAccess, DWORD* pdwShare, DWORD* pdwCreate);
    [[noreturn]] void ThrowLastError() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

// A CFile with lines, buffered as the C runtime's streams are. In text mode
// (the default; typeBinary turns it off) a "\n" is written as CR LF and a
// CR LF is read back as "\n", a lone CR is kept, and a Ctrl-Z ends the file
// on reading, as the Windows C runtime does; in binary mode bytes pass as
// they are.
//
// Written bytes gather in the stream's buffer and go to the system when it
// is full, on Flush, Seek, SetLength, a read and Close. So a failed write
// throws from the call that hands the buffer over, not always from the
// Write that made the bytes: a writer learns of it at the latest from Close
// (which closes the file either way), and must close its file before it
// commits it. Flush hands the buffer to the system and no more; the flush
// to disk is CFile::Flush (FlushFileBuffers), and the atomic writer makes it
// once before its rename. Abort and the destructor hand the buffer over too
// and ignore every error.
class PLATFORM_API CStdioFile : public CFile {
public:
    CStdioFile();
    // Opens or throws a CFileException*.
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Writes the text up to its zero.
    virtual void WriteString(LPCSTR lpsz);
    // Up to nMax - 1 bytes of the next line, with its "\n" if it fits, then
    // a zero. Null at end of file.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // The next line without its line end ("\n"; in text mode CR LF).
    // FALSE at end of file; a last line without a line end is still a line.
    virtual BOOL ReadString(CString& rString);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Hands the buffered bytes to the system; throws when that write fails.
    void Flush() override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    // With the buffered bytes counted.
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Close() override;
    void Abort() override;

    BOOL IsTextMode() const { return m_bText ? TRUE : FALSE; }

private:
    // The next byte, or -1 at end of file; PeekByte does not consume it.
    int GetByte();
    int PeekByte();
    // The next byte of the text view: CR LF as '\n' in text mode.
    int GetTextByte();
    bool FillBuffer();
    // Appends up to nMax bytes of the current line to rLine, its "\n" (CR LF
    // in text mode) included when it fits; *pbEnded tells whether it did.
    // False when nothing was left to read.
    bool ReadLine(std::string& rLine, std::size_t nMax, bool* pbEnded);
    // Gives unread buffered bytes back to the file, so that the file
    // position is the logical one again.
    void DropReadBuffer();
    // Appends bytes to the write buffer, handing it over when full.
    void PutBytes(const char* pch, std::size_t nCount);
    // Hands the write buffer to the system. The buffer is empty afterwards,
    // also when the write throws: bytes that failed are not tried again.
    void FlushWriteBuffer();
    // Hands the write buffer over and ignores a failure.
    void FlushWriteBufferQuietly();

    bool m_bText = true;
    bool m_bAtEnd = false;  // a Ctrl-Z was read in text mode
    std::vector<char> m_readBuf;
    std::size_t m_nReadPos = 0;
    std::size_t m_nReadLen = 0;
    std::vector<char> m_writeBuf;
    std::size_t m_nWriteLen = 0;
};

namespace plat {

// Our addition for readers of large files: readies a buffer of nSize bytes
// that the caller is about to fill whole (a file read into it), so that its
// memory comes from the system in large pages, not a page fault per 4 KiB
// as it is first written: fresh memory page-faulted in that way costs
// several times the read itself on a large file. Does nothing below a few
// MiB or where the system cannot; the buffer's bytes stay as they are.
PLATFORM_API void PrepareLargeBuffer(void* pBuffer, std::size_t nSize);

}  // namespace plat
