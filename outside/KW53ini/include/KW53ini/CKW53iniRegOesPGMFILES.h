// CKW53iniRegOesPGMFILES: the program files of a model with their titles.
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete classes CKW53iniPGMFILES (register) and CKW53iniOesPGMFILES
// (order entry), which add nothing.
#pragma once

#include "KW53ini/CKW53iniRegOesBase.h"

class KW53INI_API CKW53iniRegOesPGMFILES : public CKW53iniRegOesBase {
public:
    int GetValueCount() const;
    // File number and title (title may be null; else a buffer of 257 bytes)
    // of entry index, from 0. 1, or 0 for an index outside the list.
    int GetValueFromIndex(int index, int* fileNo, char* title) const;
    // The title of a program file (at most 256 characters and the zero) into
    // a buffer of 257 bytes. 1, or 0 and an empty text for an unknown file.
    int GetValueFromFileNo(int fileNo, char* title) const;

protected:
    CKW53iniRegOesPGMFILES(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesPGMFILES(const char* definitionFile, int isOes);
};
