// Program items: any bytes as the program file that holds a model's items,
// which may not match the definition at all. What the settings pages and the
// update stamp do: read an item, write it, read it again; and the default
// value from the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53CmnCls/CPgmHandle.h"

namespace {

// One program file with an item of every value kind, some of them off the
// start of their field or in later records.
const char kDefinition[] =
    "[Model]\r\n"
    "Name = FUZZ\r\n"
    "[ProgramFiles]\r\n"
    "List = 3\r\n"
    "[FILE003]\r\n"
    "Title = Settings\r\n"
    "Field1 = 301, 4, char\r\n"
    "Field2 = 302, 4, data\r\n"
    "Field3 = 303, 16, char\r\n"
    "Field4 = 304, 6, data\r\n"
    "[Items]\r\n"
    "3.1 = 1, 301, 0, 4, dec, 4\r\n"
    "3.2 = 1, 302, 0, 1, hex, 1, 1/0\r\n"
    "3.3 = 1, 303, 0, 16, text, 16\r\n"
    "3.4 = 1, 304, 0, 6, bytes, 12\r\n"
    "3.5 = 2, 302, 1, 3, hex, 6\r\n"
    "3.6 = 3, 303, 4, 8, text, 8\r\n"
    "3.7 = 2, 301, 2, 2, dec, 2\r\n";
const int kItems = 7;

// A text as the handle gives it back: up to its zero, without trailing blanks.
std::string StoredText(const unsigned char* p, unsigned long n) {
    std::string text(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    static const std::string strDefinition = scratch.WriteFile("FUZZ.ini", kDefinition);
    const std::string strMainte = scratch.WriteFile("MAINTE/FILE003P.TXT", pData, nSize);
    scratch.WriteFile("DEFAULT/FILE003P.TXT", pData, nSize);

    CPgmHandle handle(nullptr);
    KW53_FUZZ_CHECK(handle.SetIniFilePath(strDefinition.c_str()) != 0);
    handle.SetPgmFilePath((scratch.GetRoot() / "MAINTE").string().c_str());
    handle.SetDefaultPgmFilePath((scratch.GetRoot() / "DEFAULT").string().c_str());

    for (int nItem = 1; nItem <= kItems; ++nItem) {
        tagPGMITEMFINDDATA locator;
        KW53_FUZZ_CHECK(handle.GetPGMItemFindData(locator, 3, nItem, 1) == 1 && locator.nFound == 3);

        unsigned char buffer[64];
        unsigned long nRead = sizeof buffer;
        const int bRead = handle.GetPGMItem(locator, locator.nItemArg, buffer, &nRead);
        unsigned char defaults[64];
        unsigned long nDefault = sizeof defaults;
        const int bDefault = handle.GetDefPGMItem(locator, locator.nItemArg, defaults, &nDefault);
        // Both folders hold the same bytes.
        KW53_FUZZ_CHECK(bRead == bDefault);
        if (!bRead) continue;
        KW53_FUZZ_CHECK(nRead == nDefault && std::memcmp(buffer, defaults, nRead) == 0);
        KW53_FUZZ_CHECK(nRead <= sizeof buffer);

        // A buffer one byte short is refused, not overrun.
        unsigned char shortBuffer[64];
        unsigned long nShort = locator.nValueKind == PGMITEM_TEXT ? nRead : nRead - 1;
        if (nShort > 0) {
            KW53_FUZZ_CHECK(handle.GetPGMItem(locator, locator.nItemArg, shortBuffer, &nShort) == 0);
        }

        // Write back what was read (a text with characters a record line cannot
        // carry is refused), then a value of our own; each must read back.
        const std::string strFileBefore = CFuzzScratch::ReadFile(strMainte);
        const unsigned long nValue = locator.nValueKind == PGMITEM_TEXT ? nRead + 1 : nRead;
        if (handle.SetPGMItem(locator, locator.nSetItemArg, buffer, nValue)) {
            KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strMainte).size() == strFileBefore.size());
            unsigned char again[64];
            unsigned long nAgain = sizeof again;
            KW53_FUZZ_CHECK(handle.GetPGMItem(locator, locator.nItemArg, again, &nAgain) == 1);
            if (locator.nValueKind == PGMITEM_TEXT) {
                KW53_FUZZ_CHECK(StoredText(again, nAgain) == StoredText(buffer, nRead));
            } else {
                KW53_FUZZ_CHECK(nAgain == nRead && std::memcmp(again, buffer, nRead) == 0);
            }
        } else {
            KW53_FUZZ_CHECK(CFuzzScratch::ReadFile(strMainte) == strFileBefore);
        }

        unsigned char mine[64];
        std::memset(mine, 0, sizeof mine);
        unsigned long nMine = nRead;
        if (locator.nValueKind == PGMITEM_TEXT) {
            std::memcpy(mine, "AB 1", 4);
            nMine = 5;
        } else if (locator.nValueKind != PGMITEM_BYTES) {
            mine[0] = 1;  // the number 1 fits every number item
            nMine = 4;
        } else {
            std::memset(mine, 0xA5, nRead);
        }
        KW53_FUZZ_CHECK(handle.SetPGMItem(locator, locator.nSetItemArg, mine, nMine) == 1);
        unsigned char back[64];
        unsigned long nBack = sizeof back;
        KW53_FUZZ_CHECK(handle.GetPGMItem(locator, locator.nItemArg, back, &nBack) == 1);
        if (locator.nValueKind == PGMITEM_TEXT) {
            KW53_FUZZ_CHECK(StoredText(back, nBack) == "AB 1");
        } else {
            KW53_FUZZ_CHECK(nBack == nMine && std::memcmp(back, mine, nMine) == 0);
        }
    }
    return 0;
}
