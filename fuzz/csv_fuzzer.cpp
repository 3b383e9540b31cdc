// CSV parser: any bytes as a CSV file, read the way the CSV import reads
// it (count, size, buffer, read). Each record must fill exactly the size
// announced, with as many text entries as columns announced, each text
// zero-terminated inside its entry; a failure must stay a failure and
// leave a text; the end must stay the end; the line a record begins on
// only moves forward.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53ScsvUni/KW53ScsvUni.h"
#include "platform/codepage.h"

namespace {

volatile unsigned g_nSink = 0;

// Walks the entries of one record; checks them against the announcement.
void CheckEntries(const char* pBuffer, long nSize, long nColumns) {
    long nOffset = 0;
    long nTexts = 0;
    for (;;) {
        KW53_FUZZ_CHECK(nOffset + SCSV_ENTRY_HEAD <= nSize);
        Scsv_EntryHead head;
        std::memcpy(&head, pBuffer + nOffset, sizeof head);
        if (head.nKind == SCSV_KIND_END) break;
        KW53_FUZZ_CHECK(head.nKind == SCSV_KIND_TEXT);
        KW53_FUZZ_CHECK(head.nBytes >= 2 && head.nBytes <= static_cast<std::uint32_t>(nSize - nOffset - 2 * SCSV_ENTRY_HEAD));
        const char* pText = pBuffer + nOffset + SCSV_ENTRY_HEAD;
        KW53_FUZZ_CHECK(pText[head.nBytes - 2] == 0 && pText[head.nBytes - 1] == 0);
        KW53_FUZZ_CHECK((head.nNotEmpty == 0) == (pText[0] == 0 && pText[1] == 0));
        g_nSink = g_nSink + static_cast<unsigned char>(pText[0]);
        nOffset += SCSV_ENTRY_HEAD + static_cast<long>(head.nBytes);
        ++nTexts;
    }
    KW53_FUZZ_CHECK(nOffset + SCSV_ENTRY_HEAD == nSize);
    KW53_FUZZ_CHECK(nTexts == nColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strPath = CFuzzScratch::Get().WriteFile("input.csv", pData, nSize);
    const std::u16string strWide = plat::AnsiToUtf16(strPath);
    Scsv_DefsTag defs{strWide.c_str(), 4, 3, 1, 0x00010001, 0x002C, 0x0022, 0x0D0A, 0};
    const long nHandle = Scsv_Open(&defs, 0);
    if (nHandle < 0) {
        char szError[16];
        KW53_FUZZ_CHECK(Scsv_GetLastError(-1, szError, sizeof szError) > 0);
        return 0;
    }
    const long nEncoding = Scsv_GetEncoding(nHandle, nullptr);
    KW53_FUZZ_CHECK(nEncoding >= SCSV_ENC_ANSI && nEncoding <= SCSV_ENC_UTF8);
    Scsv_Buffer_tag buffer{};
    // Records begin on lines that never go back and never pass the input.
    long nPrevLine = 1;
    // A record holds at least one character or line end of the input.
    for (std::size_t nRecords = 0;; ++nRecords) {
        KW53_FUZZ_CHECK(nRecords <= nSize);
        const long nLine = Scsv_GetRecordLine(nHandle);
        KW53_FUZZ_CHECK(nLine >= nPrevLine && static_cast<std::size_t>(nLine) <= nSize + 1);
        nPrevLine = nLine;
        const long nColumns = Scsv_GetColumnCnt(nHandle);
        const long nLineSize = Scsv_GetLineSize(nHandle);
        KW53_FUZZ_CHECK((nColumns < 0) == (nLineSize < 0));
        if (nColumns < 0) {
            char szError[16];
            KW53_FUZZ_CHECK(Scsv_GetLastError(nHandle, szError, sizeof szError) > 0);
            long nIgnored = 0;
            KW53_FUZZ_CHECK(Scsv_Read(nHandle, buffer.pMemory, static_cast<long>(buffer.nSize), &nIgnored) == -1);
            break;
        }
        KW53_FUZZ_CHECK(nLineSize <= SCSV_MAX_RECORD_BYTES && nColumns <= SCSV_MAX_COLUMNS);
        KW53_FUZZ_CHECK(nAllocBuffer(nullptr, &buffer, static_cast<unsigned long>(nLineSize)) == 0);
        long nFilled = -1;
        const int nResult = Scsv_Read(nHandle, buffer.pMemory, nLineSize, &nFilled);
        KW53_FUZZ_CHECK(nResult == 0 || nResult == 1);
        KW53_FUZZ_CHECK(nFilled == nLineSize);
        CheckEntries(buffer.pMemory, nFilled, nColumns);
        if (nResult == 0) {
            KW53_FUZZ_CHECK(nColumns == 0);
            KW53_FUZZ_CHECK(Scsv_Read(nHandle, buffer.pMemory, nLineSize, &nFilled) == 0);
            break;
        }
    }
    Scsv_FreeBuffer(&buffer);
    KW53_FUZZ_CHECK(Scsv_Close(nHandle) == 0);
    return 0;
}
