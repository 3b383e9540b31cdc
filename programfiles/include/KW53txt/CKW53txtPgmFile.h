// CKW53txtPgmFile: the register side of a store (see CKW53txtRegOesPgmFile).
// Construction computes the MAINTE, DEFAULT, LOGO and default LOGO folders
// and creates the store's LOGO folder when it is missing.
#pragma once

#include "KW53txt/CKW53txtRegOesPgmFile.h"

class KW53TXT_API CKW53txtPgmFile : public CKW53txtRegOesPgmFile {
public:
    CKW53txtPgmFile() = default;
    explicit CKW53txtPgmFile(int storeNo);
    CKW53txtPgmFile(const CKW53txtPgmFile&) = default;
    CKW53txtPgmFile& operator=(const CKW53txtPgmFile&) = default;

protected:
    void AbstractDummy() override;
    CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* modelName, int storeNo) override;
    CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* definitionFile) override;
    CKW53iniRegOesPGMFILES* NewCKW53iniRegOesPGMFILES(const char* modelName, int storeNo) override;
    void CreateRegOesModelNoDirName(char* buf) override;
    int GetRegOesPath(char* buf) override;
    void AddDefDirName(char* path) override;
};
