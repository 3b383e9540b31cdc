// The active store of the base services, looked up with every step checked,
// for the classes of this library that work on it (CKW53cmnCrz,
// CKW53cmnActiveStoreInfo). Each step gives 1, or 0 with the reason in
// *pstrWhy in words for the user; a record is zero-filled before its lookup,
// so one that failed never carries an old or unterminated name.
#pragma once

#include "KW53brc/CKW53edbModelBase.h"
#include "KW53brc/MODEL_EDB.h"
#include "KW53brc/STORE_EDB.h"
#include "platform/cstring.h"

class CKW53txtRegOesPgmFile;

namespace kw53crp {

// The active store's number (at least 1) and its record.
int LookUpActiveStore(int* pnStoreNo, STORE_EDB* pStore, CString* pstrWhy);
// The record of the store's model of one side (isOes 0 register, else order
// entry) from models, which must read that side's family. The name must be a
// terminated, usable folder name.
int LookUpModel(CKW53edbModelBase& models, const STORE_EDB& store, int isOes, MODEL_EDB* pModel, CString* pstrWhy);
// The model's definition file for the side into a buffer of 261 bytes.
int LookUpDefinitionFile(const MODEL_EDB& model, int nStoreNo, int isOes, char* pszPath, CString* pstrWhy);
// The side's MAINTE folder (not created) into a buffer of 261 bytes.
int LookUpMainteFolder(CKW53txtRegOesPgmFile& side, char* pszPath, CString* pstrWhy);
// The side's DEFAULT folder into a buffer of 261 bytes.
int LookUpDefaultFolder(CKW53txtRegOesPgmFile& side, char* pszPath, CString* pstrWhy);

// Whether a path fits a buffer of 261 bytes; a longer one is refused, never cut.
bool FitsPathBuffer(const char* pszPath);
// Copies a path that fits into a buffer of 261 bytes.
void CopyPath(char* pszTarget, const char* pszPath);

}  // namespace kw53crp
