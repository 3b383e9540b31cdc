#include "KW53txt/CKW53txtPgmFileRW.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "KW53rdl/CSplitStringData.h"
#include "platform/atomicfile.h"
#include "platform/boundedcopy.h"
#include "platform/cfile.h"
#include "platform/scoped.h"
#include "platform/winfile.h"

namespace {

constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

// Files from this size on are read through a bounce buffer (below).
constexpr DWORD kBounceSize = 1u << 20;
constexpr std::align_val_t kBounceAlignment{4096};

// Reads up to nSize bytes of the open file into pBuffer, until the count or
// the end of the file. The system copies a file fast only into memory
// aligned as its own pages are, and a buffer from new[] is not: a large file
// goes through an aligned block of 1 MiB and is copied on from there, which
// takes a third of the time of reading it straight in.
BOOL ReadWhole(HANDLE hFile, char* pBuffer, DWORD nSize, DWORD* pnRead) {
    *pnRead = 0;
    auto* pBounce = nSize < kBounceSize ? nullptr
                                        : static_cast<char*>(::operator new(kBounceSize, kBounceAlignment, std::nothrow));
    if (!pBounce) return ReadFile(hFile, pBuffer, nSize, pnRead, nullptr);
    BOOL bOk = TRUE;
    while (bOk && *pnRead < nSize) {
        DWORD nGot = 0;
        bOk = ReadFile(hFile, pBounce, std::min(kBounceSize, nSize - *pnRead), &nGot, nullptr);
        if (!bOk || nGot == 0) break;
        std::memcpy(pBuffer + *pnRead, pBounce, nGot);
        *pnRead += nGot;
    }
    ::operator delete(pBounce, kBounceAlignment);
    return bOk;
}

}  // namespace

CKW53txtPgmFileRW::CKW53txtPgmFileRW(const char* path) {
    if (!path) return;
    // A path that does not fit is refused, never cut.
    m_bRefused = !plat::CopyRefusing(m_szPath, path);
}

CKW53txtPgmFileRW::CKW53txtPgmFileRW(const CKW53txtPgmFileRW& other) {
    *this = other;
}

CKW53txtPgmFileRW& CKW53txtPgmFileRW::operator=(const CKW53txtPgmFileRW& other) {
    if (this == &other) return *this;
    char* copy = nullptr;
    bool bRefused = other.m_bRefused;
    if (other.m_pBuffer) {
        copy = new (std::nothrow) char[std::size_t{other.m_nFileSize} + 1];
        if (copy) {
            std::memcpy(copy, other.m_pBuffer, std::size_t{other.m_nFileSize} + 1);
        } else {
            // Without its own bytes the copy must neither write nor read
            // something else under the other's layout.
            bRefused = true;
        }
    }
    delete[] m_pBuffer;
    m_pBuffer = copy;
    m_nFileSize = other.m_nFileSize;
    m_nPreambleLines = other.m_nPreambleLines;
    m_nRecordCount = other.m_nRecordCount;
    m_nDataOffset = other.m_nDataOffset;
    m_nRecordLength = other.m_nRecordLength;
    m_nFieldCount = other.m_nFieldCount;
    m_nNumberWidth = other.m_nNumberWidth;
    m_bLoaded = other.m_bLoaded && copy != nullptr;
    m_bRefused = bRefused;
    std::memcpy(m_szPath, other.m_szPath, sizeof m_szPath);
    return *this;
}

CKW53txtPgmFileRW::~CKW53txtPgmFileRW() {
    delete[] m_pBuffer;
}

std::uint32_t CKW53txtPgmFileRW::SearchString(char* text, const char* pattern) {
    if (!pattern || !*pattern) return 0;
    const char* hit = std::strstr(text, pattern);
    return hit ? static_cast<std::uint32_t>(hit - text) : kNotFound;
}

bool CKW53txtPgmFileRW::HasPrefixAt(std::uint32_t nOffset, const char* pszPrefix) const {
    const std::size_t n = std::strlen(pszPrefix);
    if (nOffset > m_nFileSize || m_nFileSize - nOffset < n) return false;
    return std::memcmp(m_pBuffer + nOffset, pszPrefix, n) == 0;
}

int CKW53txtPgmFileRW::ReadPgmFile() {
    if (m_pBuffer || m_bRefused) return 0;

    CFileStatus status;
    if (!CFile::GetStatus(m_szPath, status)) return 0;
    // The layout values are 32-bit; larger files are no program files.
    if (status.m_size >= kNotFound) return 0;
    m_nFileSize = static_cast<std::uint32_t>(status.m_size);

    // Only the terminator is set here: zero-filling the whole buffer first
    // costs a quarter of the read on a large file 4, and the read fills it.
    m_pBuffer = new (std::nothrow) char[std::size_t{m_nFileSize} + 1];
    if (!m_pBuffer) return 0;
    // The read fills every byte: its pages come at once, not one fault per
    // 4 KiB, which on a large file 4 cost several times the read.
    plat::PrepareLargeBuffer(m_pBuffer, m_nFileSize);
    m_pBuffer[m_nFileSize] = '\0';

    plat::ScopedHandle file(
        CreateFileA(m_szPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD nRead = 0;
    if (!file.IsValid() || !ReadWhole(file.Get(), m_pBuffer, m_nFileSize, &nRead)) {
        // A file that could not be read leaves no stale bytes behind.
        std::memset(m_pBuffer, 0, std::size_t{m_nFileSize} + 1);
        return 0;
    }
    file.Close();
    // A file that shrank since its status was taken is read as it is now.
    if (nRead < m_nFileSize) {
        m_nFileSize = nRead;
        m_pBuffer[nRead] = '\0';
    }

    if (!FindFirstRecord()) return 0;
    CountRecords();
    if (!CountFields()) return 0;
    m_bLoaded = true;
    return 1;
}

// Finds the first record line: a line that begins with the record number 1
// in 6, 5 or 4 digits. Every line before it is a preamble line.
int CKW53txtPgmFileRW::FindFirstRecord() {
    std::uint32_t nOffset = 0;
    if (HasPrefixAt(0, "000001")) {
        m_nNumberWidth = 6;
    } else {
        for (;;) {
            if (HasPrefixAt(nOffset, "00001")) {
                m_nNumberWidth = 5;
                break;
            }
            if (HasPrefixAt(nOffset, "0001")) {
                m_nNumberWidth = 4;
                break;
            }
            const std::uint32_t nEnd = SearchString(m_pBuffer + nOffset, "\r\n");
            if (nEnd == kNotFound) return 0;
            ++m_nPreambleLines;
            nOffset += nEnd + 2;
            m_nDataOffset = nOffset;
            if (HasPrefixAt(nOffset, "000001")) {
                m_nNumberWidth = 6;
                break;
            }
        }
    }
    m_nDataOffset = nOffset;

    // A first record without its CR LF (the file ends inside it) has no
    // length: such a file holds no complete record and is not read.
    const std::uint32_t nEnd = SearchString(m_pBuffer + nOffset, "\r\n");
    if (nEnd == kNotFound) return 0;
    m_nRecordLength = nEnd + 2;
    return 1;
}

void CKW53txtPgmFileRW::CountRecords() {
    m_nRecordCount = (m_nFileSize - m_nDataOffset) / m_nRecordLength;
    if (m_nRecordCount == 0) return;
    // The slot after the last full record may be a rest that only happens
    // to be long enough (an END line, padding): it counts only when it
    // begins with the number it would have.
    char sz6[16], sz5[16], sz4[16];
    std::snprintf(sz6, sizeof sz6, "%06u", m_nRecordCount);
    std::snprintf(sz5, sizeof sz5, "%05u", m_nRecordCount);
    std::snprintf(sz4, sizeof sz4, "%04u", m_nRecordCount);
    sz6[6] = sz5[5] = sz4[4] = '\0';
    const std::uint32_t nLast = m_nDataOffset + (m_nRecordCount - 1) * m_nRecordLength;
    if (!HasPrefixAt(nLast, sz6) && !HasPrefixAt(nLast, sz5) && !HasPrefixAt(nLast, sz4)) --m_nRecordCount;
}

// Counts the comma-separated values of the first record line, CR LF
// included. The line is counted whole whatever its length: cutting a line of
// 1024 bytes or more to a work buffer would lose its last fields.
bool CKW53txtPgmFileRW::CountFields() {
    try {
        const std::string line(m_pBuffer + m_nDataOffset, m_nRecordLength);
        m_nFieldCount = CSplitStringData(line.c_str(), ",").GetValueCount();
        return true;
    } catch (const std::bad_alloc&) {
        // The split keeps a copy of every value: a huge first line may not
        // fit in memory twice.
        return false;
    }
}

int CKW53txtPgmFileRW::WritePgmFile() {
    if (!m_pBuffer || !m_bLoaded || m_bRefused) return 0;
    const DWORD dwErr = plat::AtomicWriteFile(m_szPath, m_pBuffer, m_nFileSize);
    if (dwErr == ERROR_SUCCESS) return 1;
    // The caller names the file; the system's reason is all it lacks.
    SetLastError(dwErr);
    return 0;
}
