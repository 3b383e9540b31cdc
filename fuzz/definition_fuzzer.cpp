// Definition readers: any bytes as a model's definition file. What the
// libraries ask of a definition: every list, every file with its fields,
// every item locator; then the converter's working folder is replaced and
// put back, as a conversion does, and the file must still read the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CFuzzScratch.h"
#include "FuzzCheck.h"
#include "KW53CmnCls/CEcrIniHandle.h"
#include "KW53ini/CKW53iniDefinition.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniFILExxxx.h"
#include "KW53ini/CKW53iniOesCF.h"
#include "KW53ini/CKW53iniOesCRPFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"

namespace {

// A folder that needs every escape the stored form has, long enough to be
// written on continuation lines.
const char kTrickyFolder[] =
    "/tmp/conv work/a=b;c#d[e]f:g\"h%25i\tj"
    "/0123456789012345678901234567890123456789012345678901234567890123456789"
    "/0123456789012345678901234567890123456789012345678901234567890123456789";

// Everything a definition answers, in one comparable text.
std::string Describe(const CKW53iniDefinition& def) {
    // The working folder is not part of this text. Two definitions that differ only in it give
    // equal texts, so the callers compare the folder separately.
    std::string out = def.GetModelName() + "|" + def.GetModelTitle() + "|" + std::to_string(def.GetSide());
    for (const CKW53iniDefinition::FileDef& file : def.GetFiles()) {
        // Number, title and the two flags follow each other without separators: file 4 titled Abc
        // with flags 1 and 0 gives |F4Abc10.
        out += "|F" + std::to_string(file.nFileNo) + file.strTitle + std::to_string(file.bDataFile) +
               std::to_string(file.bConvert);
        for (const CKW53iniDefinition::FieldDef& field : file.fields) {
            out += "," + std::to_string(field.nFieldNo) + "/" + std::to_string(field.nWidth) + "/" +
                   std::to_string(field.nKind) + std::to_string(field.bBase);
        }
    }
    // The lists have a fixed order, and |L is written for an empty one too, so an entry that moves
    // to another list changes the text: 4 in the first list alone gives |L4,|L|L|L.
    for (const std::vector<int>* list :
         {&def.GetArchiveList(), &def.GetImportList(), &def.GetExportList(), &def.GetLogoList()}) {
        out += "|L";
        for (int n : *list) out += std::to_string(n) + ",";
    }
    for (const CKW53iniDefinition::ItemDef& item : def.GetItems()) {
        out += "|I" + std::to_string(item.nFileNo) + "." + std::to_string(item.nItemNo) + "=" +
               std::to_string(item.nRecordNo) + "," + std::to_string(item.nFieldNo) + "," +
               std::to_string(item.nOffset) + "," + std::to_string(item.nLength) + "," +
               std::to_string(item.nValueKind) + "," + std::to_string(item.nDigits);
        for (DWORD v : item.values) out += "/" + std::to_string(v);
    }
    return out;
}

// A list reader's entries, out-of-range indexes included.
template <class TReader>
void WalkList(const TReader& reader) {
    const int nCount = reader.GetValueCount();
    KW53_FUZZ_CHECK(nCount >= 0);
    // Runs one index past each end: with two entries the calls use -1, 0, 1, 2 and must return 0,
    // 1, 1, 0. An empty list is still asked for -1 and 0.
    for (int i = -1; i <= nCount; ++i) {
        int nFileNo = 0;
        KW53_FUZZ_CHECK(reader.GetValueFromIndex(i, &nFileNo) == (i >= 0 && i < nCount ? 1 : 0));
    }
}

// All readers open the same path with the same isOes, so that what they say about one file number
// can be held against each other.
void WalkFiles(const char* pszPath, int isOes) {
    const CKW53iniPGMFILES files(pszPath, isOes);
    const CKW53iniFILEINF info(pszPath, isOes);
    const CKW53iniFILExxxx fields(pszPath, isOes);
    const CKW53iniFILE_IMPORT import(pszPath, isOes);
    const int nCount = files.GetValueCount();
    for (int i = -1; i <= nCount; ++i) {
        int nFileNo = 0;
        char szTitle[257];
        // Filled with a non-zero character first, so a zero found afterwards must have been
        // written by the reader and is not left over from the stack.
        std::memset(szTitle, 'x', sizeof szTitle);
        // Indexes outside the list are tried as well; any index that does not return 1 is skipped.
        if (files.GetValueFromIndex(i, &nFileNo, szTitle) != 1) continue;
        KW53_FUZZ_CHECK(std::memchr(szTitle, '\0', sizeof szTitle) != nullptr);
        KW53_FUZZ_CHECK(files.GetValueFromFileNo(nFileNo, szTitle) == 1);

        info.IsDataFile(nFileNo);
        Record_Information record;
        KW53_FUZZ_CHECK(info.GetFileDef(nFileNo, &record) != 0);
        info.CkFileCommConv(&record);

        const int nFields = fields.GetPGMFieldCnt(nFileNo);
        // Two readers must agree on the number of fields, and a listed file has at least one. The
        // array below is sized from this count.
        KW53_FUZZ_CHECK(nFields == static_cast<int>(record.fields.GetSize()) && nFields >= 1);
        std::vector<FIELD_INFO> array(static_cast<std::size_t>(nFields));
        KW53_FUZZ_CHECK(fields.GetPGMFileField(nFileNo, array.data(), nFields, 0) == nFields);
        for (const FIELD_INFO& field : array) {
            KW53_FUZZ_CHECK(field.width >= 1);
            import.IsBaseField(field.fieldNo);
        }
        // Asked for fewer than the file has, nothing lands past them.
        if (nFields > 1) {
            // A marker in the last element shows whether the shorter request wrote too far: with 3
            // fields, 2 are asked for and the third must still hold -7.
            array.back().fieldNo = -7;
            KW53_FUZZ_CHECK(fields.GetPGMFileField(nFileNo, array.data(), nFields - 1, 0) == nFields - 1);
            KW53_FUZZ_CHECK(array.back().fieldNo == -7);
        }
    }
    // The results are not checked here; the calls only have to get through, including the index
    // before the first entry and the one after the last.
    for (int i = -1; i <= info.GetLogoFilesValueCount(); ++i) {
        int nLogoNo = 0;
        info.GetLogoFilesValueFromIndex(i, &nLogoNo);
    }
    for (int i = -1; i <= import.GetFileValueCount(); ++i) {
        int nFileNo = 0;
        import.GetFileValueFromIndex(i, &nFileNo);
    }
    WalkList(CKW53iniFILE_EXPORT(pszPath, isOes));
    WalkList(CKW53iniOesCRPFILES(pszPath, isOes));
}

// The definition must have been loaded from the same path, because its items are the expected
// values for what the handle finds.
void WalkItems(const char* pszPath, const CKW53iniDefinition& def) {
    CEcrIniHandle handle;
    KW53_FUZZ_CHECK(handle.SetIniFilePath(pszPath) != 0);
    for (const CKW53iniDefinition::ItemDef& item : def.GetItems()) {
        tagPGMITEMFINDDATA locator;
        KW53_FUZZ_CHECK(handle.GetPGMItemFindData(locator, item.nFileNo, item.nItemNo, 1) == 1);
        // On success nFound holds the file number, not a plain 1: for item 2 of file 3 it must be
        // 3.
        KW53_FUZZ_CHECK(locator.nFound == item.nFileNo && locator.nRecordNo == item.nRecordNo);
        DWORD values[16];
        // The array's capacity goes with the call. The returned count must equal the number of
        // values the definition holds for the item, so 0 for an item without values.
        KW53_FUZZ_CHECK(handle.GetPGMItemValueList(item.nFileNo, item.nItemNo, values, 16) ==
                        static_cast<int>(item.values.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strPath = CFuzzScratch::Get().WriteFile("FUZZ.ini", pData, nSize);

    CKW53iniDefinition def;
    if (!def.Load(strPath.c_str())) {
        // A failed load must leave no half-read content: an error text, but neither files nor
        // items.
        KW53_FUZZ_CHECK(!def.GetErrorText().empty() && def.GetFiles().empty() && def.GetItems().empty());
        // Every reader of a faulty file answers empty and says why.
        const CKW53iniPGMFILES files(strPath.c_str(), 0);
        KW53_FUZZ_CHECK(files.GetValueCount() == 0 && files.GetErrorText()[0] != '\0');
        return 0;
    }
    // Both isOes values are tried on every accepted file, whatever side the definition itself
    // gives.
    WalkFiles(strPath.c_str(), 0);
    WalkFiles(strPath.c_str(), 1);
    WalkItems(strPath.c_str(), def);

    // Replace the working folder and put the old one back.
    CKW53iniOesCF cf(strPath.c_str(), 0);
    char szOld[260];
    KW53_FUZZ_CHECK(cf.GetPath_FOLDER_AUTOPGM(szOld) == 1);
    const std::string strOld = szOld;
    // Taken before the first write, as the reference for both reloads below.
    const std::string strBefore = Describe(def);
    // The new folder may be refused; the reload checks are then skipped.
    if (cf.SetPath_FOLDER_AUTOPGM(kTrickyFolder) == 1) {
        CKW53iniDefinition changed;
        KW53_FUZZ_CHECK(changed.Load(strPath.c_str()));
        // The folder must come back character for character through the escapes and continuation
        // lines, and nothing else in the definition may have changed.
        KW53_FUZZ_CHECK(changed.GetAutoPgmFolder() == kTrickyFolder && Describe(changed) == strBefore);
        KW53_FUZZ_CHECK(cf.SetPath_FOLDER_AUTOPGM(strOld.c_str()) == 1);
        CKW53iniDefinition restored;
        // A fresh object is loaded, so the check sees what is in the file. Only the content read
        // from it is compared, not its bytes, so the layout of the rewritten file is free to
        // differ.
        KW53_FUZZ_CHECK(restored.Load(strPath.c_str()));
        KW53_FUZZ_CHECK(restored.GetAutoPgmFolder() == strOld && Describe(restored) == strBefore);
    }
    return 0;
}
