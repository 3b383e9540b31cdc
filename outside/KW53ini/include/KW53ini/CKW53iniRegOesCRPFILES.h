// CKW53iniRegOesCRPFILES: the program files of a model that go into an
// archive, in packing order.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete class CKW53iniOesCRPFILES, which adds nothing, on
// register definitions too.
#pragma once

#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesCRPFILES : public CKW53iniRegOesBase {
public:
    int GetValueCount() const;
    // File number of entry index, from 0. 1, or 0 for an index outside the list.
    int GetValueFromIndex(int index, int* fileNo) const;

protected:
    CKW53iniRegOesCRPFILES(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesCRPFILES(const char* definitionFile, int isOes);
};
