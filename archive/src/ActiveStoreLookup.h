// The active store of the base services, looked up with every step checked,
// for the classes of this library that work on it (CKW53cmnCrz,
// CKW53cmnActiveStoreInfo). Each step is done, or says why not in words for
// the user; a record is zero-filled before its lookup, so one that failed
// never carries an old or unterminated name.
#pragma once

#include "KW53brc/CKW53edbModelBase.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "platform/boundedcopy.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53txtRegOesPgmFile;

namespace kw53crp {

// The active store's number (at least 1) and its record.
plat::Status FindActiveStore(int* pnStoreNo, STORE_EDB* pStore);
// The record of the store's model of one side (isOes 0 register, else order
// entry) from models, which must read that side's family. The name must be a
// terminated, usable folder name.
plat::Status FindModel(CKW53edbModelBase& models, const STORE_EDB& store, int isOes, MODEL_EDB* pModel);
// The model's definition file for the side into a buffer of 261 bytes.
plat::Status FindDefinitionFile(const MODEL_EDB& model, int nStoreNo, int isOes, char* pszPath);
// The side's MAINTE folder (not created) into a buffer of 261 bytes.
plat::Status FindMainteFolder(CKW53txtRegOesPgmFile& side, char* pszPath);
// The side's DEFAULT folder into a buffer of 261 bytes.
plat::Status FindDefaultFolder(CKW53txtRegOesPgmFile& side, char* pszPath);

// Whether a path fits a buffer of 261 bytes; a longer one is refused, never cut.
bool FitsPathBuffer(const char* pszPath);

}  // namespace kw53crp
