// Program file reader: any bytes as a program file. What the text import
// does with a file it read: walk every record and touch its bytes, take a
// copy, write the buffer back and read it again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53txt/CKW53txtPgmFileRW.h"

namespace {

// Keeps the walk over the records from being optimised away.
volatile unsigned g_nSink = 0;

// The layout values that a second read of the same bytes must give again.
bool SameLayout(const CKW53txtPgmFileRW& a, const CKW53txtPgmFileRW& b) {
    return a.m_nFileSize == b.m_nFileSize && a.m_nPreambleLines == b.m_nPreambleLines &&
           a.m_nRecordCount == b.m_nRecordCount && a.m_nDataOffset == b.m_nDataOffset &&
           a.m_nRecordLength == b.m_nRecordLength && a.m_nFieldCount == b.m_nFieldCount &&
           a.m_nNumberWidth == b.m_nNumberWidth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strPath = CFuzzScratch::Get().WriteFile("FILE004P.TXT", pData, nSize);

    CKW53txtPgmFileRW file(strPath.c_str());
    if (file.ReadPgmFile() != 1) return 0;

    KW53_FUZZ_CHECK(file.m_pBuffer != nullptr && file.m_nFileSize == nSize);
    KW53_FUZZ_CHECK(file.m_nNumberWidth >= 4 && file.m_nNumberWidth <= 6);
    KW53_FUZZ_CHECK(file.m_nRecordLength >= 2);
    // Every record the layout promises lies inside the buffer.
    KW53_FUZZ_CHECK(file.m_nDataOffset <= file.m_nFileSize);
    KW53_FUZZ_CHECK(static_cast<std::uint64_t>(file.m_nRecordCount) * file.m_nRecordLength <=
                    file.m_nFileSize - file.m_nDataOffset);

    unsigned nSum = 0;
    for (std::uint32_t i = 0; i < file.m_nRecordCount; ++i) {
        char* pRecord = file.m_pBuffer + file.m_nDataOffset + static_cast<std::size_t>(i) * file.m_nRecordLength;
        for (std::uint32_t k = 0; k < file.m_nRecordLength; ++k) nSum += static_cast<unsigned char>(pRecord[k]);
        // The import overwrites record bytes in place; put them back as they were.
        const char chFirst = pRecord[0];
        pRecord[0] = '#';
        pRecord[0] = chFirst;
    }
    g_nSink = nSum;
    // The buffer ends with its zero byte, so text searches in it stop there.
    KW53_FUZZ_CHECK(file.m_pBuffer[file.m_nFileSize] == '\0');

    CKW53txtPgmFileRW copy(file);
    KW53_FUZZ_CHECK(SameLayout(copy, file) && copy.m_pBuffer != file.m_pBuffer);
    KW53_FUZZ_CHECK(std::memcmp(copy.m_pBuffer, file.m_pBuffer, file.m_nFileSize + 1) == 0);

    // Written back unchanged, the file reads the same.
    KW53_FUZZ_CHECK(file.WritePgmFile() == 1);
    KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strPath) ==
                    std::string(reinterpret_cast<const char*>(pData), nSize));
    CKW53txtPgmFileRW again(strPath.c_str());
    KW53_FUZZ_CHECK(again.ReadPgmFile() == 1 && SameLayout(again, file));
    KW53_FUZZ_CHECK(file.ReadPgmFile() == 0);
    return 0;
}
