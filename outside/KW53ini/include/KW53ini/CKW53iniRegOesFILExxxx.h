// CKW53iniRegOesFILExxxx: the field definitions of a model's program files.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete classes CKW53iniFILExxxx (register) and CKW53iniOesFILExxxx
// (order entry), which add nothing.
#pragma once

#include "KW53ini/FIELD_INFO.h"
#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesFILExxxx : public CKW53iniRegOesBase {
public:
    // Number of fields of the file; 0 when it is not defined.
    int GetPGMFieldCnt(int fileNo) const;
    // Fills up to count field definitions in definition order and returns how
    // many it filled; entries past the file's fields are zeroed. Nothing is
    // written beyond count entries. The last argument is not used.
    int GetPGMFileField(int fileNo, FIELD_INFO* array, int count, int reserved) const;

protected:
    CKW53iniRegOesFILExxxx(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesFILExxxx(const char* definitionFile, int isOes);
};
