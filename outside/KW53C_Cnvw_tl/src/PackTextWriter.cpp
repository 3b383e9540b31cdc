#include <cstdio>

#include "KW53C_Cnvw_tl/CnvBinLayout.h"
#include "PackText.h"

std::string WritePackText(const CnvPack& pack, const CKW53iniDefinition& def) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = PackHeaderLine(pack.nPackFileNo) + "\r\n";
    for (const CnvFile& file : pack.files) {
        const CKW53iniDefinition::FileDef* pDef = def.FindFile(file.nFileNo);
        if (!pDef) continue;  // the binary reader lets no such file through
        if (!(file.dwFlags & kCnvFileSharedHeader)) out += file.strHeaderLine + "\r\n";
        out += file.strFileLine + "\r\n";
        const std::size_t nSize = static_cast<std::size_t>(file.nRecordSize);
        for (int r = 0; r < file.nRecordCount; ++r) {
            char number[16];
            std::snprintf(number, sizeof number, "%0*d", file.nNumberWidth, file.nFirstRecordNo + r);
            out += number;
            const char* p = file.records.data() + static_cast<std::size_t>(r) * nSize;
            for (const auto& field : pDef->fields) {
                out += ",\"";
                const std::size_t w = static_cast<std::size_t>(field.nWidth);
                if (field.nKind == CKW53iniDefinition::FIELD_CHAR) {
                    out.append(p, w);
                } else {
                    for (std::size_t i = 0; i < w; ++i) {
                        const unsigned char c = static_cast<unsigned char>(p[i]);
                        out += kHex[c >> 4];
                        out += kHex[c & 0x0F];
                    }
                }
                out += '"';
                p += w;
            }
            out += "\r\n";
        }
    }
    return out;
}
