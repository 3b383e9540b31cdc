#include <cstdio>
#include <cstring>

#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "PackText.h"

namespace {

// The bytes WritePackText gives, counted beforehand so that the text is
// made in one allocation.
std::size_t PackTextSize(const CnvPack& pack, const CKW53iniDefinition& def) {
    std::size_t nSize = PackHeaderLine(pack.nPackFileNo).size() + 2;
    for (const CnvFile& file : pack.files) {
        const CKW53iniDefinition::FileDef* pDef = def.FindFile(file.nFileNo);
        if (!pDef) continue;
        if (!(file.dwFlags & kCnvFileSharedHeader)) nSize += file.strHeaderLine.size() + 2;
        nSize += file.strFileLine.size() + 2;
        if (file.nRecordCount > 0) {
            nSize += static_cast<std::size_t>(file.nRecordCount) *
                     static_cast<std::size_t>(pDef->GetRecordLength(file.nNumberWidth));
        }
    }
    return nSize;
}

// Counts a decimal number of fixed width up by one, in place.
void Increment(char* pDigits, int nWidth) {
    for (int i = nWidth - 1; i >= 0; --i) {
        if (pDigits[i] != '9') {
            ++pDigits[i];
            return;
        }
        pDigits[i] = '0';
    }
}

}  // namespace

std::string WritePackText(const CnvPack& pack, const CKW53iniDefinition& def) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(PackTextSize(pack, def));
    out += PackHeaderLine(pack.nPackFileNo) + "\r\n";
    for (const CnvFile& file : pack.files) {
        const CKW53iniDefinition::FileDef* pDef = def.FindFile(file.nFileNo);
        if (!pDef) continue;  // the binary reader lets no such file through
        if (!(file.dwFlags & kCnvFileSharedHeader)) out += file.strHeaderLine + "\r\n";
        out += file.strFileLine + "\r\n";
        if (file.nRecordCount <= 0) continue;
        const std::size_t nLine = static_cast<std::size_t>(pDef->GetRecordLength(file.nNumberWidth));
        // The binary reader lets only numbers through that fit their width
        // (and counting on past it would wrap, never write more digits).
        char number[16] = {};
        std::snprintf(number, sizeof number, "%0*d", file.nNumberWidth, file.nFirstRecordNo);
        std::size_t nAt = out.size();
        out.resize(nAt + static_cast<std::size_t>(file.nRecordCount) * nLine);
        char* q = out.data() + nAt;
        const char* p = file.records.data();
        for (int r = 0; r < file.nRecordCount; ++r) {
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
        }
    }
    return out;
}
