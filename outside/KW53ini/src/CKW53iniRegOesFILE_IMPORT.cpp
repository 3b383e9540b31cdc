/*
 * Combines three lookups for an import: whether a field is a base field, which files can be
 * imported, and which folder the store last used. The first two read the loaded definition and
 * give 0 without one; the folder goes through the base class's store helpers under its own name,
 * apart from the export folder.
 */
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"

// The CSV import definitions and the store's remembered import folder.

CKW53iniRegOesFILE_IMPORT::CKW53iniRegOesFILE_IMPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesBase(modelName, storeNo, isOes) {}
CKW53iniRegOesFILE_IMPORT::CKW53iniRegOesFILE_IMPORT(const char* definitionFile, int isOes) : CKW53iniRegOesBase(definitionFile, isOes) {}
CKW53iniFILE_IMPORT::CKW53iniFILE_IMPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILE_IMPORT(modelName, storeNo, isOes) {}
CKW53iniFILE_IMPORT::CKW53iniFILE_IMPORT(const char* definitionFile, int isOes) : CKW53iniRegOesFILE_IMPORT(definitionFile, isOes) {}
CKW53iniOesFILE_IMPORT::CKW53iniOesFILE_IMPORT(const char* modelName, int storeNo, int isOes) : CKW53iniRegOesFILE_IMPORT(modelName, storeNo, isOes) {}
CKW53iniOesFILE_IMPORT::CKW53iniOesFILE_IMPORT(const char* definitionFile, int isOes) : CKW53iniRegOesFILE_IMPORT(definitionFile, isOes) {}

int CKW53iniRegOesFILE_IMPORT::IsBaseField(int fieldNo) const {
    const CKW53iniDefinition* def = Def();
    // The field is looked up by its number alone, without a file number. An unknown number gives
    // null and ends as 0, the same answer as for a known field that is not a base field.
    const CKW53iniDefinition::FieldDef* field = def ? def->FindField(fieldNo) : nullptr;
    return field && field->bBase ? 1 : 0;
}

int CKW53iniRegOesFILE_IMPORT::GetFileValueCount() const {
    const CKW53iniDefinition* def = Def();
    return def ? static_cast<int>(def->GetImportList().size()) : 0;
}

int CKW53iniRegOesFILE_IMPORT::GetFileValueFromIndex(int index, int* fileNo) const {
    const CKW53iniDefinition* def = Def();
    // An empty list refuses even index 0, since 0 >= 0 holds. On refusal *fileNo keeps its old
    // value, so callers must check the result before using it.
    if (def == nullptr || fileNo == nullptr || index < 0 || index >= static_cast<int>(def->GetImportList().size())) return 0;
    *fileNo = def->GetImportList()[static_cast<std::size_t>(index)];
    return 1;
}

// Reads the name that SetImportPath writes; change both together.
int CKW53iniRegOesFILE_IMPORT::GetImportPath(char* folder) { return ReadStoreFolder("ImportPath", folder); }

int CKW53iniRegOesFILE_IMPORT::SetImportPath(const char* folder) { return WriteStoreFolder("ImportPath", folder); }
