// The entry points of Zirvexpc. Texts go through the lookup tables, made
// once through ICU (CZirvexTables); a text the tables cannot take, or a
// process where ICU could not make them, goes the ICU way (ZirvexReference),
// which gives the same result. Calls from several threads share nothing but
// the tables, which are only read, and the reverse-space flag.
#include "Zirvexpc/Zirvexpc.h"

#include <atomic>

#include "CZirvexTables.h"
#include "ZirvexReference.h"

namespace {

std::atomic<int> g_nRevSpaceFlag{0};

bool BlankBefore() { return g_nRevSpaceFlag.load() != 0; }

}  // namespace

extern "C" {

ZIRVEXPC_API int Zirvex_Win1256_to_Ibm864(const char* in, char* out, int* outLength) {
    if (in == nullptr || out == nullptr || outLength == nullptr) {
        return zirvex::Fail(out, outLength, ZIRVEX_E_NULLPOINTER);
    }
    try {
        if (const CZirvexTables* pTables = CZirvexTables::Get()) {
            const int nCode = pTables->Win1256ToIbm864(in, out, outLength, BlankBefore());
            if (nCode != CZirvexTables::kUseReference) return nCode;
        }
        return zirvex::ReferenceWin1256ToIbm864(in, out, outLength, BlankBefore());
    } catch (...) {
        return zirvex::Fail(out, outLength, ZIRVEX_E_INTERNAL);
    }
}

ZIRVEXPC_API int Zirvex_Ibm864_to_Win1256(const char* in, char* out, int* outLength) {
    if (in == nullptr || out == nullptr || outLength == nullptr) {
        return zirvex::Fail(out, outLength, ZIRVEX_E_NULLPOINTER);
    }
    try {
        if (const CZirvexTables* pTables = CZirvexTables::Get()) {
            const int nCode = pTables->Ibm864ToWin1256(in, out, outLength, BlankBefore());
            if (nCode != CZirvexTables::kUseReference) return nCode;
        }
        return zirvex::ReferenceIbm864ToWin1256(in, out, outLength, BlankBefore());
    } catch (...) {
        return zirvex::Fail(out, outLength, ZIRVEX_E_INTERNAL);
    }
}

ZIRVEXPC_API int Zirvex_Format_Ibm864(const char* in, char* out, int mode) {
    if (in == nullptr || out == nullptr) return zirvex::Fail(out, nullptr, ZIRVEX_E_NULLPOINTER);
    if (mode != ZIRVEX_FORMAT_REGISTER) return zirvex::Fail(out, nullptr, ZIRVEX_E_BADMODE);
    try {
        if (const CZirvexTables* pTables = CZirvexTables::Get()) {
            const int nCode = pTables->FormatIbm864(in, out, BlankBefore());
            if (nCode != CZirvexTables::kUseReference) return nCode;
        }
        return zirvex::ReferenceFormatIbm864(in, out, BlankBefore());
    } catch (...) {
        return zirvex::Fail(out, nullptr, ZIRVEX_E_INTERNAL);
    }
}

ZIRVEXPC_API int Zirvex_FindRefusedChar(const char* in, int direction, int* offset, int* codePoint, char* name,
                                        int nameSize) {
    if (offset != nullptr) *offset = -1;
    if (codePoint != nullptr) *codePoint = -1;
    if (name != nullptr && nameSize > 0) name[0] = '\0';
    if (in == nullptr) return ZIRVEX_E_NULLPOINTER;
    try {
        // Only for the report of a refused text: the reference is quick enough.
        return zirvex::FindRefusedChar(in, direction, offset, codePoint, name, nameSize, BlankBefore());
    } catch (...) {
        return ZIRVEX_E_INTERNAL;
    }
}

ZIRVEXPC_API void Zirvex_Format_SetRevSpaceFlag(int flag) { g_nRevSpaceFlag.store(flag != 0 ? 1 : 0); }

}  // extern "C"
