// Program items: any bytes as the program file that holds a model's items,
// which may not match the definition at all. What the settings pages and the
// update stamp do: read an item, write it, read it again; and the default
// value from the same bytes.
//
// An input is the program file alone (read with the definition below), or
// a definition, a zero byte and the program file, which then stands for
// every program file of that definition.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53CmnCls/CPgmHandle.h"
#include "KW53ini/CKW53iniDefinition.h"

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

// Program files written per input, at most.
const std::size_t kMaxFiles = 8;
// Holds the longest item value with its zero: a text of a whole character field.
const std::size_t kBuffer = 520;

// A text as the handle gives it back: up to its zero, without trailing blanks.
std::string StoredText(const unsigned char* p, unsigned long n) {
    std::string text(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const CFuzzScratch& scratch = CFuzzScratch::Get();
    const std::uint8_t* pZero = static_cast<const std::uint8_t*>(std::memchr(pData, 0, nSize));
    const std::string strDefinition =
        pZero ? scratch.WriteFile("FUZZ.ini", pData, static_cast<std::size_t>(pZero - pData))
              : scratch.WriteFile("FUZZ.ini", kDefinition);
    const std::uint8_t* pFile = pZero ? pZero + 1 : pData;
    const std::size_t nFile = nSize - static_cast<std::size_t>(pFile - pData);

    CKW53iniDefinition def;
    if (!def.Load(strDefinition.c_str())) return 0;
    std::filesystem::remove_all(scratch.GetRoot() / "MAINTE");
    std::filesystem::remove_all(scratch.GetRoot() / "DEFAULT");
    for (std::size_t i = 0; i < def.GetFiles().size() && i < kMaxFiles; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof szName, "FILE%03dP.TXT", def.GetFiles()[i].nFileNo);
        scratch.WriteFile(std::string("MAINTE/") + szName, pFile, nFile);
        scratch.WriteFile(std::string("DEFAULT/") + szName, pFile, nFile);
    }

    CPgmHandle handle(nullptr);
    KW53_FUZZ_CHECK(handle.SetIniFilePath(strDefinition.c_str()) != 0);
    handle.SetPgmFilePath((scratch.GetRoot() / "MAINTE").string().c_str());
    handle.SetDefaultPgmFilePath((scratch.GetRoot() / "DEFAULT").string().c_str());

    for (const CKW53iniDefinition::ItemDef& item : def.GetItems()) {
        tagPGMITEMFINDDATA locator;
        KW53_FUZZ_CHECK(handle.GetPGMItemFindData(locator, item.nFileNo, item.nItemNo, 1) == 1 &&
                        locator.nFound == item.nFileNo);
        char szName[32];
        std::snprintf(szName, sizeof szName, "MAINTE/FILE%03dP.TXT", item.nFileNo);
        const std::string strMainte = (scratch.GetRoot() / szName).string();

        unsigned char buffer[kBuffer];
        unsigned long nRead = sizeof buffer;
        const int bRead = handle.GetPGMItem(locator, locator.nItemArg, buffer, &nRead);
        unsigned char defaults[kBuffer];
        unsigned long nDefault = sizeof defaults;
        const int bDefault = handle.GetDefPGMItem(locator, locator.nItemArg, defaults, &nDefault);
        // Both folders hold the same bytes.
        KW53_FUZZ_CHECK(bRead == bDefault);
        if (!bRead) continue;
        KW53_FUZZ_CHECK(nRead == nDefault && std::memcmp(buffer, defaults, nRead) == 0);
        KW53_FUZZ_CHECK(nRead <= sizeof buffer);

        // A buffer one byte short is refused, not overrun.
        unsigned char shortBuffer[kBuffer];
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
            unsigned char again[kBuffer];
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

        unsigned char mine[kBuffer];
        std::memset(mine, 0, sizeof mine);
        unsigned long nMine = nRead;
        if (locator.nValueKind == PGMITEM_TEXT) {
            nMine = static_cast<unsigned long>(std::min(4, locator.nLength));
            std::memcpy(mine, "AB 1", nMine);
            ++nMine;
        } else if (locator.nValueKind != PGMITEM_BYTES) {
            mine[0] = 1;  // the number 1 fits every number item
            nMine = 4;
        } else {
            std::memset(mine, 0xA5, nRead);
        }
        KW53_FUZZ_CHECK(handle.SetPGMItem(locator, locator.nSetItemArg, mine, nMine) == 1);
        unsigned char back[kBuffer];
        unsigned long nBack = sizeof back;
        KW53_FUZZ_CHECK(handle.GetPGMItem(locator, locator.nItemArg, back, &nBack) == 1);
        if (locator.nValueKind == PGMITEM_TEXT) {
            KW53_FUZZ_CHECK(StoredText(back, nBack) == StoredText(mine, nMine));
        } else {
            KW53_FUZZ_CHECK(nBack == nMine && std::memcmp(back, mine, nMine) == 0);
        }
        // Items may share bytes: the next one starts from the input again.
        scratch.WriteFile(szName, pFile, nFile);
    }
    return 0;
}
