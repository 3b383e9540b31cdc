// Arabic code pages: any bytes as a field text, read both ways. As a PC text
// (Windows-1256) it is packed the way the archive packs (convert, then
// format) and must come back byte for byte when unpacked, or be refused. As
// a register text (IBM 864) its format must be a format of itself, and what
// unpacking makes of it must survive a pack and an unpack.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "Zirvexpc/Zirvexpc.h"

namespace {

struct TEXT {
    int nCode;
    std::string strText;
};

TEXT Format(const std::string& strIn) {
    char szOut[ZIRVEX_OUT_SIZE];
    std::memset(szOut, 'x', sizeof szOut);
    const int nCode = Zirvex_Format_Ibm864(strIn.c_str(), szOut, ZIRVEX_FORMAT_REGISTER);
    KW53_FUZZ_CHECK(std::memchr(szOut, '\0', sizeof szOut) != nullptr);
    KW53_FUZZ_CHECK(nCode == ZIRVEX_OK || szOut[0] == '\0');
    return {nCode, szOut};
}

TEXT Convert(ZIRVEX_PFN_CONVERT pfnConvert, const std::string& strIn) {
    char szOut[ZIRVEX_OUT_SIZE];
    std::memset(szOut, 'x', sizeof szOut);
    int nLength = -1;
    const int nCode = pfnConvert(strIn.c_str(), szOut, &nLength);
    KW53_FUZZ_CHECK(nLength >= 0 && nLength < ZIRVEX_OUT_SIZE && szOut[nLength] == '\0');
    KW53_FUZZ_CHECK(nCode == ZIRVEX_OK || nLength == 0);
    return {nCode, std::string(szOut, static_cast<std::size_t>(nLength))};
}

TEXT Pack(const std::string& strPc) {
    const TEXT converted = Convert(Zirvex_Win1256_to_Ibm864, strPc);
    if (converted.nCode != ZIRVEX_OK) return converted;
    return Format(converted.strText);
}

TEXT Unpack(const std::string& strRegister) {
    const TEXT formatted = Format(strRegister);
    if (formatted.nCode != ZIRVEX_OK) return formatted;
    return Convert(Zirvex_Ibm864_to_Win1256, formatted.strText);
}

// A PC text that packs comes back the same, at the same length.
void CheckRoundTrip(const std::string& strPc) {
    const TEXT packed = Pack(strPc);
    if (packed.nCode != ZIRVEX_OK) {
        // A refusal names its character, or says the text is refused whole.
        int nOffset = -2;
        const int nFound = Zirvex_FindRefusedChar(strPc.c_str(), 0, &nOffset, nullptr, nullptr, 0);
        KW53_FUZZ_CHECK(nFound == ZIRVEX_OK ? nOffset == -1 : nOffset >= 0 && nOffset < static_cast<int>(strPc.size()));
        return;
    }
    KW53_FUZZ_CHECK(packed.strText.size() == strPc.size());
    const TEXT unpacked = Unpack(packed.strText);
    KW53_FUZZ_CHECK(unpacked.nCode == ZIRVEX_OK);
    KW53_FUZZ_CHECK(unpacked.strText == strPc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    // A field text: no zero byte (it ends the text), at most the longest text.
    const std::size_t nMax = ZIRVEX_MAX_TEXT;
    std::string strText(reinterpret_cast<const char*>(pData), nSize < nMax ? nSize : nMax);
    strText = strText.substr(0, std::strlen(strText.c_str()));
    for (int nFlag : {0, 1}) {
        Zirvex_Format_SetRevSpaceFlag(nFlag);
        CheckRoundTrip(strText);

        const TEXT formatted = Format(strText);
        if (formatted.nCode == ZIRVEX_OK) {
            const TEXT twice = Format(formatted.strText);
            KW53_FUZZ_CHECK(twice.nCode == ZIRVEX_OK && twice.strText == formatted.strText);
        }
        const TEXT unpacked = Unpack(strText);
        if (unpacked.nCode == ZIRVEX_OK) CheckRoundTrip(unpacked.strText);
    }
    Zirvex_Format_SetRevSpaceFlag(0);
    return 0;
}
