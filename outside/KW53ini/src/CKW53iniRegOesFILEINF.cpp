/*
 * Answers questions about a single program file and walks the logo list, both from the loaded
 * definition. GetFileDef fills a Record_Information and marks it as filled; CkFileCommConv accepts
 * only a record that carries this mark. A missing definition or an unknown file number gives 0
 * throughout.
 */
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesFILEINF.h"

// The definition readers of program files, logos and conversion.

CKW53iniRegOesFILEINF::CKW53iniRegOesFILEINF(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesFILEINF::CKW53iniRegOesFILEINF(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniFILEINF::CKW53iniFILEINF(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILEINF(modelName, storeNo, isOes) {}
CKW53iniFILEINF::CKW53iniFILEINF(const char* definitionFile, int isOes) : CKW53iniRegOesFILEINF(definitionFile, isOes) {}
CKW53iniOesFILEINF::CKW53iniOesFILEINF(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILEINF(modelName, storeNo, isOes) {}
CKW53iniOesFILEINF::CKW53iniOesFILEINF(const char* definitionFile, int isOes) : CKW53iniRegOesFILEINF(definitionFile, isOes) {}

// A result of 0 has three possible causes: no definition, no such file, or a file without the data
// flag. Callers cannot tell them apart.
int CKW53iniRegOesFILEINF::IsDataFile(int fileNo) const {
    const CKW53iniDefinition* def = Def();
    const CKW53iniDefinition::FileDef* file = def ? def->FindFile(fileNo) : nullptr;
    return file && file->bDataFile ? 1 : 0;
}

int CKW53iniRegOesFILEINF::GetFileDef(int fileNo, Record_Information* pInfo) const {
    const CKW53iniDefinition* def = Def();
    const CKW53iniDefinition::FileDef* file = def ? def->FindFile(fileNo) : nullptr;
    // Tested before anything is written, so a failed call leaves the caller's record as it was,
    // including a mark from an earlier fill.
    if (file == nullptr || pInfo == nullptr) return 0;
    pInfo->fileNo = fileNo;
    pInfo->filledMark = Record_Information::kFilledMark;
    pInfo->convert = file->bConvert ? 1 : 0;
    // A record may be used again for another file; without this the new fields would be added
    // behind the old ones.
    pInfo->fields.RemoveAll();
    for (const CKW53iniDefinition::FieldDef& field : file->fields) {
        Field_Information info;
        // This is the plain nWidth, the value that GetPGMFileField reports as unitWidth, not the
        // line width it reports as width.
        info.width = field.nWidth;
        info.kind = field.nKind;
        pInfo->fields.Add(info);
    }
    return 1;
}

// Takes only the file number from the record and looks the file up again, so the answer follows
// the current definition and not the convert value stored in the record.
int CKW53iniRegOesFILEINF::CkFileCommConv(Record_Information* pInfo) const {
    const CKW53iniDefinition* def = Def();
    // The mark is compared before fileNo is used, so a record that GetFileDef has not filled gives
    // 0.
    if (def == nullptr || pInfo == nullptr || pInfo->filledMark != Record_Information::kFilledMark) return 0;
    const CKW53iniDefinition::FileDef* file = def->FindFile(pInfo->fileNo);
    return file && file->bConvert ? 1 : 0;
}

int CKW53iniRegOesFILEINF::GetLogoFilesValueCount() const {
    const CKW53iniDefinition* def = Def();
    return def ? static_cast<int>(def->GetLogoList().size()) : 0;
}

int CKW53iniRegOesFILEINF::GetLogoFilesValueFromIndex(int index, int* logoNo) const {
    const CKW53iniDefinition* def = Def();
    // Valid indexes run from 0 to GetLogoFilesValueCount() - 1; outside them *logoNo is not
    // written.
    if (def == nullptr || logoNo == nullptr || index < 0 || index >= static_cast<int>(def->GetLogoList().size())) return 0;
    *logoNo = def->GetLogoList()[static_cast<std::size_t>(index)];
    return 1;
}
