/*
 * Lets a caller walk the definition's archive list by position: GetValueCount gives the bound and
 * GetValueFromIndex the number at each index below it. Without a definition the count is 0, so
 * such a loop simply does not run.
 */
#include "KW53ini/CKW53iniOesCRPFILES.h"

// The archive file list of a model.

CKW53iniRegOesCRPFILES::CKW53iniRegOesCRPFILES(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesCRPFILES::CKW53iniRegOesCRPFILES(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniOesCRPFILES::CKW53iniOesCRPFILES(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesCRPFILES(modelName, storeNo, isOes) {}
CKW53iniOesCRPFILES::CKW53iniOesCRPFILES(const char* definitionFile, int isOes) : CKW53iniRegOesCRPFILES(definitionFile, isOes) {}

int CKW53iniRegOesCRPFILES::GetValueCount() const {
    const CKW53iniDefinition* def = Def();
    return def ? static_cast<int>(def->GetArchiveList().size()) : 0;
}

int CKW53iniRegOesCRPFILES::GetValueFromIndex(int index, int* fileNo) const {
    const CKW53iniDefinition* def = Def();
    // With three entries, indexes 0 to 2 succeed; -1 and 3 return 0 and leave *fileNo as it was.
    // The negative test has to precede the cast below, which would turn -1 into a huge position.
    if (def == nullptr || fileNo == nullptr || index < 0 || index >= static_cast<int>(def->GetArchiveList().size())) return 0;
    *fileNo = def->GetArchiveList()[static_cast<std::size_t>(index)];
    return 1;
}
