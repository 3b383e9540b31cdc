/*
 * Supplies the OES variant of the program file class. The constructor looks up the model by the
 * store's OES model number and then fills two paths, while the factory methods build the OES
 * readers with a last argument of 1. These come from a non-throwing new, so a caller must test for
 * null and delete them.
 */
#include "KW53txt/CKW53txtOesPgmFile.h"

#include <new>

#include "KW53brc/CKW53edbOesModel.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"

CKW53txtOesPgmFile::CKW53txtOesPgmFile(int storeNo) : CKW53txtRegOesPgmFile(storeNo) {
    CKW53edbOesModel model;
    model.InitMemberVariable();
    model.GetModelFromModelNo(m_Store.nOesModelNo, &m_Model);
    GetMaintePath(m_szMaintePath, 0);
    GetDefaultPath(m_szDefaultPath);
}

void CKW53txtOesPgmFile::AbstractDummy() {}

CKW53iniRegOesFILEINF* CKW53txtOesPgmFile::NewCKW53iniRegOesFILEINF(const char* modelName, int storeNo) {
    return new (std::nothrow) CKW53iniOesFILEINF(modelName, storeNo, 1);
}

CKW53iniRegOesFILEINF* CKW53txtOesPgmFile::NewCKW53iniRegOesFILEINF(const char* definitionFile) {
    return new (std::nothrow) CKW53iniOesFILEINF(definitionFile, 1);
}

CKW53iniRegOesPGMFILES* CKW53txtOesPgmFile::NewCKW53iniRegOesPGMFILES(const char* modelName, int storeNo) {
    return new (std::nothrow) CKW53iniOesPGMFILES(modelName, storeNo, 1);
}

void CKW53txtOesPgmFile::CreateRegOesModelNoDirName(char* buf) {
    CBasePath().CreateOesModelNoDirName(buf);
}

int CKW53txtOesPgmFile::GetRegOesPath(char* buf) {
    return CBasePath().GetOesPath(buf);
}

void CKW53txtOesPgmFile::AddDefDirName(char* path) {
    // A failed append empties the path, so that the parent folder is not taken for the default
    // one.
    if (PeltAddPath(path, "DEFAULT") != 1) path[0] = '\0';
}
