// CKW53iniRegOesFILEINF: program file definitions of a model: whether a file
// is a data file, its record definition with the field list, whether its
// character fields take code-page conversion, and the logo set.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete classes CKW53iniFILEINF (register) and CKW53iniOesFILEINF
// (order entry), which add nothing.
#pragma once

#include "KW53ini/Record_Information.h"
#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesFILEINF : public CKW53iniRegOesBase {
public:
    // 1 when the program file is a data file (imported and copied whole).
    int IsDataFile(int fileNo) const;
    // Non-zero when the file is defined: fills the field list (one entry per
    // field in definition order, offset and byteWidth 0) and the library's
    // own words; the four counters are the caller's and stay as they were.
    int GetFileDef(int fileNo, Record_Information* pInfo) const;
    // Non-zero when the file that GetFileDef filled the record for takes
    // code-page conversion of its character fields; 0 for a record that no
    // GetFileDef filled.
    int CkFileCommConv(Record_Information* pInfo) const;
    // Number of logo files; the last one is the thermal POP logo.
    int GetLogoFilesValueCount() const;
    // Logo number of entry index (from 0); 1, or 0 for an index outside the set.
    int GetLogoFilesValueFromIndex(int index, int* logoNo) const;

protected:
    CKW53iniRegOesFILEINF(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesFILEINF(const char* definitionFile, int isOes);
};
