// CKW53txtOesPgmFile: the order-entry side of a store (see
// CKW53txtRegOesPgmFile). Construction computes the MAINTE and DEFAULT
// folders only; the order-entry side has no logo folders, so both logo paths
// stay empty and nothing is created.
#pragma once

#include "KW53txt/CKW53txtRegOesPgmFile.h"

class KW53TXT_API CKW53txtOesPgmFile : public CKW53txtRegOesPgmFile {
public:
    CKW53txtOesPgmFile() = default;
    explicit CKW53txtOesPgmFile(int storeNo);
    CKW53txtOesPgmFile(const CKW53txtOesPgmFile&) = default;
    CKW53txtOesPgmFile& operator=(const CKW53txtOesPgmFile&) = default;

protected:
    void AbstractDummy() override;
    CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* modelName, int storeNo) override;
    CKW53iniRegOesFILEINF* NewCKW53iniRegOesFILEINF(const char* definitionFile) override;
    CKW53iniRegOesPGMFILES* NewCKW53iniRegOesPGMFILES(const char* modelName, int storeNo) override;
    void CreateRegOesModelNoDirName(char* buf) override;
    int GetRegOesPath(char* buf) override;
    void AddDefDirName(char* path) override;
};
