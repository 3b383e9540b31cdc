/*
 * Runs single field texts through the conversion library and builds the byte strings that tests
 * compare. Both directions share one set of function pointers, looked up on first use, and each
 * call works in its own pair of buffers. The order of the two steps is reversed between packing
 * and unpacking, because shaping works on IBM 864 bytes only.
 */
#include "ZirvexTestText.h"

#include <cstdio>
#include <cstring>

#include "platform/codepage.h"
#include "platform/loadlib.h"

const ZIRVEX_ENTRIES& LoadedZirvex() {
    // The lookup runs once, and a failed one is kept too: later calls see the same null pointers.
    static const ZIRVEX_ENTRIES entries = [] {
        ZIRVEX_ENTRIES found{};
        HMODULE hLib = LoadLibraryA("Zirvexpc.dll");
        if (hLib == nullptr) return found;
        found.pfnWin1256ToIbm864 = plat::GetProc<ZIRVEX_PFN_CONVERT>(hLib, "Zirvex_Win1256_to_Ibm864");
        found.pfnIbm864ToWin1256 = plat::GetProc<ZIRVEX_PFN_CONVERT>(hLib, "Zirvex_Ibm864_to_Win1256");
        found.pfnFormat = plat::GetProc<ZIRVEX_PFN_FORMAT>(hLib, "Zirvex_Format_Ibm864");
        found.pfnSetRevSpaceFlag = plat::GetProc<ZIRVEX_PFN_SETREVSPACEFLAG>(hLib, "Zirvex_Format_SetRevSpaceFlag");
        found.pfnFindRefusedChar = plat::GetProc<ZIRVEX_PFN_FINDREFUSEDCHAR>(hLib, "Zirvex_FindRefusedChar");
        return found;
    }();
    return entries;
}

namespace {

// The archive's two work buffers.
struct WORK_BUFFERS {
    // The zeros matter: the texts are copied in without a terminator, and the size checks leave
    // room for at least one.
    char szA[ZIRVEX_OUT_SIZE] = {};
    char szB[ZIRVEX_OUT_SIZE] = {};
};

bool HasEntries(const ZIRVEX_ENTRIES& z) {
    return z.pfnWin1256ToIbm864 != nullptr && z.pfnIbm864ToWin1256 != nullptr && z.pfnFormat != nullptr;
}

}  // namespace

ZIRVEX_RESULT PackField(const std::string& strWin1256) {
    const ZIRVEX_ENTRIES& z = LoadedZirvex();
    if (!HasEntries(z) || strWin1256.size() >= ZIRVEX_OUT_SIZE) return {-2, ""};
    WORK_BUFFERS work;
    std::memcpy(work.szA, strWin1256.data(), strWin1256.size());
    int nLength = 0;
    int nCode = z.pfnWin1256ToIbm864(work.szA, work.szB, &nLength);
    if (nCode != 0) return {nCode, work.szB};
    nCode = z.pfnFormat(work.szB, work.szA, ZIRVEX_FORMAT_REGISTER);
    if (nCode != 0) return {nCode, work.szA};
    // The format step reports no length, so its result is measured against the conversion's.
    if (static_cast<int>(std::strlen(work.szA)) != nLength) return {-1, work.szA};
    return {0, std::string(work.szA, static_cast<std::size_t>(nLength))};
}

ZIRVEX_RESULT UnpackField(const std::string& strIbm864) {
    const ZIRVEX_ENTRIES& z = LoadedZirvex();
    if (!HasEntries(z) || strIbm864.size() >= ZIRVEX_OUT_SIZE) return {-2, ""};
    WORK_BUFFERS work;
    std::memcpy(work.szA, strIbm864.data(), strIbm864.size());
    int nCode = z.pfnFormat(work.szA, work.szB, ZIRVEX_FORMAT_REGISTER);
    if (nCode != 0) return {nCode, work.szB};
    // Formatting can lengthen the text, as a ligature without a blank gains one, so the whole
    // buffer is copied, terminator included.
    std::memcpy(work.szA, work.szB, sizeof work.szA);
    int nLength = 0;
    nCode = z.pfnIbm864ToWin1256(work.szA, work.szB, &nLength);
    if (nCode != 0) return {nCode, work.szB};
    return {0, std::string(work.szB, static_cast<std::size_t>(nLength))};
}

std::string Win1256(std::u16string_view text) { return plat::FromUtf16(1256, text, '?'); }

std::string HexBytes(const std::string& strBytes) {
    std::string strHex;
    char szByte[4];
    for (const char ch : strBytes) {
        // Without the cast, a negative char would print as FFFFFFC7, cut to FFF by the buffer.
        std::snprintf(szByte, sizeof szByte, "%02X", static_cast<unsigned char>(ch));
        if (!strHex.empty()) strHex += ' ';
        strHex += szByte;
    }
    return strHex;
}
