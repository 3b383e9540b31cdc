// KW53ScsvUni: the exported calls of the CSV parser, its table of open
// files, and the decoding of a file into UTF-16 text.
#include "KW53ScsvUni/KW53ScsvUni.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CScsvParser.h"
#include "platform/boundedcopy.h"
#include "platform/codepage.h"
#include "platform/status.h"
#include "platform/wholefile.h"

namespace {

struct OPEN_FILE {
    std::unique_ptr<CScsvParser> pParser;
    std::string strError;
    long nEncoding = SCSV_ENC_ANSI;
    unsigned int nCodePage = 0;  // the ANSI code page, for SCSV_ENC_ANSI
};

// Guards the table, the parsers in it and their error texts. Each exported handle call takes it
// once, and the helpers below rely on it being held; it is not recursive, so they must not lock it
// again.
std::mutex g_mutex;
std::array<std::unique_ptr<OPEN_FILE>, SCSV_MAX_OPEN> g_files;
std::string g_strOpenError;

// Null for a number outside 0 to 63 and for a slot that is free. The pointer is good only while
// the lock is held, since Scsv_Close destroys the entry.
OPEN_FILE* FindFile(long nHandle) {
    if (nHandle < 0 || nHandle >= SCSV_MAX_OPEN) return nullptr;
    return g_files[static_cast<std::size_t>(nHandle)].get();
}

// Returns -1 so that a caller can record the reason and leave in one statement.
long OpenFailed(const std::string& strWhy) {
    g_strOpenError = strWhy;
    return -1;
}

// The bytes of a file are decoded a block at a time, so that the whole
// file is never held twice (its UTF-16 text is twice its size). A block
// ends after a line feed: no character of these encodings holds that byte
// (that unit, in UTF-16), so a block decodes as it would inside the whole.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::u16string DecodeUtf16(const std::string& strBytes, std::size_t nBegin, std::size_t nEnd, bool bBigEndian) {
    std::u16string strText;
    strText.reserve((nEnd - nBegin) / 2);
    for (std::size_t i = nBegin; i + 1 < nEnd; i += 2) {
        const unsigned nLow = static_cast<unsigned char>(strBytes[i + (bBigEndian ? 1 : 0)]);
        const unsigned nHigh = static_cast<unsigned char>(strBytes[i + (bBigEndian ? 0 : 1)]);
        strText.push_back(static_cast<char16_t>(nHigh << 8 | nLow));
    }
    return strText;
}

// UTF-8 is decoded strictly: a file that says it is UTF-8 and is not is
// refused, not read with substitutes.
bool DecodeUtf8(std::string_view bytes, std::u16string* pText) {
    pText->clear();
    if (bytes.empty()) return true;
    std::vector<WCHAR> wide(bytes.size());
    const int nUnits = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    if (nUnits <= 0) return false;
    pText->reserve(static_cast<std::size_t>(nUnits));
    for (int i = 0; i < nUnits; ++i) {
        const auto nCode = static_cast<std::uint32_t>(wide[static_cast<std::size_t>(i)]);
        if (nCode >= 0x10000) {
            pText->push_back(static_cast<char16_t>(0xD800 + ((nCode - 0x10000) >> 10)));
            pText->push_back(static_cast<char16_t>(0xDC00 + ((nCode - 0x10000) & 0x3FF)));
        } else {
            pText->push_back(static_cast<char16_t>(nCode));
        }
    }
    return true;
}

bool IsUtf16(long nEncoding) { return nEncoding == SCSV_ENC_UTF16LE || nEncoding == SCSV_ENC_UTF16BE; }

// Where the block that begins at nBegin ends: after the first line feed at
// or past kBlockBytes into it, else at the end of the bytes.
std::size_t BlockEnd(const std::string& strBytes, std::size_t nStart, std::size_t nBegin, long nEncoding) {
    if (strBytes.size() - nBegin <= kBlockBytes) return strBytes.size();
    if (!IsUtf16(nEncoding)) {
        const void* pLf = std::memchr(strBytes.data() + nBegin + kBlockBytes, '\n', strBytes.size() - nBegin - kBlockBytes);
        return pLf ? static_cast<std::size_t>(static_cast<const char*>(pLf) - strBytes.data()) + 1 : strBytes.size();
    }
    const std::size_t nLf = nEncoding == SCSV_ENC_UTF16LE ? 0 : 1;  // the byte of the unit that is 0x0A
    std::size_t i = nBegin + kBlockBytes;
    if ((i - nStart) % 2 != 0) ++i;
    for (; i + 1 < strBytes.size(); i += 2) {
        if (strBytes[i + nLf] == '\n' && strBytes[i + 1 - nLf] == '\0') return i + 2;
    }
    return strBytes.size();
}

// The text of bytes [nBegin, nEnd) in the file's encoding; false for UTF-8
// that does not decode.
bool DecodeBlock(const std::string& strBytes, std::size_t nBegin, std::size_t nEnd, long nEncoding,
                 std::u16string* pText) {
    const std::string_view bytes(strBytes.data() + nBegin, nEnd - nBegin);
    switch (nEncoding) {
    case SCSV_ENC_UTF8_BOM:
    case SCSV_ENC_UTF8: return DecodeUtf8(bytes, pText);
    case SCSV_ENC_UTF16LE:
    case SCSV_ENC_UTF16BE: *pText = DecodeUtf16(strBytes, nBegin, nEnd, nEncoding == SCSV_ENC_UTF16BE); return true;
    default: break;
    }
    *pText = plat::AnsiToUtf16(bytes);
    return true;
}

// Whether every block of the text decodes: a file that does not is
// refused when it is opened, before any of its records is handed out.
bool AllBlocksDecode(const std::string& strBytes, std::size_t nStart, long nEncoding) {
    std::u16string strBlock;
    for (std::size_t nBegin = nStart; nBegin < strBytes.size();) {
        const std::size_t nEnd = BlockEnd(strBytes, nStart, nBegin, nEncoding);
        if (!DecodeBlock(strBytes, nBegin, nEnd, nEncoding, &strBlock)) return false;
        nBegin = nEnd;
    }
    return true;
}

// The parser's source of text: the file's bytes, decoded a block at a time.
CScsvParser::TextSource BlockSource(std::string strBytes, std::size_t nStart, long nEncoding) {
    auto pBytes = std::make_shared<const std::string>(std::move(strBytes));
    auto pNext = std::make_shared<std::size_t>(nStart);
    return [pBytes, pNext, nStart, nEncoding](std::u16string* pBlock) {
        pBlock->clear();
        while (pBlock->empty() && *pNext < pBytes->size()) {
            const std::size_t nEnd = BlockEnd(*pBytes, nStart, *pNext, nEncoding);
            DecodeBlock(*pBytes, *pNext, nEnd, nEncoding, pBlock);
            *pNext = nEnd;
        }
        return !pBlock->empty();
    };
}

// The length of the UTF-8 sequence at bytes[i] when it is a well-formed one
// of two to four bytes (no overlong form, no surrogate, nothing past
// U+10FFFF); 0 otherwise. The ranges are those of the Unicode standard's
// table of well-formed UTF-8 byte sequences.
std::size_t MultiByteSequence(const unsigned char* bytes, std::size_t n, std::size_t i) {
    const unsigned c = bytes[i];
    std::size_t nLength = 0;
    unsigned nLow = 0x80, nHigh = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        if (c == 0xE0) nLow = 0xA0;
        if (c == 0xED) nHigh = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        if (c == 0xF0) nLow = 0x90;
        if (c == 0xF4) nHigh = 0x8F;
    } else {
        return 0;
    }
    if (n - i < nLength) return 0;
    if (bytes[i + 1] < nLow || bytes[i + 1] > nHigh) return 0;
    for (std::size_t k = 2; k < nLength; ++k) {
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return 0;
    }
    return nLength;
}

// A file without a byte order mark is UTF-8 when it is valid UTF-8 and holds
// at least one multi-byte sequence: what a spreadsheet on Linux saves. Text
// of a single-byte code page is practically never valid UTF-8 once it holds
// a byte above 0x7F, and pure ASCII reads the same either way.
bool LooksLikeUtf8(const std::string& strBytes) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(strBytes.data());
    const std::size_t n = strBytes.size();
    bool bMultiByte = false;
    for (std::size_t i = 0; i < n;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t nLength = MultiByteSequence(bytes, n, i);
        if (nLength == 0) return false;
        bMultiByte = true;
        i += nLength;
    }
    return bMultiByte;
}

// The encoding of the file: by its byte order mark; without one, UTF-8 when
// it is UTF-8 (LooksLikeUtf8), else the ANSI code page. *pnStart is where
// its text begins.
plat::Status Decide(const std::string& strBytes, OPEN_FILE* pFile, std::size_t* pnStart) {
    *pnStart = 0;
    if (strBytes.starts_with("\xEF\xBB\xBF")) {
        pFile->nEncoding = SCSV_ENC_UTF8_BOM;
        *pnStart = 3;
        if (!AllBlocksDecode(strBytes, 3, SCSV_ENC_UTF8_BOM)) {
            return plat::Status::Failed("not valid UTF-8 after its byte order mark");
        }
        return {};
    }
    const bool bLittle = strBytes.starts_with("\xFF\xFE");
    if (bLittle || strBytes.starts_with("\xFE\xFF")) {
        pFile->nEncoding = bLittle ? SCSV_ENC_UTF16LE : SCSV_ENC_UTF16BE;
        *pnStart = 2;
        if (strBytes.size() % 2 != 0) return plat::Status::Failed("odd number of bytes in a UTF-16 file");
        return {};
    }
    if (LooksLikeUtf8(strBytes)) {
        pFile->nEncoding = SCSV_ENC_UTF8;
        if (!AllBlocksDecode(strBytes, 0, SCSV_ENC_UTF8)) return plat::Status::Failed("UTF-8 that cannot be decoded");
        return {};
    }
    pFile->nEncoding = SCSV_ENC_ANSI;
    pFile->nCodePage = GetACP();
    return {};
}

std::string EncodingName(const OPEN_FILE& file) {
    switch (file.nEncoding) {
    case SCSV_ENC_UTF8_BOM: return "UTF-8 (by its byte order mark)";
    case SCSV_ENC_UTF16LE: return "UTF-16 LE (by its byte order mark)";
    case SCSV_ENC_UTF16BE: return "UTF-16 BE (by its byte order mark)";
    case SCSV_ENC_UTF8: return "UTF-8 (no byte order mark)";
    default: break;
    }
    return "the ANSI code page " + std::to_string(file.nCodePage) + " (no byte order mark)";
}

// The outside library's form: as much as fits, and the whole text's length.
int CopyText(const std::string& strText, char* pszBuffer, int nSize) {
    if (nSize > 0) plat::CopyCutting(pszBuffer, static_cast<std::size_t>(nSize), strText);
    return static_cast<int>(strText.size());
}

bool SettingsFit(const Scsv_DefsTag& defs) {
    return defs.wSeparator == 0x002C && defs.wQuote == 0x0022 && defs.wLineEnd == 0x0D0A;
}

// The path as the reader had it: UTF-16 back into the ANSI code page.
bool PathFromUtf16(const char16_t* pszPath, std::string* pstrPath) {
    std::size_t nLength = 0;
    while (pszPath[nLength] != 0) {
        // Bounds the scan for the terminator: 4096 units pass, one more is refused.
        if (++nLength > 4096) return false;
    }
    if (nLength == 0) return false;
    bool bUsedDefault = false;
    *pstrPath = plat::Utf16ToAnsi(std::u16string_view(pszPath, nLength), '?', &bUsedDefault);
    // bUsedDefault tells that some character was replaced by '?', which would name a different
    // file.
    return !bUsedDefault && !pstrPath->empty();
}

long OpenLocked(const Scsv_DefsTag* pDefs) {
    if (pDefs == nullptr || pDefs->pszPath == nullptr) return OpenFailed("no settings or no path");
    if (!SettingsFit(*pDefs)) return OpenFailed("settings other than comma, double quote and CR LF");
    std::string strPath;
    if (!PathFromUtf16(pDefs->pszPath, &strPath)) return OpenFailed("path cannot be used in the ANSI code page");
    std::size_t nSlot = 0;
    while (nSlot < g_files.size() && g_files[nSlot]) ++nSlot;
    if (nSlot == g_files.size()) return OpenFailed(strPath + ": too many open CSV files");

    std::string strBytes;
    const DWORD dwErr = plat::ReadWholeFile(strPath.c_str(), &strBytes, SCSV_MAX_FILE_BYTES);
    if (dwErr != ERROR_SUCCESS) return OpenFailed(strPath + ": " + plat::DescribeError(dwErr));
    auto pFile = std::make_unique<OPEN_FILE>();
    std::size_t nStart = 0;
    if (plat::Status s = Decide(strBytes, pFile.get(), &nStart); !s) return OpenFailed(strPath + ": " + s.GetWhy());
    pFile->pParser = std::make_unique<CScsvParser>(BlockSource(std::move(strBytes), nStart, pFile->nEncoding));
    g_files[nSlot] = std::move(pFile);
    g_strOpenError.clear();
    return static_cast<long>(nSlot);
}

// The waiting record of an open file, parsed if need be; null on failure
// with the file's error text set.
CScsvParser* PeekLocked(long nHandle) {
    OPEN_FILE* pFile = FindFile(nHandle);
    if (pFile == nullptr) return nullptr;
    if (!pFile->pParser->Peek()) {
        pFile->strError = pFile->pParser->GetErrorText();
        return nullptr;
    }
    return pFile->pParser.get();
}

// Writes one head and returns the place right after it, where the data or the next head goes.
// Copying through memcpy asks no alignment of the caller's buffer.
char* PutEntry(char* pOut, std::uint32_t nNotEmpty, std::uint32_t nBytes, std::uint32_t nKind) {
    const Scsv_EntryHead head{nNotEmpty, nBytes, nKind};
    std::memcpy(pOut, &head, sizeof head);
    return pOut + sizeof head;
}

int ReadLocked(long nHandle, char* pBuffer, long nSize, long* pSize) {
    OPEN_FILE* pFile = FindFile(nHandle);
    CScsvParser* pParser = PeekLocked(nHandle);
    if (pParser == nullptr) return -1;
    const long nNeeded = pParser->GetEntryBytes();
    // The record is not consumed on this path, so the caller can come back with a larger buffer
    // and get the same record.
    if (pBuffer == nullptr || nSize < nNeeded) {
        pFile->strError = "record buffer smaller than the record";
        return -1;
    }
    char* pOut = pBuffer;
    // Without this test the last record's fields, still in the parser, would be written again at
    // the end of the data.
    if (!pParser->IsAtEnd()) {
        for (const std::u16string& strField : pParser->GetFields()) {
            const std::size_t nData = CScsvParser::EntryDataBytes(strField.size());
            pOut = PutEntry(pOut, strField.empty() ? 0 : 1, static_cast<std::uint32_t>(nData), SCSV_KIND_TEXT);
            // Clearing the whole area first supplies both the terminator and the padding. For
            // "ab", 8 bytes are cleared and 4 are then overwritten.
            std::memset(pOut, 0, nData);
            std::memcpy(pOut, strField.data(), strField.size() * 2);
            pOut += nData;
        }
    }
    pOut = PutEntry(pOut, 0, 0, SCSV_KIND_END);
    if (pSize != nullptr) *pSize = static_cast<long>(pOut - pBuffer);
    pFile->strError.clear();
    // Nothing is consumed at the end, so further reads keep giving 0 and one end entry.
    if (pParser->IsAtEnd()) return 0;
    pParser->Consume();
    return 1;
}

}  // namespace

extern "C" {

// Exceptions are caught here and turned into a failed open, because callers on the far side of the
// C interface cannot handle them.
long Scsv_Open(Scsv_DefsTag* pDefs, unsigned int /*nFlags*/) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        return OpenLocked(pDefs);
    } catch (...) {
        return OpenFailed("not enough memory");
    }
}

// Parses the waiting record if that has not been done, without using it up; repeated calls give
// the same count.
long Scsv_GetColumnCnt(long nHandle) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        const CScsvParser* pParser = PeekLocked(nHandle);
        if (pParser == nullptr) return -1;
        return pParser->IsAtEnd() ? 0 : static_cast<long>(pParser->GetFields().size());
    } catch (...) {
        return -1;
    }
}

long Scsv_GetLineSize(long nHandle) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        const CScsvParser* pParser = PeekLocked(nHandle);
        return pParser == nullptr ? -1 : pParser->GetEntryBytes();
    } catch (...) {
        return -1;
    }
}

int Scsv_Read(long nHandle, char* pBuffer, long nSize, long* pSize) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        return ReadLocked(nHandle, pBuffer, nSize, pSize);
    } catch (...) {
        return -1;
    }
}

long Scsv_GetRecordLine(long nHandle) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The handle is checked on its own first, since PeekLocked gives null for a bad handle and
        // for a malformed record alike, and only the first is a failure here.
        OPEN_FILE* pFile = FindFile(nHandle);
        if (pFile == nullptr) return -1;
        // A malformed record still has the line it begins on.
        PeekLocked(nHandle);
        return static_cast<long>(pFile->pParser->GetRecordLine());
    } catch (...) {
        return -1;
    }
}

int Scsv_Close(long nHandle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (FindFile(nHandle) == nullptr) return -1;
    // Frees the parser with its text and opens the slot for the next Scsv_Open.
    g_files[static_cast<std::size_t>(nHandle)].reset();
    return 0;
}

int nAllocBuffer(void* /*hHeap*/, Scsv_Buffer_tag* pBuffer, unsigned long nSize) {
    if (pBuffer == nullptr) return -1;
    if (nSize == 0) nSize = 1;
    if (pBuffer->pMemory != nullptr && pBuffer->nSize >= nSize) return 0;
    // realloc acts as malloc on a null pointer and leaves the old block valid when it fails, so
    // the fields are changed only after success. pMemory must therefore be null or come from the C
    // heap.
    void* pMemory = std::realloc(pBuffer->pMemory, nSize);
    if (pMemory == nullptr) return -1;
    pBuffer->pMemory = static_cast<char*>(pMemory);
    pBuffer->nSize = nSize;
    return 0;
}

void Scsv_FreeBuffer(Scsv_Buffer_tag* pBuffer) {
    if (pBuffer == nullptr) return;
    std::free(pBuffer->pMemory);
    // With the fields reset, the buffer can be passed to nAllocBuffer again, and a second free
    // does nothing.
    pBuffer->pMemory = nullptr;
    pBuffer->nSize = 0;
}

int Scsv_GetLastError(long nHandle, char* pszBuffer, int nSize) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::string strError;
        if (nHandle == -1) {
            strError = g_strOpenError;
        } else if (const OPEN_FILE* pFile = FindFile(nHandle)) {
            strError = pFile->strError;
        } else {
            strError = "no such CSV handle";
        }
        return CopyText(strError, pszBuffer, nSize);
    } catch (...) {
        return -1;
    }
}

long Scsv_GetEncoding(long nHandle, unsigned int* pnCodePage) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const OPEN_FILE* pFile = FindFile(nHandle);
    if (pFile == nullptr) return -1;
    if (pnCodePage != nullptr) *pnCodePage = pFile->nEncoding == SCSV_ENC_ANSI ? pFile->nCodePage : 0;
    return pFile->nEncoding;
}

int Scsv_GetEncodingName(long nHandle, char* pszBuffer, int nSize) {
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        const OPEN_FILE* pFile = FindFile(nHandle);
        return CopyText(pFile == nullptr ? std::string() : EncodingName(*pFile), pszBuffer, nSize);
    } catch (...) {
        return -1;
    }
}

}  // extern "C"
