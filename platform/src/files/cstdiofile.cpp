#include <cstring>
#include <string>

#include "platform/cfile.h"

namespace {
constexpr std::size_t kReadBufferSize = 16 * 1024;
constexpr int kCtrlZ = 0x1A;
}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_nReadPos = m_nReadLen = 0;
    m_bAtEnd = false;
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

bool CStdioFile::FillBuffer() {
    if (m_bAtEnd) return false;
    if (m_readBuf.size() < kReadBufferSize) m_readBuf.resize(kReadBufferSize);
    m_nReadPos = 0;
    m_nReadLen = CFile::Read(m_readBuf.data(), static_cast<UINT>(m_readBuf.size()));
    return m_nReadLen > 0;
}

int CStdioFile::PeekByte() {
    if (m_nReadPos >= m_nReadLen && !FillBuffer()) return -1;
    int ch = static_cast<unsigned char>(m_readBuf[m_nReadPos]);
    if (m_bText && ch == kCtrlZ) return -1;
    return ch;
}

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
    if (m_bText && ch == '\r' && PeekByte() == '\n') {
        ++m_nReadPos;
        return '\n';
    }
    return ch;
}

void CStdioFile::DropReadBuffer() {
    if (m_nReadPos < m_nReadLen) CFile::Seek(-static_cast<LONGLONG>(m_nReadLen - m_nReadPos), current);
    m_nReadPos = m_nReadLen = 0;
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (!lpsz) AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0) return nullptr;
    UINT n = 0;
    while (n + 1 < nMax) {
        int ch = GetTextByte();
        if (ch < 0) break;
        lpsz[n++] = static_cast<char>(ch);
        if (ch == '\n') break;
    }
    lpsz[n] = 0;
    return (n == 0 && nMax > 1) ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string strLine;
    bool bAny = false;
    for (;;) {
        int ch = GetTextByte();
        if (ch < 0) break;
        bAny = true;
        if (ch == '\n') break;
        strLine += static_cast<char>(ch);
    }
    rString = CString(strLine);
    return bAny ? TRUE : FALSE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    auto* pch = static_cast<char*>(lpBuf);
    UINT n = 0;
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
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    // One write per call, so that a failure is reported by the call that
    // made it and nothing half-translated stays behind in a buffer.
    const auto* pch = static_cast<const char*>(lpBuf);
    std::string strOut;
    strOut.reserve(nCount + nCount / 16 + 2);
    for (UINT i = 0; i < nCount; ++i) {
        if (pch[i] == '\n') strOut += '\r';
        strOut += pch[i];
    }
    CFile::Write(strOut.data(), static_cast<UINT>(strOut.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    DropReadBuffer();
    m_bAtEnd = false;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_nReadLen - m_nReadPos); }

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    DropReadBuffer();
    m_bAtEnd = false;
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Close() {
    m_nReadPos = m_nReadLen = 0;
    m_bAtEnd = false;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_nReadPos = m_nReadLen = 0;
    m_bAtEnd = false;
    CFile::Abort();
}
