#include "CTextFileReader.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "UiFormat.h"
#include "frame/LibraryFrame.h"
#include "platform/codepage.h"
#include "platform/uidriver.h"

namespace {

constexpr long kEntryHead = SCSV_ENTRY_HEAD;

// The text of the parser's last failure on nHandle (-1: the last open).
std::string ParserText(long nHandle) {
    char szError[512] = {};
    Scsv_GetLastError(nHandle, szError, sizeof szError);
    return szError;
}

CString WithDetail(const char* pszKey, const std::string& strDetail) {
    CString strText = LoadUiText(pszKey);
    if (!strDetail.empty()) {
        if (!strText.IsEmpty()) strText += ' ';
        strText += strDetail.c_str();
    }
    return strText;
}

// The text with its "%s" placeholders filled in order, when it has exactly
// as many as there are values (a translation is never taken as a format);
// otherwise the text as it stands with the values after it.
CString FillTexts(const CString& strText, std::initializer_list<CString> values) {
    const std::string text(strText.GetString());
    std::size_t nPlaceholders = 0;
    for (std::size_t i = text.find("%s"); i != std::string::npos; i = text.find("%s", i + 2)) ++nPlaceholders;
    std::string out;
    if (nPlaceholders == values.size()) {
        std::size_t nFrom = 0;
        for (const CString& value : values) {
            const std::size_t nAt = text.find("%s", nFrom);
            out += text.substr(nFrom, nAt - nFrom);
            out += value.GetString();
            nFrom = nAt + 2;
        }
        out += text.substr(nFrom);
    } else {
        out = text;
        for (const CString& value : values) out += (out.empty() ? "" : " ") + std::string(value.GetString());
    }
    return CString(out.c_str());
}

// The path as the parser takes it; false when the ANSI text does not come
// back as itself (the parser would open another name, or none).
bool PathToUtf16(const char* pszPath, std::u16string* pWide) {
    const std::string_view path(pszPath);
    if (path.empty()) return false;
    *pWide = plat::AnsiToUtf16(path);
    bool bUsedDefault = false;
    return plat::Utf16ToAnsi(*pWide, '?', &bUsedDefault) == path && !bUsedDefault;
}

}  // namespace

// No private heap on this platform: the parser grows the record buffer on the
// C heap, and Scsv_FreeBuffer releases it in one step.
CTextFileReader::CTextFileReader() : m_hHeap(nullptr), m_nHandle(-1), m_Buffer{} {}

CTextFileReader::~CTextFileReader() {
    Close();
    // The parser grows the buffer on the C heap; it gives it back too.
    Scsv_FreeBuffer(&m_Buffer);
}

plat::Status CTextFileReader::Open(const char* path) {
    Close();
    m_nColumns = m_nLineSize = m_nRecordLine = 0;
    std::u16string strWide;
    try {
        if (path == nullptr || !PathToUtf16(path, &strWide)) {
            return plat::Status::Failed(WithDetail(
                "CRDS_ERR_CANNOTOPEN",
                std::string(path ? path : "") + ": the name cannot be used in the system's code page"));
        }
    } catch (...) {
        return plat::Status::Failed(WithDetail("CRDS_ERR_CANNOTOPEN", "not enough memory"));
    }
    Scsv_DefsTag defs{strWide.c_str(), 4, 3, 1, 0x00010001, 0x002C, 0x0022, 0x0D0A, 0};
    m_nHandle = Scsv_Open(&defs, 0);
    if (m_nHandle < 0) {
        m_nHandle = -1;
        return plat::Status::Failed(WithDetail("CRDS_ERR_CANNOTOPEN", ParserText(-1)));
    }
    NotifyEncoding(path);
    return {};
}

// A file without a byte order mark may be read as UTF-8 or in the code
// page; the user is told which, since a wrong guess shows only as odd
// characters later.
void CTextFileReader::NotifyEncoding(const char* pszPath) const {
    char szName[128] = {};
    Scsv_GetEncodingName(m_nHandle, szName, sizeof szName);
    plat::Notify(FillTexts(LoadUiText("CRDS_MSG_CSVENCODING"), {CString(pszPath), CString(szName)}));
}

CString CTextFileReader::ParserError() const {
    return WithDetail("CRDS_ERR_FORMAT", ParserText(m_nHandle));
}

plat::Status CTextFileReader::ReadFailed(const CString& strWhy) {
    m_nColumns = m_nLineSize = 0;
    return plat::Status::Failed(strWhy);
}

plat::Status CTextFileReader::ReadRecord(bool* pbRecord, char** ppEntries, int* pColumns) {
    *pbRecord = false;
    if (ppEntries) *ppEntries = nullptr;
    if (pColumns) *pColumns = 0;
    m_nColumns = m_nLineSize = 0;
    if (m_nHandle < 0) return ReadFailed(WithDetail("CRDS_ERR_FORMAT", "no CSV file is open"));

    m_nRecordLine = Scsv_GetRecordLine(m_nHandle);
    const long nColumns = Scsv_GetColumnCnt(m_nHandle);
    if (nColumns < 0) return ReadFailed(ParserError());
    const long nSize = Scsv_GetLineSize(m_nHandle);
    if (nSize < kEntryHead) return ReadFailed(ParserError());
    if (nAllocBuffer(m_hHeap, &m_Buffer, static_cast<unsigned long>(nSize)) == -1 || m_Buffer.pMemory == nullptr)
        return ReadFailed(WithDetail("CRDS_ERR_FORMAT", "not enough memory for the record"));
    long nFilled = 0;
    const int nResult = Scsv_Read(m_nHandle, m_Buffer.pMemory, nSize, &nFilled);
    if (nResult < 0) return ReadFailed(ParserError());
    // Only 1 (a record) and 0 (the end) are answers; anything else from the
    // parser is not taken for the end of the data.
    if (nResult != 1 && nResult != 0)
        return ReadFailed(WithDetail("CRDS_ERR_FORMAT", "the CSV parser gave an unknown result"));
    if (nResult == 1) {
        m_nColumns = nColumns;
        // The entries are walked inside what the parser filled, never past
        // the buffer it was given.
        m_nLineSize = nFilled > 0 && nFilled < nSize ? nFilled : nSize;
    }
    if (ppEntries) *ppEntries = m_Buffer.pMemory;
    if (pColumns) *pColumns = static_cast<int>(nResult == 1 ? nColumns : 0);
    *pbRecord = nResult == 1;
    return {};
}

void CTextFileReader::Close() {
    if (m_nHandle >= 0) Scsv_Close(m_nHandle);
    m_nHandle = -1;
}

plat::Status CTextFileReader::SplitFailed(const char* pszKey, int nField) const {
    CString strWhy = LoadUiText("CRDS_ERR_FORMAT");
    CString strDetail = kw53csv::FillNumbers(LoadUiText(pszKey), {static_cast<int>(m_nRecordLine), nField});
    // Which code page could not hold it: the store's, which its model names.
    if (std::strcmp(pszKey, "CRDS_ERR_CSVCHARSET") == 0) strDetail.AppendFormat(" (code page %u)", GetACP());
    if (!strWhy.IsEmpty()) strWhy += ' ';
    strWhy += strDetail;
    return plat::Status::Failed(strWhy);
}

// The UTF-16 text of one entry in the ANSI code page. The text ends at its
// first zero or at its byte count, whichever comes first: a count that
// lies cannot make us read on. false when a character has no ANSI form.
bool CTextFileReader::TakeText(const char* pEntry, std::uint32_t nBytes, std::uint32_t nNotEmpty, CString& strText) {
    strText.Empty();
    if (nNotEmpty == 0) return true;
    std::u16string strWide;
    const std::size_t nUnits = nBytes / 2;
    strWide.reserve(nUnits);
    for (std::size_t i = 0; i < nUnits; ++i) {
        char16_t ch;
        std::memcpy(&ch, pEntry + 2 * i, sizeof ch);
        if (ch == 0) break;
        strWide.push_back(ch);
    }
    bool bUsedDefault = false;
    std::string strAnsi = plat::Utf16ToAnsi(strWide, '?', &bUsedDefault);
    if (bUsedDefault) return false;
    strText = CString(std::move(strAnsi));
    return true;
}

plat::Status CTextFileReader::SplitRecord(CStringArray& fields) {
    fields.RemoveAll();
    if (m_Buffer.pMemory == nullptr || m_nLineSize < kEntryHead) {
        return plat::Status::Failed(WithDetail("CRDS_ERR_FORMAT", "no record has been read"));
    }
    // Either every field or none: a caller never takes half a record.
    plat::Status split = WalkEntries(fields);
    if (!split) fields.RemoveAll();
    return split;
}

// Every text of the record in one conversion: a text ends at its first
// zero, so zeros join them and split them apart again, and each text comes
// back as it would alone (every code page the system takes writes U+0000 as
// one zero byte, and none carries a shift state across it). A record that
// does not go through whole (an entry cut short, a character without an
// ANSI form) is walked again field by field, which tells where, as before.
plat::Status CTextFileReader::WalkEntries(CStringArray& fields) {
    try {
        const char* pBuffer = m_Buffer.pMemory;
        const long nEnd = m_nLineSize;
        long nOffset = 0;
        m_strJoined.clear();
        int nTexts = 0;
        for (int nField = 1; nField <= m_nColumns; ++nField) {
            if (nEnd - nOffset < kEntryHead) return WalkEntriesOneByOne(fields);
            Scsv_EntryHead head;
            std::memcpy(&head, pBuffer + nOffset, sizeof head);
            if (head.nKind == SCSV_KIND_END) break;
            if (head.nBytes > static_cast<std::uint64_t>(nEnd - nOffset - kEntryHead)) {
                return WalkEntriesOneByOne(fields);
            }
            if (nTexts++ > 0) m_strJoined.push_back(u'\0');
            // Kinds 2 and 3 are texts; any other kind is taken as empty.
            if ((head.nKind == 2 || head.nKind == 3) && head.nNotEmpty != 0) {
                const char* pText = pBuffer + nOffset + kEntryHead;
                const std::size_t nUnits = head.nBytes / 2;
                for (std::size_t i = 0; i < nUnits; ++i) {
                    char16_t ch;
                    std::memcpy(&ch, pText + 2 * i, sizeof ch);
                    if (ch == 0) break;
                    m_strJoined.push_back(ch);
                }
            }
            nOffset += kEntryHead + static_cast<long>(head.nBytes);
        }
        if (nTexts == 0) return {};
        bool bUsedDefault = false;
        m_strJoinedAnsi = plat::Utf16ToAnsi(m_strJoined, '?', &bUsedDefault);
        if (bUsedDefault) return WalkEntriesOneByOne(fields);
        const char* p = m_strJoinedAnsi.data();
        const char* const pStop = p + m_strJoinedAnsi.size();
        for (int i = 0; i < nTexts; ++i) {
            const char* pZero = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(pStop - p)));
            const bool bLast = i + 1 == nTexts;
            // One zero between two texts and none after the last, or the
            // code page did not keep them apart.
            if ((pZero == nullptr) != bLast) return WalkEntriesOneByOne(fields);
            if (bLast) pZero = pStop;
            fields.Add(CString(std::string_view(p, static_cast<std::size_t>(pZero - p))));
            p = bLast ? pStop : pZero + 1;
        }
    } catch (...) {
        return plat::Status::Failed(WithDetail("CRDS_ERR_FORMAT", "not enough memory for the record"));
    }
    return {};
}

plat::Status CTextFileReader::WalkEntriesOneByOne(CStringArray& fields) {
    fields.RemoveAll();
    try {
        const char* pBuffer = m_Buffer.pMemory;
        const long nEnd = m_nLineSize;
        long nOffset = 0;
        for (int nField = 1; nField <= m_nColumns; ++nField) {
            if (nEnd - nOffset < kEntryHead) return SplitFailed("CRDS_ERR_CSVENTRY", nField);
            Scsv_EntryHead head;
            std::memcpy(&head, pBuffer + nOffset, sizeof head);
            if (head.nKind == SCSV_KIND_END) break;
            if (head.nBytes > static_cast<std::uint64_t>(nEnd - nOffset - kEntryHead))
                return SplitFailed("CRDS_ERR_CSVENTRY", nField);
            CString strText;
            // Kinds 2 and 3 are texts; any other kind is taken as empty.
            if ((head.nKind == 2 || head.nKind == 3) &&
                !TakeText(pBuffer + nOffset + kEntryHead, head.nBytes, head.nNotEmpty, strText))
                return SplitFailed("CRDS_ERR_CSVCHARSET", nField);
            fields.Add(strText);
            nOffset += kEntryHead + static_cast<long>(head.nBytes);
        }
    } catch (...) {
        return plat::Status::Failed(WithDetail("CRDS_ERR_FORMAT", "not enough memory for the record"));
    }
    return {};
}
