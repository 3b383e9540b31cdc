/*
 * Turns a parsed pack back into its text: a pack header line, then for each file its header line
 * unless shared, its file line and its records. PackTextSize works out the length by the same
 * rules as WritePackText, so the two must change together. WritePackText builds the lines in a
 * CPackTextSink, which passes them to the caller's put in blocks.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "PackText.h"

namespace {

// Counts a decimal number of fixed width up by one, in place.
void Increment(char* pDigits, int nWidth) {
    // The carry runs from the right and stops at the first digit below 9: 000199 becomes 000200.
    // All nines wrap to zeros.
    for (int i = nWidth - 1; i >= 0; --i) {
        if (pDigits[i] != '9') {
            ++pDigits[i];
            return;
        }
        pDigits[i] = '0';
    }
}

// Gathers the text in blocks of 1 MiB and hands each block on.
class CPackTextSink {
public:
    explicit CPackTextSink(const std::function<bool(const char*, std::size_t)>& put) : m_put(put) {
        m_block.resize(kBlock);
    }
    // Room for nCount more bytes, handing the block on first when it is
    // full; null when that failed.
    char* Reserve(std::size_t nCount) {
        // The pointer returned holds only until the next Reserve, which may resize the block or
        // start it again from the front.
        if (m_nUsed + nCount > m_block.size()) {
            if (!Flush()) return nullptr;
            // The flush has emptied the block, so growing it loses nothing.
            if (nCount > m_block.size()) m_block.resize(nCount);
        }
        return m_block.data() + m_nUsed;
    }
    void Commit(std::size_t nCount) { m_nUsed += nCount; }
    bool Append(const std::string& text) {
        for (std::size_t nDone = 0; nDone < text.size();) {
            const std::size_t n = std::min(text.size() - nDone, kBlock);
            char* p = Reserve(n);
            if (!p) return false;
            std::memcpy(p, text.data() + nDone, n);
            Commit(n);
            nDone += n;
        }
        return true;
    }
    bool Flush() {
        // With nothing gathered, put is not called. A block that put refuses is dropped, as the
        // count goes back to zero either way.
        const bool bOk = m_nUsed == 0 || m_put(m_block.data(), m_nUsed);
        m_nUsed = 0;
        return bOk;
    }

    static constexpr std::size_t kBlock = 1u << 20;

private:
    // Held by reference, so the caller's function must outlive the sink.
    const std::function<bool(const char*, std::size_t)>& m_put;
    std::vector<char> m_block;
    std::size_t m_nUsed = 0;
};

}  // namespace

std::size_t PackTextSize(const CnvPack& pack, const CKW53iniDefinition& def) {
    std::size_t nBytes = PackHeaderLine(pack.nPackFileNo).size() + 2;
    for (const CnvFile& file : pack.files) {
        const CKW53iniDefinition::FileDef* pDef = def.FindFile(file.nFileNo);
        if (!pDef) continue;
        if (!(file.dwFlags & kCnvFileSharedHeader)) nBytes += file.strHeaderLine.size() + 2;
        nBytes += file.strFileLine.size() + 2;
        if (file.nRecordCount > 0) {
            nBytes += static_cast<std::size_t>(file.nRecordCount) *
                      static_cast<std::size_t>(pDef->GetRecordLength(file.nNumberWidth));
        }
    }
    return nBytes;
}

// Returns false as soon as put fails; blocks handed on before that stay with the caller.
bool WritePackText(const CnvPack& pack, const CKW53iniDefinition& def,
                   const std::function<bool(const char* pBytes, std::size_t nCount)>& put) {
    static const char kHex[] = "0123456789ABCDEF";
    CPackTextSink sink(put);
    if (!sink.Append(PackHeaderLine(pack.nPackFileNo) + "\r\n")) return false;
    for (const CnvFile& file : pack.files) {
        const CKW53iniDefinition::FileDef* pDef = def.FindFile(file.nFileNo);
        if (!pDef) continue;  // the binary reader lets no such file through
        if (!(file.dwFlags & kCnvFileSharedHeader) && !sink.Append(file.strHeaderLine + "\r\n")) return false;
        if (!sink.Append(file.strFileLine + "\r\n")) return false;
        if (file.nRecordCount <= 0) continue;
        // Must equal the bytes built below: the number, three for each field's comma and quotes,
        // its width (doubled for hexadecimal) and two for CR LF. Number width 6, a 4-byte
        // character field and a 2-byte data field give 6 + 7 + 7 + 2 = 22.
        const std::size_t nLine = static_cast<std::size_t>(pDef->GetRecordLength(file.nNumberWidth));
        // The binary reader lets only numbers through that fit their width
        // (and counting on past it would wrap, never write more digits).
        char number[16] = {};
        std::snprintf(number, sizeof number, "%0*d", file.nNumberWidth, file.nFirstRecordNo);
        // The records lie end to end without numbers or separators, so p simply moves on by the
        // field widths.
        const char* p = file.records.data();
        for (int r = 0; r < file.nRecordCount; ++r) {
            char* q = sink.Reserve(nLine);
            if (!q) return false;
            std::memcpy(q, number, static_cast<std::size_t>(file.nNumberWidth));
            q += file.nNumberWidth;
            Increment(number, file.nNumberWidth);
            for (const auto& field : pDef->fields) {
                *q++ = ',';
                *q++ = '"';
                const std::size_t w = static_cast<std::size_t>(field.nWidth);
                if (field.nKind == CKW53iniDefinition::FIELD_CHAR) {
                    std::memcpy(q, p, w);
                    q += w;
                } else {
                    for (std::size_t i = 0; i < w; ++i) {
                        // Unsigned, as a negative char would index outside kHex; byte 0xA5 gives
                        // 10 and 5, written as A5.
                        const unsigned char c = static_cast<unsigned char>(p[i]);
                        *q++ = kHex[c >> 4];
                        *q++ = kHex[c & 0x0F];
                    }
                }
                *q++ = '"';
                p += w;
            }
            *q++ = '\r';
            *q++ = '\n';
            sink.Commit(nLine);
        }
    }
    // Hands on the last block, which is usually only partly full.
    return sink.Flush();
}
