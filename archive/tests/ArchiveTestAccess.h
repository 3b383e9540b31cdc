// CKW53crpArchiveTestAccess: the test programs' door to the private steps
// and members of CKW53crpArchive (the class names it as a friend; only the
// tests define it).
#pragma once

#include <string>

#include "KW53crp/CKW53crpArchive.h"
#include "KW53rdl/Machine_Information.h"

class CKW53crpArchiveTestAccess {
public:
    // The step's result as a public operation gives it: 1, or 0 with its
    // reason in GetErrorText.
    static int Pack(CKW53crpArchive& a, int fileNo, int first = -1, int last = -1, int rangeMode = 0) {
        const plat::Status s = a.ConvertPgmFileToPackTextFile(fileNo, first, last, rangeMode);
        return s ? 1 : a.Fail(s.GetWhyText());
    }
    // As Pack, the pack text made in memory as the public operations make
    // it, into *pText.
    static int PackInMemory(CKW53crpArchive& a, std::string* pText, int fileNo, int first = -1, int last = -1,
                            int rangeMode = 0) {
        const CKW53crpArchive::CInMemory inMemory(a);
        const int result = Pack(a, fileNo, first, last, rangeMode);
        *pText = a.m_strPackText;
        return result;
    }
    // Restores from the fixed pack text file.
    static int Unpack(CKW53crpArchive& a) {
        a.CreateTextPackFilePath(a.m_szPackFilePath);
        const plat::Status s = a.ConvertPackTextFileToPgmFile();
        return s ? 1 : a.Fail(s.GetWhyText());
    }
    static std::string TextPackPath(CKW53crpArchive& a) {
        char path[CKW53crpArchive::kPathSize] = {};
        a.CreateTextPackFilePath(path);
        return path;
    }
    static std::string BinaryPath(CKW53crpArchive& a) {
        char path[CKW53crpArchive::kPathSize] = {};
        a.CreateBinaryFilePath(path);
        return path;
    }
    static void SetIntermediatePaths(CKW53crpArchive& a) {
        a.CreateTextPackFilePath(a.m_szPackFilePath);
        a.CreateBinaryFilePath(a.m_szBinFilePath);
    }
    static void SetCrpPath(CKW53crpArchive& a, const char* path) {
        std::snprintf(a.m_szCrpFilePath, sizeof a.m_szCrpFilePath, "%s", path);
    }
    static void SetUnmatch(CKW53crpArchive& a, int value) { a.m_bUnmatchMachineType = value; }
    // Stands for a converter call that still has the runner loaded.
    static void SetConverterBusy(int value) { CKW53crpArchive::ConverterBusy() = value; }
    static int RegModelFromIndentName(CKW53crpArchive& a, const char* name, CRPMODELDATA* out) {
        return a.GetCrpModelDataFromIndentName(name, out);
    }
    static int OesModelFromIndentName(CKW53crpArchive& a, const char* name, CRPMODELDATA* out) {
        return a.GetOes92ModelDataFromIndentName(name, out);
    }
    static void ToModelData(CKW53crpArchive& a, Machine_Information* in, CRPMODELDATA* out) {
        a.CnvMcnInfoToModelDt(in, out);
    }
    static unsigned char IDCodeType(CKW53crpArchive& a, const char* file) { return a.GetIDCodeType(file); }
    static std::string CrpPath(const CKW53crpArchive& a) { return a.m_szCrpFilePath; }
    static std::string DefPath(const CKW53crpArchive& a) { return a.m_szDefFilePath; }
    static std::string BinPath(const CKW53crpArchive& a) { return a.m_szBinFilePath; }
    static std::string PackPath(const CKW53crpArchive& a) { return a.m_szPackFilePath; }
    static std::string PgmFolder(const CKW53crpArchive& a) { return a.m_szPgmFolder; }
    static int Kind(const CKW53crpArchive& a) { return a.m_nKind; }
    static const char* MdlCode(const CKW53crpArchive& a) { return a.m_pszMdlCode; }
};
