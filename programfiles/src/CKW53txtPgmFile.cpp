/*
 * Supplies the variant of the program file class that works with the store's nRegModelNo. The
 * constructor looks up the model by that number and then fills four paths, two of them for logos.
 * The factory methods pass 0 as the last argument and return null when memory runs out; the caller
 * owns the result.
 */
#include "KW53txt/CKW53txtPgmFile.h"

#include <new>

#include "KW53brc/CKW53edbModel.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"

CKW53txtPgmFile::CKW53txtPgmFile(int storeNo) : CKW53txtRegOesPgmFile(storeNo) {
    CKW53edbModel model;
    model.InitMemberVariable();
    model.GetModelFromModelNo(m_Store.nRegModelNo, &m_Model);
    GetMaintePath(m_szMaintePath, 0);
    GetDefaultPath(m_szDefaultPath);
    GetLogoPath(m_szLogoPath);
    GetDefaultLogoPath(m_szDefaultLogoPath);
}

void CKW53txtPgmFile::AbstractDummy() {}

CKW53iniRegOesFILEINF* CKW53txtPgmFile::NewCKW53iniRegOesFILEINF(const char* modelName, int storeNo) {
    return new (std::nothrow) CKW53iniFILEINF(modelName, storeNo, 0);
}

CKW53iniRegOesFILEINF* CKW53txtPgmFile::NewCKW53iniRegOesFILEINF(const char* definitionFile) {
    return new (std::nothrow) CKW53iniFILEINF(definitionFile, 0);
}

CKW53iniRegOesPGMFILES* CKW53txtPgmFile::NewCKW53iniRegOesPGMFILES(const char* modelName, int storeNo) {
    return new (std::nothrow) CKW53iniPGMFILES(modelName, storeNo, 0);
}

void CKW53txtPgmFile::CreateRegOesModelNoDirName(char* buf) {
    CBasePath().CreateModelNoDirName(buf);
}

int CKW53txtPgmFile::GetRegOesPath(char* buf) {
    return CBasePath().GetRegisterPath(buf);
}

void CKW53txtPgmFile::AddDefDirName(char* path) {
    // An empty path marks the failure, since the method returns nothing; the unextended path would
    // name a different folder.
    if (PeltAddPath(path, "DEFAULT") != 1) path[0] = '\0';
}
