// Code page conversions through ICU converters.
//
// Converters are opened per thread and kept (a converter is not safe to
// share between threads, and opening one costs more than a short
// conversion).
#include "platform/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/winerror.h"

namespace {

// Used when the environment names no usable ANSI code page.
constexpr UINT kDefaultAnsi = 1252;

// The code page the host chose for this run (its store's); 0: none chosen.
std::atomic<UINT> g_nChosenAnsi{0};

struct ConverterCloser {
    void operator()(UConverter* p) const { ucnv_close(p); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

UConverter* OpenByName(const char* pszName) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* p = ucnv_open(pszName, &err);
    if (U_FAILURE(err)) {
        if (p) ucnv_close(p);
        return nullptr;
    }
    return p;
}

// ICU's name for a Windows code page number.
UConverter* OpenCodePage(UINT nCodePage) {
    char szName[32];
    // These numbers have fixed ICU names. Others are tried as "windows-N" and, if ICU does not
    // know that, as "ibm-N"; 1252 becomes "windows-1252".
    switch (nCodePage) {
    case CP_UTF8: return OpenByName("UTF-8");
    case 20127: return OpenByName("US-ASCII");
    case 28591: return OpenByName("ISO-8859-1");
    case 864: return OpenByName("ibm-864");
    default: break;
    }
    std::snprintf(szName, sizeof szName, "windows-%u", nCodePage);
    if (UConverter* p = OpenByName(szName)) return p;
    std::snprintf(szName, sizeof szName, "ibm-%u", nCodePage);
    return OpenByName(szName);
}

// Replaces the symbolic code pages with real numbers. Converters are cached by number, so this has
// to happen before ConverterFor.
UINT Resolve(UINT nCodePage) {
    if (nCodePage == CP_ACP || nCodePage == CP_THREAD_ACP) return GetACP();
    if (nCodePage == CP_OEMCP) return GetOEMCP();
    return nCodePage;
}

// The calling thread's converter for a code page, reset for a new text;
// null for an unknown code page.
UConverter* ConverterFor(UINT nCodePage) {
    thread_local std::map<UINT, ConverterPtr> t_converters;
    auto it = t_converters.find(nCodePage);
    if (it == t_converters.end()) {
        // A failed open is stored as null too, so an unknown code page is looked up in ICU only
        // once per thread.
        it = t_converters.emplace(nCodePage, ConverterPtr(OpenCodePage(nCodePage))).first;
    }
    UConverter* p = it->second.get();
    // The reset clears leftover conversion state but keeps the callbacks, so each conversion must
    // set its own. The map owns the converter; callers must not close it.
    if (p) ucnv_reset(p);
    return p;
}

// A decimal number of a code page we can convert (no sign, no blanks).
bool ParseCodePageText(const char* psz, UINT* pnCodePage) {
    if (!psz || *psz < '0' || *psz > '9') return false;
    char* pEnd = nullptr;
    const unsigned long n = std::strtoul(psz, &pEnd, 10);
    if (*pEnd || n == 0 || n > 65535 || !ConverterFor(static_cast<UINT>(n))) return false;
    *pnCodePage = static_cast<UINT>(n);
    return true;
}

UINT CodePageFromEnv(const char* pszName, UINT nDefault) {
    UINT n = 0;
    return ParseCodePageText(std::getenv(pszName), &n) ? n : nDefault;
}

// GetACP's answer as it was last worked out, per thread, with what it was
// worked out from. Every conversion asks for it, and getenv walks the
// whole environment each time (a few per cent of a large import). The
// variable's entry is told unchanged from the environment's array, the
// slot it was found in (or the end, when it was missing) and the entry
// there: setenv and putenv put a new entry into its slot, unsetenv moves
// the entries after it down, an added variable fills the end, and a grown
// array moves. The strings setenv makes are never changed in place.
struct CAnsiCache {
    char** pEnviron = nullptr;
    std::size_t nSlot = 0;
    const char* pszEntry = nullptr;  // the entry in that slot; null: the variable was missing
    const char* pszBefore = nullptr;  // when missing, the last entry before the end
    UINT nChosen = 0;
    UINT nAnsi = 0;
    bool bValid = false;
};

bool StillHolds(const CAnsiCache& c, UINT nChosen) {
    if (!c.bValid || c.nChosen != nChosen || environ != c.pEnviron || environ == nullptr) return false;
    if (environ[c.nSlot] != c.pszEntry) return false;
    return c.pszEntry != nullptr || c.nSlot == 0 || environ[c.nSlot - 1] == c.pszBefore;
}

// Finds the variable's slot the way getenv does, and the answer from it.
void Refill(CAnsiCache& c, const char* pszName, UINT nChosen) {
    const std::size_t nName = std::strlen(pszName);
    c = CAnsiCache{};
    c.pEnviron = environ;
    c.nChosen = nChosen;
    const char* pszValue = nullptr;
    if (environ != nullptr) {
        std::size_t i = 0;
        for (; environ[i] != nullptr; ++i) {
            if (std::strncmp(environ[i], pszName, nName) == 0 && environ[i][nName] == '=') {
                pszValue = environ[i] + nName + 1;
                break;
            }
        }
        c.nSlot = i;
        c.pszEntry = environ[i];
        c.pszBefore = i > 0 ? environ[i - 1] : nullptr;
    }
    UINT n = 0;
    c.nAnsi = ParseCodePageText(pszValue, &n) ? n : (nChosen != 0 ? nChosen : kDefaultAnsi);
    c.bValid = environ != nullptr;
}

// --- bytes -> UTF-16 ---------------------------------------------------------

// False with the last error set on failure.
bool DecodeTo(UINT nCodePage, bool bStrict, const char* pch, std::size_t n, std::u16string* pOut) {
    UConverter* pConv = ConverterFor(Resolve(nCodePage));
    if (!pConv) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    UErrorCode err = U_ZERO_ERROR;
    // Set on every call because the cached converter may still have the other mode from the
    // previous text. Strict stops at the first bad sequence, otherwise a substitute is written.
    if (bStrict) {
        ucnv_setToUCallBack(pConv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    } else {
        ucnv_setToUCallBack(pConv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
    }
    // A byte gives at most one UTF-16 unit in the code pages we meet (four
    // UTF-8 bytes give two); the rare longer result takes the second pass.
    pOut->assign(n + 4, u'\0');
    err = U_ZERO_ERROR;
    int32_t nLen = ucnv_toUChars(pConv, pOut->data(), static_cast<int32_t>(pOut->size()), pch,
                                 static_cast<int32_t>(n), &err);
    // On overflow ICU still returns the full length needed, so the second buffer is sized from it,
    // plus one unit for the terminating zero.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        pOut->assign(static_cast<std::size_t>(nLen) + 1, u'\0');
        err = U_ZERO_ERROR;
        ucnv_reset(pConv);
        nLen = ucnv_toUChars(pConv, pOut->data(), static_cast<int32_t>(pOut->size()), pch, static_cast<int32_t>(n),
                             &err);
    }
    if (U_FAILURE(err)) {
        SetLastError(bStrict ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
        return false;
    }
    // Cuts the spare units and the terminator; only a zero that was part of the input stays in the
    // text.
    pOut->resize(static_cast<std::size_t>(nLen));
    return true;
}

// --- UTF-16 -> bytes ---------------------------------------------------------

struct FromUContext {
    char chDefault;
    // Set by the callback and read by EncodeTo after the conversion.
    bool bUsedDefault;
    bool bStrict;
};

// Writes the default character for whatever the code page cannot hold and
// notes that it did, which ICU's own substitution cannot tell us.
void FromUDefaultChar(const void* pContext, UConverterFromUnicodeArgs* pArgs, const UChar*, int32_t, UChar32,
                      UConverterCallbackReason reason, UErrorCode* pErr) {
    // Must stay ahead of any use of pContext. The converter outlives the EncodeTo call whose stack
    // holds the context, and ICU calls back again on a later reset or close, when that context is
    // gone.
    if (reason > UCNV_IRREGULAR) return;  // open, close, reset, clone
    auto* pCtx = static_cast<FromUContext*>(const_cast<void*>(pContext));
    if (pCtx->bStrict) return;  // *pErr stays a failure: the conversion stops
    pCtx->bUsedDefault = true;
    *pErr = U_ZERO_ERROR;
    // Runs once per code point, so a surrogate pair that the code page lacks gives one default
    // character, not two.
    ucnv_cbFromUWriteBytes(pArgs, &pCtx->chDefault, 1, 0, pErr);
}

// Converts UTF-16 to bytes, with two ways of treating what cannot be converted: ICU's own
// callbacks for UTF-8, and FromUDefaultChar for other code pages. For UTF-8, chDefault is
// therefore ignored and the used-default flag stays false.
bool EncodeTo(UINT nCodePage, const char16_t* pch, std::size_t n, char chDefault, bool bStrict, bool* pbUsedDefault,
              std::string* pOut) {
    UINT nResolved = Resolve(nCodePage);
    UConverter* pConv = ConverterFor(nResolved);
    if (!pConv) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    FromUContext ctx{chDefault, false, bStrict};
    UErrorCode err = U_ZERO_ERROR;
    if (nResolved == CP_UTF8) {
        // Unpaired surrogates become U+FFFD, as Windows writes them.
        if (bStrict) {
            ucnv_setFromUCallBack(pConv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        } else {
            ucnv_setFromUCallBack(pConv, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
            // ICU calls do nothing when entered with a failure code, so err is cleared before each
            // step.
            err = U_ZERO_ERROR;
            ucnv_setSubstChars(pConv, "\xEF\xBF\xBD", 3, &err);
        }
    } else {
        ucnv_setFromUCallBack(pConv, FromUDefaultChar, &ctx, nullptr, nullptr, &err);
    }
    err = U_ZERO_ERROR;
    // UTF-8 needs at most three bytes for one unit and four for a pair, so four per unit is
    // enough. There is no second pass here: a longer result would fail.
    pOut->assign(n * 4 + 4, '\0');
    int32_t nLen = ucnv_fromUChars(pConv, pOut->data(), static_cast<int32_t>(pOut->size()), pch,
                                   static_cast<int32_t>(n), &err);
    if (U_FAILURE(err)) {
        SetLastError(bStrict ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
        return false;
    }
    pOut->resize(static_cast<std::size_t>(nLen));
    // Written only on success; callers that need a value after a failure must set it beforehand.
    if (pbUsedDefault) *pbUsedDefault = ctx.bUsedDefault;
    return true;
}

// UTF-32 (WCHAR) <-> UTF-16. Values that are no Unicode scalar become
// U+FFFD, as a lone surrogate would.
std::u16string Utf32To16(const WCHAR* p, std::size_t n) {
    std::u16string str;
    str.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The unsigned cast turns negative values into large ones, which the next check replaces.
        auto c = static_cast<std::uint32_t>(p[i]);
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            str += static_cast<char16_t>(U16_LEAD(c));
            str += static_cast<char16_t>(U16_TRAIL(c));
        } else {
            // A surrogate value passes through unchanged and is left to the encoder. Two of them
            // in a row, 0xD83D and 0xDE00, therefore join into U+1F600.
            str += static_cast<char16_t>(c);
        }
    }
    return str;
}

std::vector<WCHAR> Utf16To32(const std::u16string& str) {
    std::vector<WCHAR> out;
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        std::uint32_t c = str[i];
        // A proper pair becomes one WCHAR: 0xD83D 0xDE00 gives 0x1F600. A surrogate without its
        // partner is copied as it is.
        if (U16_IS_LEAD(c) && i + 1 < str.size() && U16_IS_TRAIL(str[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, str[i + 1]);
            ++i;
        }
        out.push_back(static_cast<WCHAR>(c));
    }
    return out;
}

}  // namespace

UINT GetACP() {
    thread_local CAnsiCache t_cache;
    const UINT nChosen = g_nChosenAnsi.load(std::memory_order_relaxed);
    if (!StillHolds(t_cache, nChosen)) Refill(t_cache, "KW53_ANSI_CODEPAGE", nChosen);
    return t_cache.nAnsi;
}

UINT GetOEMCP() { return CodePageFromEnv("KW53_OEM_CODEPAGE", 437); }

BOOL IsValidCodePage(UINT CodePage) {
    // The symbolic values are not code pages themselves, though the conversion functions accept
    // them.
    if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_THREAD_ACP) return FALSE;
    return ConverterFor(CodePage) ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (dwFlags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With -1 the terminator is converted and counted: "abc" gives 4. With an explicit 3 the
    // result is 3 and no terminator is written.
    std::size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    std::u16string str;
    if (!DecodeTo(CodePage, (dwFlags & MB_ERR_INVALID_CHARS) != 0, lpMultiByteStr, n, &str)) return 0;
    std::vector<WCHAR> wide = Utf16To32(str);
    // A size query. The count is in 32-bit WCHARs, so a four-byte UTF-8 character counts as 1.
    if (cchWideChar == 0) return static_cast<int>(wide.size());
    // A short buffer is left untouched; there is no partial result.
    if (wide.size() > static_cast<std::size_t>(cchWideChar)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpWideCharStr, wide.data(), wide.size() * sizeof(WCHAR));
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar) {
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT nResolved = Resolve(CodePage);
    // Checked on the resolved number, so CP_ACP is refused as well when the ANSI code page is
    // UTF-8.
    if (nResolved == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (dwFlags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS | WC_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::size_t n = 0;
    if (cchWideChar == -1) {
        while (lpWideCharStr[n]) ++n;
        // Includes the terminator, so the output is terminated too.
        ++n;
    } else {
        n = static_cast<std::size_t>(cchWideChar);
    }
    std::u16string str = Utf32To16(lpWideCharStr, n);
    std::string out;
    bool bUsed = false;
    // WC_ERR_INVALID_CHARS has an effect for UTF-8 only; for other code pages it is accepted and
    // the default character is still used.
    const bool bStrict = nResolved == CP_UTF8 && (dwFlags & WC_ERR_INVALID_CHARS);
    if (!EncodeTo(nResolved, str.data(), str.size(), lpDefaultChar ? *lpDefaultChar : '?', bStrict, &bUsed, &out)) {
        return 0;
    }
    // Set before the size checks, so a size query or a too small buffer reports it too.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = bUsed ? TRUE : FALSE;
    if (cbMultiByte == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(cbMultiByte)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpMultiByteStr, out.data(), out.size());
    return static_cast<int>(out.size());
}

namespace plat {

UINT SetChosenAnsiCodePage(UINT nCodePage) {
    return g_nChosenAnsi.exchange(nCodePage == 0 || IsValidCodePage(nCodePage) ? nCodePage : 0);
}

UINT GetChosenAnsiCodePage() { return g_nChosenAnsi.load(); }

bool ParseCodePage(const char* pszText, UINT* pnCodePage) {
    UINT n = 0;
    if (!ParseCodePageText(pszText, &n)) return false;
    if (pnCodePage) *pnCodePage = n;
    return true;
}

std::u16string ToUtf16(UINT nCodePage, std::string_view bytes) {
    std::u16string str;
    // A failure also gives an empty string, so only the last error tells it from empty input.
    if (!DecodeTo(nCodePage, false, bytes.data(), bytes.size(), &str)) return std::u16string();
    return str;
}

std::string FromUtf16(UINT nCodePage, std::u16string_view text, char chDefault, bool* pbUsedDefault) {
    std::string out;
    // EncodeTo leaves the flag alone when it fails, so it gets its value here first.
    if (pbUsedDefault) *pbUsedDefault = false;
    if (!EncodeTo(nCodePage, text.data(), text.size(), chDefault, false, pbUsedDefault, &out)) return std::string();
    return out;
}

std::u16string AnsiToUtf16(std::string_view bytes) { return ToUtf16(CP_ACP, bytes); }

std::string Utf16ToAnsi(std::u16string_view text, char chDefault, bool* pbUsedDefault) {
    return FromUtf16(CP_ACP, text, chDefault, pbUsedDefault);
}

}  // namespace plat
