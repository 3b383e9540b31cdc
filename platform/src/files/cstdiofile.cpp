/*
 * Puts a read and a write buffer in front of CFile and, in text mode, turns CR LF into a line feed
 * on input and back on output. FillBuffer feeds text reads and ReadLine; PutBytes gathers output
 * until FlushWriteBuffer sends it. Both buffers share one file position, so at most one holds live
 * bytes: FillBuffer writes pending output first, and Write gives unread input back through
 * DropReadBuffer. Code that uses the position must settle or count both.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cfile.h"

namespace {
// Both buffers: large enough that a big file costs a write or read call per
// 64 KiB, small enough for the many small files the system writes.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kCtrlZ = 0x1A;
}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// As the C runtime closes a stream: what is buffered goes out, and nothing
// is thrown from here.
CStdioFile::~CStdioFile() {
    // Must happen here: the buffers are members of this class and are gone by the time the base
    // destructor runs.
    if (m_hFile != hFileNull) FlushWriteBufferQuietly();
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != hFileNull) Abort();
    m_nReadPos = m_nReadLen = 0;
    m_nWriteLen = 0;
    m_bAtEnd = false;
    // Text is the default, with or without typeText. Both flags are used up here and masked off
    // before CFile sees them.
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

bool CStdioFile::FillBuffer() {
    if (m_bAtEnd) return false;
    FlushWriteBuffer();
    if (m_readBuf.size() < kBufferSize) m_readBuf.resize(kBufferSize);
    m_nReadPos = 0;
    m_nReadLen = CFile::Read(m_readBuf.data(), static_cast<UINT>(m_readBuf.size()));
    return m_nReadLen > 0;
}

int CStdioFile::PeekByte() {
    if (m_nReadPos >= m_nReadLen && !FillBuffer()) return -1;
    // Through unsigned char, so that a byte 0xFF comes back as 255 and not as the -1 for "no
    // more".
    int ch = static_cast<unsigned char>(m_readBuf[m_nReadPos]);
    if (m_bText && ch == kCtrlZ) return -1;
    return ch;
}

// In text mode, unread bytes left after a -1 mean a Ctrl-Z. At the real end of the file m_bAtEnd
// stays false, so a later call asks the file again and sees bytes added since.
int CStdioFile::GetByte() {
    int ch = PeekByte();
    if (ch < 0) {
        // Text mode stops at a Ctrl-Z for good, until the next seek.
        if (m_bText && m_nReadPos < m_nReadLen) m_bAtEnd = true;
        return -1;
    }
    ++m_nReadPos;
    return ch;
}

int CStdioFile::GetTextByte() {
    int ch = GetByte();
    // PeekByte may refill the buffer, so a CR that was its last byte still meets its LF. A CR
    // before anything else is returned as it is.
    if (m_bText && ch == '\r' && PeekByte() == '\n') {
        ++m_nReadPos;
        return '\n';
    }
    return ch;
}

void CStdioFile::DropReadBuffer() {
    // The file stands behind the whole buffer. With 100 bytes read in and 30 taken, it goes back
    // 70, to where the caller believes it is.
    if (m_nReadPos < m_nReadLen) CFile::Seek(-static_cast<LONGLONG>(m_nReadLen - m_nReadPos), current);
    m_nReadPos = m_nReadLen = 0;
}

void CStdioFile::PutBytes(const char* pch, std::size_t nCount) {
    if (nCount == 0) return;
    if (m_nWriteLen + nCount > kBufferSize) {
        FlushWriteBuffer();
        // Too large to gather: it goes out as it is.
        if (nCount >= kBufferSize) {
            CFile::Write(pch, static_cast<UINT>(nCount));
            return;
        }
    }
    if (m_writeBuf.size() < kBufferSize) m_writeBuf.resize(kBufferSize);
    std::memcpy(m_writeBuf.data() + m_nWriteLen, pch, nCount);
    m_nWriteLen += nCount;
}

void CStdioFile::FlushWriteBuffer() {
    if (m_nWriteLen == 0) return;
    const std::size_t nCount = m_nWriteLen;
    // Emptied before the write: if that throws, a later flush, such as the destructor's, doesn't
    // send the same bytes again.
    m_nWriteLen = 0;
    CFile::Write(m_writeBuf.data(), static_cast<UINT>(nCount));
}

void CStdioFile::FlushWriteBufferQuietly() {
    try {
        FlushWriteBuffer();
    } catch (CException* e) {
        e->Delete();
    }
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (!lpsz) AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Appends at most nMax characters to rLine, a line end included as '\n'. Returns false if nothing
// was taken; *pbEnded tells a finished line from one cut short by nMax or the end of the file.
bool CStdioFile::ReadLine(std::string& rLine, std::size_t nMax, bool* pbEnded) {
    *pbEnded = false;
    bool bAny = false;
    std::size_t nTaken = 0;
    while (nTaken < nMax) {
        if (m_nReadPos >= m_nReadLen && !FillBuffer()) break;
        // The bytes up to the next one that needs a look: a line end, and in
        // text mode a CR (of CR LF?) or a Ctrl-Z.
        const char* pBuf = m_readBuf.data();
        const std::size_t nStop = std::min(m_nReadLen, m_nReadPos + (nMax - nTaken));
        std::size_t i = m_nReadPos;
        while (i < nStop) {
            const char ch = pBuf[i];
            if (ch == '\n' || (m_bText && (ch == '\r' || ch == kCtrlZ))) break;
            ++i;
        }
        if (i > m_nReadPos) {
            rLine.append(pBuf + m_nReadPos, i - m_nReadPos);
            nTaken += i - m_nReadPos;
            bAny = true;
            m_nReadPos = i;
        }
        if (i == nStop) continue;
        if (pBuf[i] == '\n') {
            ++m_nReadPos;
            rLine += '\n';
            *pbEnded = true;
            return true;
        }
        if (pBuf[i] == kCtrlZ) {
            m_bAtEnd = true;
            break;
        }
        // A CR: its LF may lie in the next buffer.
        const int ch = GetTextByte();
        bAny = true;
        ++nTaken;
        rLine += static_cast<char>(ch);
        if (ch == '\n') {
            *pbEnded = true;
            return true;
        }
    }
    return bAny;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0) return nullptr;
    std::string strLine;
    bool bEnded = false;
    // One place is kept for the terminator: nMax 10 yields at most 9 characters, '\n' included.
    ReadLine(strLine, nMax - 1, &bEnded);
    std::memcpy(lpsz, strLine.data(), strLine.size());
    lpsz[strLine.size()] = 0;
    return (strLine.empty() && nMax > 1) ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string strLine;
    bool bEnded = false;
    const bool bAny = ReadLine(strLine, std::string::npos, &bEnded);
    if (bEnded) strLine.pop_back();
    rString = CString(strLine);
    return bAny ? TRUE : FALSE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    auto* pch = static_cast<char*>(lpBuf);
    UINT n = 0;
    FlushWriteBuffer();
    if (m_bText) {
        while (n < nCount) {
            int ch = GetTextByte();
            if (ch < 0) break;
            pch[n++] = static_cast<char>(ch);
        }
        return n;
    }
    // Binary: what the buffer holds, then straight from the file.
    std::size_t nBuffered = std::min<std::size_t>(m_nReadLen - m_nReadPos, nCount);
    if (nBuffered) std::memcpy(pch, m_readBuf.data() + m_nReadPos, nBuffered);
    m_nReadPos += nBuffered;
    n = static_cast<UINT>(nBuffered);
    if (n < nCount) n += CFile::Read(pch + n, nCount - n);
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    DropReadBuffer();
    const auto* pch = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        PutBytes(pch, nCount);
        return;
    }
    // "a\nb" goes out as 4 bytes. A CR already standing before the '\n' is kept and gets a second
    // one.
    const char* const pEnd = pch + nCount;
    while (pch < pEnd) {
        const auto* pNewLine = static_cast<const char*>(std::memchr(pch, '\n', static_cast<std::size_t>(pEnd - pch)));
        const char* pStop = pNewLine ? pNewLine : pEnd;
        PutBytes(pch, static_cast<std::size_t>(pStop - pch));
        if (!pNewLine) break;
        PutBytes("\r\n", 2);
        pch = pNewLine + 1;
    }
}

void CStdioFile::Flush() {
    if (m_hFile == hFileNull) return;
    FlushWriteBuffer();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    // Both buffers are settled first; an offset from current would otherwise count from the file's
    // position, not the caller's.
    FlushWriteBuffer();
    DropReadBuffer();
    m_bAtEnd = false;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const {
    // Buffered bytes go at the file position, so they lengthen the file only
    // past its end.
    return std::max(CFile::GetLength(), CFile::GetPosition() + m_nWriteLen);
}

ULONGLONG CStdioFile::GetPosition() const {
    // With 100 bytes read in and 30 taken, 100 - 70 + 0 gives 30; with 40 bytes gathered at file
    // position 200 it is 240.
    return CFile::GetPosition() - (m_nReadLen - m_nReadPos) + m_nWriteLen;
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    FlushWriteBuffer();
    DropReadBuffer();
    m_bAtEnd = false;
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Close() {
    m_nReadPos = m_nReadLen = 0;
    m_bAtEnd = false;
    try {
        FlushWriteBuffer();
    } catch (CFileException*) {
        // The file is let go of even when the last write fails, and the caller still gets the
        // exception.
        CFile::Abort();
        throw;
    }
    CFile::Close();
}

void CStdioFile::Abort() {
    m_nReadPos = m_nReadLen = 0;
    m_bAtEnd = false;
    if (m_hFile != hFileNull) FlushWriteBufferQuietly();
    m_nWriteLen = 0;
    CFile::Abort();
}
