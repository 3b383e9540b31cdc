// A program file as one streamed read sees it: its size, a 128-bit digest
// of its bytes (to tell whether it changed) and its records as the program
// file reader counts them. Shared by the archive, which reports what an
// open installed, and the host, which reads the store's files before it.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/blockread.h"
#include "platform/filesystem.h"
#include "platform/status.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace kw53crp {

// How many records a program file holds, counted by the program file
// reader; a file whose records do not start at number 1 (file 4 of a CRZ
// file) is one the reader does not take, and its record lines (those that
// begin with a digit) are counted.
struct RecordCount {
    long long nRecords = 0;
    long long nFirst = 0;  // number of the first record; 0 when there is none
    std::string strWhy;    // why the bytes are no program file; empty when they are
};

// The read goes through one small buffer: a whole copy of every file of
// MAINTE is fresh memory the size of the store.
struct PgmFileDigest {
    unsigned long long nBytes = 0;
    unsigned long long nHash[2] = {};
    RecordCount count;
    bool SameBytes(const PgmFileDigest& other) const {
        return nBytes == other.nBytes && nHash[0] == other.nHash[0] && nHash[1] == other.nHash[1];
    }
};

// The longest line a program file may have, its CR LF included.
inline constexpr std::size_t kMaxPgmLineBytes = 1023;

// The program reader's layout values are 32-bit: larger files it refuses.
inline constexpr unsigned long long kReaderLimit = 0xFFFFFFFFull;
inline constexpr std::size_t kMaxProgramFileBytes = 0xFFFFFFFEu;
inline constexpr std::size_t kDigestBlock = 128 * 1024;

// Four lanes of 64-bit multiply-rotate rounds over 32-byte blocks, folded
// into 128 bits: fast enough to run beside the read, and a changed file
// that keeps its digest is not to be met by chance.
class CByteDigest {
public:
    void Take(const char* p, std::size_t n) {
        m_nBytes += n;
        if (m_nPending > 0) {
            const std::size_t k = std::min(n, sizeof m_pending - m_nPending);
            std::memcpy(m_pending + m_nPending, p, k);
            m_nPending += k;
            p += k;
            n -= k;
            if (m_nPending < sizeof m_pending) return;
            Block(m_pending);
            m_nPending = 0;
        }
        for (; n >= sizeof m_pending; p += sizeof m_pending, n -= sizeof m_pending) Block(p);
        std::memcpy(m_pending, p, n);
        m_nPending = n;
    }

    void Finish(PgmFileDigest* pDigest) const {
        unsigned long long v[4] = {m_v[0], m_v[1], m_v[2], m_v[3]};
        for (std::size_t i = 0; i < m_nPending; ++i) {
            v[i % 4] = Round(v[i % 4], static_cast<unsigned char>(m_pending[i]) + (i << 8));
        }
        pDigest->nBytes = m_nBytes;
        pDigest->nHash[0] = Mix(Rotl(v[0], 1) + Rotl(v[1], 7) + Rotl(v[2], 12) + Rotl(v[3], 18) + m_nBytes);
        pDigest->nHash[1] = Mix((v[0] ^ Rotl(v[1], 29) ^ Rotl(v[2], 41) ^ Rotl(v[3], 53)) + m_nBytes * kPrime3);
    }

private:
    static constexpr unsigned long long kPrime1 = 0x9E3779B185EBCA87ull;
    static constexpr unsigned long long kPrime2 = 0xC2B2AE3D27D4EB4Full;
    static constexpr unsigned long long kPrime3 = 0x165667B19E3779F9ull;

    static unsigned long long Rotl(unsigned long long x, int r) { return (x << r) | (x >> (64 - r)); }
    static unsigned long long Round(unsigned long long v, unsigned long long w) {
        return Rotl(v + w * kPrime2, 31) * kPrime1;
    }
    static unsigned long long Mix(unsigned long long h) {
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        h *= kPrime3;
        return h ^ (h >> 32);
    }
    void Block(const char* p) {
        for (int i = 0; i < 4; ++i) {
            unsigned long long w = 0;
            std::memcpy(&w, p + 8 * i, 8);
            m_v[i] = Round(m_v[i], w);
        }
    }

    unsigned long long m_v[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    unsigned long long m_nBytes = 0;
    char m_pending[32] = {};
    std::size_t m_nPending = 0;
};

// A record number 1 in 4, 5 or 6 digits begins the line.
inline bool BeginsFirstRecord(const char* p, std::size_t n) {
    return (n >= 4 && std::memcmp(p, "0001", 4) == 0) || (n >= 5 && std::memcmp(p, "00001", 5) == 0) ||
           (n >= 6 && std::memcmp(p, "000001", 6) == 0);
}

// A file's record count as the host's whole-file count (CountRecords)
// finds it, gathered as its bytes stream by: the lines split at LF as the
// host's program file check splits them, the lines split at
// CR LF as the record line count and the program file reader take them
// (with a layout that holds the two are the same), and the file's last
// bytes for the reader's look at its last record.
class CRecordCounter {
public:
    void Take(const char* p, std::size_t n) {
        if (n == 0) return;
        if (m_nZeroAt < 0) {
            if (const void* z = std::memchr(p, '\0', n)) {
                m_nZeroAt = static_cast<long long>(m_nPos + (static_cast<const char*>(z) - p));
            }
        }
        KeepTail(p, n);
        const char* const pEnd = p + n;
        while (p < pEnd) {
            if (m_bCrLfLineStart) {
                m_bCrLfLineStart = false;
                m_bInDigits = std::isdigit(static_cast<unsigned char>(*p)) && m_nDigitLines++ == 0;
            }
            if (m_bInDigits) TakeDigits(p, pEnd);
            if (!TakePrefix(p, pEnd)) continue;  // the line ended inside its first bytes
            if (p == pEnd) break;
            const auto* pLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            if (pLf == nullptr) {
                Advance(p, pEnd);
                break;
            }
            Advance(p, pLf + 1);
            p = pLf + 1;
            EndLineAtLf();
        }
    }

    RecordCount Finish() {
        if (m_nPos > m_nLineStart) EndLine(kNone);
        RecordCount lines;
        lines.nRecords = m_nDigitLines;
        if (m_nDigitLines > 0) {
            std::from_chars(m_strFirstDigits.data(), m_strFirstDigits.data() + m_strFirstDigits.size(), lines.nFirst);
        }
        const std::string fault = Fault();
        RecordCount count;
        if (lines.nFirst != 1) {
            if (fault.empty() || fault.starts_with("no record line")) return lines;
            count.strWhy = fault;
            return count;
        }
        if (fault.empty() && ReaderCount(&count.nRecords)) {
            count.nFirst = 1;
            return count;
        }
        count.strWhy = fault.empty() ? "the program file reader refuses it" : fault;
        return count;
    }

private:
    enum LineEnd { kCrLf, kLf, kNone };
    static constexpr std::size_t kTail = 4096;  // two records of the longest line a layout that holds has
    static constexpr std::size_t kMaxDigits = 24;  // more make a number too large for the count anyway

    // The digits of the first record line, as far as this block has them.
    void TakeDigits(const char* p, const char* pEnd) {
        const char* q = p;
        while (q < pEnd && std::isdigit(static_cast<unsigned char>(*q))) ++q;
        const std::size_t nRoom = kMaxDigits - std::min(kMaxDigits, m_strFirstDigits.size());
        m_strFirstDigits.append(p, std::min(static_cast<std::size_t>(q - p), nRoom));
        if (q < pEnd) m_bInDigits = false;
    }

    // The first bytes of the LF line (up to six, its LF included) for the
    // test for the first record; false when the line ended among them.
    bool TakePrefix(const char*& p, const char* pEnd) {
        while (m_nPrefix < sizeof m_prefix && p < pEnd) {
            const char ch = *p;
            m_prefix[m_nPrefix++] = ch;
            Advance(p, p + 1);
            ++p;
            if (ch == '\n') {
                EndLineAtLf();
                return false;
            }
        }
        return true;
    }

    void Advance(const char* p, const char* q) {
        if (q == p) return;
        m_chBeforeLast = q - p >= 2 ? q[-2] : m_chLast;
        m_chLast = q[-1];
        m_nPos += static_cast<unsigned long long>(q - p);
    }

    // A line ends in CR LF when a CR stands before its LF in the line.
    void EndLineAtLf() { EndLine(m_chBeforeLast == '\r' && m_nPos - 1 > m_nLineStart ? kCrLf : kLf); }

    void EndLine(LineEnd end) {
        const unsigned long long nBytes = m_nPos - m_nLineStart;
        const unsigned long long i = m_nLines++;
        m_bAnyCrLf = m_bAnyCrLf || end == kCrLf;
        m_bAnyLf = m_bAnyLf || end == kLf;
        if (m_nZeroAt >= 0 && m_nZeroLine < 0 && static_cast<unsigned long long>(m_nZeroAt) < m_nPos) {
            m_nZeroLine = static_cast<long long>(i);
        }
        if (m_nFirstLine < 0 && BeginsFirstRecord(m_prefix, m_nPrefix)) {
            m_nFirstLine = static_cast<long long>(i);
            m_firstEnd = end;
            m_nFirstStart = m_nLineStart;
            m_nFirstBytes = nBytes;
        }
        if (m_nBadLine < 0 && (end == kLf || nBytes > kMaxPgmLineBytes)) {
            m_nBadLine = static_cast<long long>(i);
            m_bBadIsLf = end == kLf;
        }
        m_nLineStart = m_nPos;
        m_nPrefix = 0;
        if (end == kCrLf) m_bCrLfLineStart = true;
    }

    void KeepTail(const char* p, std::size_t n) {
        if (n >= kTail) {
            m_strTail.assign(p + n - kTail, kTail);
            return;
        }
        m_strTail.append(p, n);
        if (m_strTail.size() > kTail) m_strTail.erase(0, m_strTail.size() - kTail);
    }

    // The words of the host's program file check for the bytes seen.
    std::string Fault() const {
        if (m_nPos == 0) return "the file is empty";
        if (m_nZeroAt >= 0) {
            return "a zero byte at byte " + std::to_string(m_nZeroAt + 1) + " (line " + std::to_string(m_nZeroLine + 1) +
                   ")";
        }
        if (!m_bAnyCrLf && m_bAnyLf) return "lines end in LF only, not CR LF";
        if (m_nFirstLine < 0) return m_bAnyCrLf ? "no record line (one that begins 0001, 00001 or 000001)" : "no CR LF";
        if (m_firstEnd == kNone) return "ends inside the first record";
        if (m_nBadLine >= 0) {
            const std::string line = "line " + std::to_string(m_nBadLine + 1);
            return m_bBadIsLf ? line + " ends in LF only, not CR LF"
                              : line + " is longer than " + std::to_string(kMaxPgmLineBytes) + " bytes";
        }
        return std::string();
    }

    // The program file reader's record count, for a file whose layout
    // holds: the records of the first record's length that fit behind it,
    // the last of them only when it begins with the number it would have.
    bool ReaderCount(long long* pRecords) const {
        if (m_nPos >= kReaderLimit || m_nFirstBytes == 0) return false;
        unsigned long long nCount = (m_nPos - m_nFirstStart) / m_nFirstBytes;
        if (nCount > 0) {
            const unsigned long long nLast = m_nFirstStart + (nCount - 1) * m_nFirstBytes;
            const unsigned long long nTailStart = m_nPos - m_strTail.size();
            bool bNumbered = false;
            if (nLast >= nTailStart) {
                const char* const pLast = m_strTail.data() + (nLast - nTailStart);
                const std::size_t nLeft = static_cast<std::size_t>(m_nPos - nLast);
                char digits[16];
                for (int width : {6, 5, 4}) {
                    std::snprintf(digits, sizeof digits, "%0*u", width, static_cast<unsigned>(nCount));
                    digits[width] = '\0';
                    if (nLeft >= static_cast<std::size_t>(width) && std::memcmp(pLast, digits, width) == 0) {
                        bNumbered = true;
                    }
                }
            }
            if (!bNumbered) --nCount;
        }
        *pRecords = static_cast<long long>(nCount);
        return true;
    }

    unsigned long long m_nPos = 0;
    char m_chLast = '\0';
    char m_chBeforeLast = '\0';
    // CR LF lines
    bool m_bCrLfLineStart = true;
    bool m_bInDigits = false;
    long long m_nDigitLines = 0;
    std::string m_strFirstDigits;
    // LF lines
    unsigned long long m_nLineStart = 0;
    unsigned long long m_nLines = 0;
    char m_prefix[6] = {};
    std::size_t m_nPrefix = 0;
    bool m_bAnyCrLf = false;
    bool m_bAnyLf = false;
    long long m_nZeroAt = -1;
    long long m_nZeroLine = -1;
    long long m_nFirstLine = -1;
    LineEnd m_firstEnd = kNone;
    unsigned long long m_nFirstStart = 0;
    unsigned long long m_nFirstBytes = 0;
    long long m_nBadLine = -1;
    bool m_bBadIsLf = false;
    std::string m_strTail;
};

// Streams the file at path into its digest, each block also given to
// also(p, n) so a caller that needs more of the bytes reads them no second
// time: failed with the reasons of a whole-file read that cannot be done.
template <typename Also>
plat::Status ReadPgmFileDigest(const std::string& path, PgmFileDigest* pDigest, Also&& also) {
    CByteDigest digest;
    CRecordCounter counter;
    const plat::Status s =
        plat::ReadInBlocks(path, kDigestBlock, kMaxProgramFileBytes, [&](const char* p, std::size_t n) {
            digest.Take(p, n);
            counter.Take(p, n);
            also(p, n);
        });
    if (!s) return s;
    digest.Finish(pDigest);
    pDigest->count = counter.Finish();
    return {};
}

inline plat::Status ReadPgmFileDigest(const std::string& path, PgmFileDigest* pDigest) {
    return ReadPgmFileDigest(path, pDigest, [](const char*, std::size_t) {});
}

// The digest of bytes held whole, the same as a streamed read of them gives.
inline PgmFileDigest DigestOf(const std::string& bytes) {
    PgmFileDigest digest;
    CByteDigest hash;
    CRecordCounter counter;
    hash.Take(bytes.data(), bytes.size());
    counter.Take(bytes.data(), bytes.size());
    hash.Finish(&digest);
    digest.count = counter.Finish();
    return digest;
}

}  // namespace kw53crp
