// CKW53iniRegOesCF: the converter's working-folder setting (FOLDER_AUTOPGM)
// of a definition file. The converter call reads it, replaces it for one
// conversion and puts it back; a replaced value is written to the file at
// once (atomically, every other line kept).
//
// Made per call on one model and side (see CKW53iniRegOesBase for the two
// constructor forms and for what a missing or faulty definition gives); the
// system uses the concrete class CKW53iniOesCF, which adds nothing, on
// register definitions too.
#pragma once

#include "KW53ini/CKW53iniRegOesBase.h"
#include "platform/atomicfile.h"

class KW53INI_API CKW53iniRegOesCF : public CKW53iniRegOesBase {
public:
    // The working folder into a buffer of 260 bytes (so at most 259
    // characters); empty when none is set. 1 when the definition file was read.
    int GetPath_FOLDER_AUTOPGM(char* folder) const;
    // Stores the working folder (at most 259 characters) in the definition
    // file; 1 on success. The archive's private copy of a definition is a
    // work file (plat::Durability::kWorkFile): replaced without a flush.
    int SetPath_FOLDER_AUTOPGM(const char* folder, plat::Durability durability = plat::Durability::kKept);

protected:
    CKW53iniRegOesCF(const char* modelName, int storeNo, int isOes);
    CKW53iniRegOesCF(const char* definitionFile, int isOes);
};
