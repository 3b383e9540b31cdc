// CKW53iniRegOesFILE_IMPORT: the CSV import definitions of a model: the
// files offered for import, the base fields of a base-range import and the
// store's remembered import folder.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete classes CKW53iniFILE_IMPORT (register) and CKW53iniOesFILE_IMPORT
// (order entry), which add nothing.
#pragma once

#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesFILE_IMPORT : public CKW53iniRegOesBase {
public:
    // 1 for a base field. Field numbers are unique within a model.
    int IsBaseField(int fieldNo) const;
    // The file numbers offered for CSV import, in display order.
    int GetFileValueCount() const;
    int GetFileValueFromIndex(int index, int* fileNo) const;
    // The remembered import folder of the store and side into a buffer of 261
    // bytes; empty when none. 1 when there is one.
    int GetImportPath(char* folder);
    // Remembers the folder for the store and side; 1 on success, and then
    // GetImportPath gives it back (see CKW53iniRegOesBase::WriteStoreFolder).
    int SetImportPath(const char* folder);

protected:
    CKW53iniRegOesFILE_IMPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesFILE_IMPORT(const char* definitionFile, int isOes);
};
