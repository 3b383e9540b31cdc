#include "KW53crp/CKW53crpArchive.h"

#include <cstring>
#include <utility>

#include "KW53rdl/CBasePath.h"
#include "KW53rdl/PeltPath.h"
#include "platform/boundedcopy.h"
#include "platform/winfile.h"

namespace {

// The data root's work folder joined with name; empty when the folder
// cannot be made or the result would not fit, so no file is made somewhere
// else. The names are fixed, so the folder is the data root's own: a job on
// another data root never meets these files.
void TempFilePath(char* path, const char* name) {
    path[0] = '\0';
    char folder[KW53_PATH_BUFFER] = {};
    if (!CBasePath::MakeWorkPath(folder)) return;
    if (!PeltAddPath(folder, name)) return;
    plat::CopyRefusing(path, CKW53crpArchive::kPathSize, folder);
}

}  // namespace

CKW53crpArchive::CKW53crpArchive(const char* defFilePath, const char* pgmFolder, int kind)
    : CKW53csvArchiveBase(defFilePath, pgmFolder),
      m_szCrpFilePath{},
      m_szDefFilePath{},
      m_szBinFilePath{},
      m_szPackFilePath{},
      m_szPgmFolder{},
      m_CrpModelData{},
      m_nKind(kind),
      m_pszMdlCode(nullptr),
      m_bUnmatchMachineType(0) {
    // A path that does not fit is refused rather than cut: a cut folder
    // names another folder, and the steps would restore into it.
    for (auto [pszTo, pszFrom] : {std::pair{m_szDefFilePath, defFilePath}, std::pair{m_szPgmFolder, pgmFolder}}) {
        if (!plat::CopyRefusing(pszTo, kPathSize, pszFrom) && m_strPathRefused.IsEmpty()) {
            m_strPathRefused = CString("the path is too long: ") + pszFrom;
        }
    }
}

// Everything is cleared, not only the code pointer: the destructor of an
// object that was never assigned must not delete whatever a path held.
CKW53crpArchive::CKW53crpArchive()
    : m_szCrpFilePath{},
      m_szDefFilePath{},
      m_szBinFilePath{},
      m_szPackFilePath{},
      m_szPgmFolder{},
      m_CrpModelData{},
      m_nKind(0),
      m_pszMdlCode(nullptr),
      m_bUnmatchMachineType(0) {}

CKW53crpArchive::CKW53crpArchive(const CKW53crpArchive& other) = default;

CKW53crpArchive& CKW53crpArchive::operator=(const CKW53crpArchive& other) = default;

CKW53crpArchive::~CKW53crpArchive() {
    if (m_szBinFilePath[0] != '\0') DeleteFileA(m_szBinFilePath);
    if (m_szPackFilePath[0] != '\0') DeleteFileA(m_szPackFilePath);
}

CString CKW53crpArchive::GetErrorText() const { return m_strLastError; }

plat::Status CKW53crpArchive::PathsTaken() const {
    return m_strPathRefused.IsEmpty() ? plat::Status() : plat::Status::Failed(m_strPathRefused);
}

int CKW53crpArchive::Fail(const CString& strWhy) {
    if (m_strLastError.IsEmpty()) m_strLastError = strWhy;
    return 0;
}

int CKW53crpArchive::IsUnmatchMachineType() { return m_bUnmatchMachineType; }

CRPMODELDATA* CKW53crpArchive::GetCrpModelData() { return &m_CrpModelData; }

void CKW53crpArchive::SetMdlCode(const char* pszMdlCode) { m_pszMdlCode = pszMdlCode; }

void CKW53crpArchive::CreateTextPackFilePath(char* path) {
    if (path) TempFilePath(path, "PgmFile.txt");
}

void CKW53crpArchive::CreateBinaryFilePath(char* path) {
    if (path) TempFilePath(path, "PgmFile.bin");
}

