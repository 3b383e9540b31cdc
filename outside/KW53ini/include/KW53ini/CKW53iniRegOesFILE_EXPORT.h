// CKW53iniRegOesFILE_EXPORT: the CSV export definitions of a model: the
// files offered for export (92 stands for the data integration format) and
// the store's remembered export folder.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete classes CKW53iniFILE_EXPORT (register) and CKW53iniOesFILE_EXPORT
// (order entry), which add nothing.
#pragma once

#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesFILE_EXPORT : public CKW53iniRegOesBase {
public:
    // The file numbers offered for CSV export, in display order.
    int GetValueCount() const;
    int GetValueFromIndex(int index, int* fileNo) const;
    // The remembered export folder of the store and side into a buffer of 261
    // bytes; empty when none. 1 when there is one.
    int GetExportPath(char* folder);
    // Remembers the folder for the store and side; 1 on success, and then
    // GetExportPath gives it back (see CKW53iniRegOesBase::WriteStoreFolder).
    int SetExportPath(const char* folder);

protected:
    CKW53iniRegOesFILE_EXPORT(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesFILE_EXPORT(const char* definitionFile, int isOes);
};
