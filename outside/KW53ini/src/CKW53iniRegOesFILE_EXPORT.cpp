/*
 * Serves two separate sources: the list of export files comes from the loaded definition, while
 * the export folder goes through the store folder helpers of the base class. The count and index
 * methods work as a pair for a loop; the folder methods do not consult the definition here.
 */
#include "KW53ini/CKW53iniFILE_EXPORT.h"
#include "KW53ini/CKW53iniOesFILE_EXPORT.h"

// The CSV export definitions and the store's remembered export folder.

CKW53iniRegOesFILE_EXPORT::CKW53iniRegOesFILE_EXPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesFILE_EXPORT::CKW53iniRegOesFILE_EXPORT(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniFILE_EXPORT::CKW53iniFILE_EXPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILE_EXPORT(modelName, storeNo, isOes) {}
CKW53iniFILE_EXPORT::CKW53iniFILE_EXPORT(const char* definitionFile, int isOes) : CKW53iniRegOesFILE_EXPORT(definitionFile, isOes) {}
CKW53iniOesFILE_EXPORT::CKW53iniOesFILE_EXPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILE_EXPORT(modelName, storeNo, isOes) {}
CKW53iniOesFILE_EXPORT::CKW53iniOesFILE_EXPORT(const char* definitionFile, int isOes) : CKW53iniRegOesFILE_EXPORT(definitionFile, isOes) {}

// No definition and an empty export list both give 0.
int CKW53iniRegOesFILE_EXPORT::GetValueCount() const {
    const CKW53iniDefinition* def = Def();
    return def ? static_cast<int>(def->GetExportList().size()) : 0;
}

int CKW53iniRegOesFILE_EXPORT::GetValueFromIndex(int index, int* fileNo) const {
    const CKW53iniDefinition* def = Def();
    // The list size is cast to int so that the comparison stays signed. With two entries, index 1
    // returns the second file number and index 2 returns 0 without touching *fileNo.
    if (def == nullptr || fileNo == nullptr || index < 0 || index >= static_cast<int>(def->GetExportList().size())) return 0;
    *fileNo = def->GetExportList()[static_cast<std::size_t>(index)];
    return 1;
}

// The name given here must stay the same as in SetExportPath, or a stored folder would no longer
// be found.
int CKW53iniRegOesFILE_EXPORT::GetExportPath(char* folder) { return ReadStoreFolder("ExportPath", folder); }

int CKW53iniRegOesFILE_EXPORT::SetExportPath(const char* folder) { return WriteStoreFolder("ExportPath", folder); }
