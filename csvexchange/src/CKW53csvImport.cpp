// Construction and the order of steps of CKW53csvImport; the conversion of
// the CSV file is in CsvImportConvert.cpp.
#include "KW53csv/CKW53csvImport.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "CFileListDlg.h"
#include "CsvImportLayout.h"
#include "CsvImportReaders.h"
#include "CsvImportTempFile.h"
#include "KW53CmnCls/CmnClsMessageBox.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53csv/CKW53csvArchiveBase.h"
#include "KW53rdl/CKW53iniReg.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtImport.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/Guarded.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/shellpath.h"
#include "platform/wholefile.h"
#include "platform/winapp.h"
#include "platform/window.h"
#include "platform/winfile.h"

namespace {

constexpr std::size_t kPath = 261;
constexpr int kPersonalFolder = 5;  // CSIDL_PERSONAL: the user's Documents
constexpr UINT kOpenFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr UINT kUndoStyle = MB_ICONEXCLAMATION | MB_SETFOREGROUND;

const char* const kReadDataErr = "CRDS_ERR_READDATAERR";
const char* const kNotImportable = "CRDS_ERR_NOTIMPORTFILE";
const char* const kRestoreErr = "CRDS_ERR_RESTOREBKUP";

// The MAINTE path of fileNo in store storeNo for the side, into a buffer of
// 261 bytes; empty when there is no store or it cannot be named.
int MakeMaintePath(int nStoreNo, int isOes, int nFileNo, char* pszPath) {
    char szPath[kPath] = {};
    pszPath[0] = '\0';
    if (nStoreNo < 1) return 0;
    // The result only tells whether the file exists; the path is there
    // whenever it can be named.
    if (isOes) {
        CKW53txtOesPgmFile(nStoreNo).CreateMainteFullPath(nFileNo, szPath);
    } else {
        CKW53txtPgmFile(nStoreNo).CreateMainteFullPath(nFileNo, szPath);
    }
    return szPath[0] != '\0' && plat::CopyRefusing(pszPath, kPath, szPath);
}

// The full form of a path, for telling whether two names are one file.
CString FullPath(const char* pszPath) {
    char szFull[kPath] = {};
    const DWORD n = GetFullPathNameA(pszPath, sizeof szFull, szFull, nullptr);
    return n > 0 && n < sizeof szFull ? CString(szFull) : CString(pszPath);
}

// Whether two files hold the same bytes; false when either cannot be read.
bool SameBytes(const char* pszFirst, const char* pszSecond) {
    std::string first;
    std::string second;
    return plat::ReadWholeFile(pszFirst, &first) == ERROR_SUCCESS &&
           plat::ReadWholeFile(pszSecond, &second) == ERROR_SUCCESS && first == second;
}

HWND OwnerWindow() {
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->GetSafeHwnd() : nullptr;
}

// The backup of the program file for the length of the merge: the program
// file gets its previous content back unless the import settles it, so an
// import that stops in between (not enough memory) loses nothing either.
class CBackupGuard {
public:
    explicit CBackupGuard(CKW53txtImport& import) : m_import(import) {}
    CBackupGuard(const CBackupGuard&) = delete;
    CBackupGuard& operator=(const CBackupGuard&) = delete;
    ~CBackupGuard() {
        if (m_bOpen) Restore();
    }

    // The merge stands (or changed nothing): the backup goes. 0 when it
    // cannot (the import then says why): a backup left beside the file
    // would be taken for its last state.
    int Discard() {
        m_bOpen = false;
        return m_import.ImportDeleteBkup();
    }
    // The program file gets the backup's content again; a rename that fails
    // is tried once more before the backup is left for the user.
    int Restore() {
        m_bOpen = false;
        return m_import.ImportRecoverBkup() || m_import.ImportRecoverBkup();
    }

private:
    CKW53txtImport& m_import;
    bool m_bOpen = true;
};

}  // namespace

CKW53csvImport::CKW53csvImport(int fileNo, int isOes)
    : m_nFileNo(fileNo),
      m_nStoreNo(0),
      m_nModelNo(0),
      m_szMaintePath{},
      m_Model{},
      m_pArchiveBase(nullptr),
      m_bOes(isOes ? 1 : 0) {
    int nStoreNo = 0;
    if (CUserNo().GetActiveStoreNo(&nStoreNo) == 1) m_nStoreNo = nStoreNo;
    STORE_EDB store{};
    if (m_nStoreNo >= 1 && CKW53edbStore().GetStoreFromStoreNo(m_nStoreNo, &store) == 1) {
        m_nModelNo = m_bOes ? store.nOesModelNo : store.nRegModelNo;
    }
    if (fileNo != -1) MakeMaintePath(m_nStoreNo, m_bOes, fileNo, m_szMaintePath);
}

CKW53csvImport::CKW53csvImport(int fileNo, int storeNo, const char* path, int isOes)
    : m_nFileNo(fileNo),
      m_nStoreNo(storeNo),
      m_nModelNo(0),
      m_szMaintePath{},
      m_Model{},
      m_pArchiveBase(nullptr),
      m_bOes(isOes ? 1 : 0) {
    STORE_EDB store{};
    if (m_nStoreNo >= 1 && CKW53edbStore().GetStoreFromStoreNo(m_nStoreNo, &store) == 1) {
        m_nModelNo = m_bOes ? store.nOesModelNo : store.nRegModelNo;
    }
    // Only kept: ImportExecute builds the target from the store itself.
    plat::CopyRefusing(m_szMaintePath, kPath, path);
}

void CKW53csvImport::SetArchiveBase(CKW53csvArchiveBase* archive) { SetArchiveBase(archive, nullptr); }

void CKW53csvImport::SetArchiveBase(CKW53csvArchiveBase* archive, PFN_ARCHIVEERROR pfnError) {
    m_pArchiveBase = archive;
    m_pfnArchiveError = pfnError;
}

void CKW53csvImport::SetErrDataInfo(CErrDataInfo* errors) { m_pErrors = errors; }

const CString& CKW53csvImport::GetErrorText() const { return m_strError; }

int CKW53csvImport::ImportExecute() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_strError.Empty();
    m_digests = TARGET_DIGESTS();
    bool bStopped = false;
    const int nResult = kw53frame::Guarded([&] { return Run(); }, [&](kw53frame::EStop stop) {
        bStopped = true;
        m_strError =
            stop == kw53frame::EStop::NoMemory ? "not enough memory" : "an unexpected error stopped the import";
        return 0;
    });
    // What was written and then undone is not the file's.
    if (nResult != 1) {
        m_digests.after = PGMFILE_DIGEST();
        m_digests.bWritten = false;
    }
    if (!bStopped) return nResult;
    // The guards of Run have put back and removed what it had made. The
    // error list only misses the line when even that cannot be added.
    kw53frame::Guarded([&] { Fail(kReadDataErr, m_strError); }, [](kw53frame::EStop) {});
    return 0;
}

int CKW53csvImport::Run() {
    if (const plat::Status s = LoadStoreModel(); !s) return Fail(kReadDataErr, s.GetWhyText());
    if (m_nFileNo == -1 && !PickFileNo()) return 0;
    const char* pszKey = kReadDataErr;
    if (const plat::Status s = CheckImportable(&pszKey); !s) return Fail(pszKey, s.GetWhyText());
    if (const plat::Status s = BuildMaintePath(); !s) return Fail(kReadDataErr, s.GetWhyText());

    char szCsv[kPath] = {};
    if (const plat::Status s = SelectSourceFile(szCsv); !s) return Fail(kReadDataErr, s.GetWhyText());
    if (szCsv[0] == '\0') return 0;
    if (const plat::Status s = CheckSourceFile(szCsv); !s) return Fail(kReadDataErr, s.GetWhyText());

    int isDataFile = 0;
    if (const plat::Status s = IsDataFile(&isDataFile); !s) return Fail(kReadDataErr, s.GetWhyText());
    CCsvImportLayout layout;
    const plat::Status loaded =
        layout.Load(m_nFileNo, m_nStoreNo, m_Model.szModelName, m_bOes, isDataFile, m_szMaintePath);
    if (std::optional<PGMFILE_DIGEST> read = layout.TakeTargetDigest()) {
        m_digests.before = std::move(*read);
        m_digests.bRead = true;
    }
    if (!loaded) return Fail(kReadDataErr, loaded.GetWhyText());
    CCsvImportTempFile converted("SEC");
    if (const plat::Status status = converted.Make(); !status) return Fail(kReadDataErr, status.GetWhyText());
    // The raw CSV file is never merged in place of a conversion that failed.
    if (const plat::Status s = ConvertCsvFile(szCsv, converted.GetPath(), layout, &pszKey); !s) {
        return FailConversion(pszKey, s.GetWhyText());
    }

    CKW53txtImport import(m_nFileNo, isDataFile, m_nStoreNo, m_Model.szModelName, converted.GetPath(), m_szMaintePath,
                          m_bOes);
    // Without a backup there is nothing to restore: the program file is
    // untouched, and a restore would replace it with whatever .BAK is there.
    CString strWhy;
    if (!import.ImportCreateBkup()) {
        strWhy = import.GetErrorText();
        if (strWhy.IsEmpty()) strWhy = CString("the backup of ") + m_szMaintePath + " cannot be made";
        return Fail(kReadDataErr, strWhy);
    }
    CBackupGuard backup(import);
    import.UseDestinationRead(layout.TakeTarget());
    if (m_digests.bRead) import.UseDestinationDigest(std::move(m_digests.before));
    const CString strBackup = CString(m_szMaintePath) + ".BAK";
    const int nMerged = import.ImportExecute();
    m_digests = import.TakeTargetDigests();
    if (!nMerged) {
        if (import.GetDetailResult() == CKW53txtImport::IMPORT_CANCELLED) {
            // Nothing was written: the backup equals the file, either way out.
            if (backup.Discard() || backup.Restore()) return 0;
            return Fail(kRestoreErr, import.GetErrorText() + "; the import was cancelled and " + m_szMaintePath +
                                         " is as it was, but its backup " + strBackup + " could not be removed");
        }
        strWhy = MergeFailure(import, layout, szCsv, converted.GetPath());
    } else if (const plat::Status checked = m_pArchiveBase ? CheckBinary() : plat::Status(); checked) {
        if (backup.Discard()) return 1;
        // The backup cannot go: the merge is undone instead, which removes
        // the backup with it, as the database import does.
        const CString strDelete = import.GetErrorText();
        if (backup.Restore()) {
            return Fail(kReadDataErr, strDelete + "; the import was undone: " + m_szMaintePath + " is as it was");
        }
        return Fail(kRestoreErr, strDelete + "; " + m_szMaintePath + " holds the imported data (" +
                                     import.GetErrorText() + "), and its previous content is in " + strBackup);
    } else {
        strWhy = checked.GetWhyText();
        strWhy += CsvPlaceOfRecord(strWhy, layout, szCsv);
    }
    if (backup.Restore()) return Fail(kReadDataErr, strWhy);
    // A merge that failed before its one-step write left the program file
    // as it was: then the backup is only a copy, and goes.
    if (SameBytes(m_szMaintePath, (CString(m_szMaintePath) + ".BAK").GetString()) && backup.Discard()) {
        return Fail(kReadDataErr, strWhy);
    }
    CString strRestore = import.GetErrorText();
    if (strRestore.IsEmpty()) strRestore = "the backup cannot be renamed over it";
    return Fail(kRestoreErr, strWhy + "; " + m_szMaintePath + " could not be put back (" + strRestore +
                                 "); its previous content is in " + m_szMaintePath + ".BAK");
}

CString CKW53csvImport::MergeFailure(const CKW53txtImport& import, const CCsvImportLayout& layout, const char* pszCsv,
                                     const char* pszConverted) const {
    if (import.GetDetailResult() == CKW53txtImport::IMPORT_LAYOUT && layout.IsBaseOnly()) {
        return CString(pszCsv) +
               " holds the record number and the base fields only: it can be read with the base "
               "range, not with the whole records";
    }
    CString strWhy = import.GetErrorText();
    if (strWhy.IsEmpty()) strWhy = CString("the records cannot be merged into ") + m_szMaintePath;
    // The user knows the CSV file, not the temporary file it was converted
    // into; every record has been checked on the way, so no line number of
    // the converted file comes here.
    strWhy.Replace(pszConverted, CString(pszCsv) + " (converted)");
    return strWhy;
}

plat::Status CKW53csvImport::LoadStoreModel() {
    std::memset(&m_Model, 0, sizeof m_Model);
    CString strWhy;
    if (m_nStoreNo < 1) return plat::Status::Failed("no store is active");
    STORE_EDB store{};
    CKW53edbStore stores;
    if (stores.GetStoreFromStoreNo(m_nStoreNo, &store) != 1) {
        strWhy.Format("store %d cannot be read", m_nStoreNo);
        if (!stores.GetErrorText().IsEmpty()) strWhy += CString(": ") + stores.GetErrorText();
        return plat::Status::Failed(strWhy);
    }
    m_nModelNo = m_bOes ? store.nOesModelNo : store.nRegModelNo;
    const char* pszSide = m_bOes ? "order-entry" : "register";
    CKW53edbModel regModels;
    CKW53edbOesModel oesModels;
    CKW53edbModelBase& models = m_bOes ? static_cast<CKW53edbModelBase&>(oesModels) : regModels;
    models.InitMemberVariable();
    MODEL_EDB model{};
    if (m_nModelNo == 0) {
        strWhy.Format("store %d has no %s model", m_nStoreNo, pszSide);
        return plat::Status::Failed(strWhy);
    }
    if (models.GetModelFromModelNo(m_nModelNo, &model) != 1) {
        strWhy.Format("store %d: its %s model %d cannot be found", m_nStoreNo, pszSide, m_nModelNo);
        if (!models.GetErrorText().IsEmpty()) strWhy += CString(" (") + models.GetErrorText() + ")";
        return plat::Status::Failed(strWhy);
    }
    // The name keys the definition readers and names a folder: it must end
    // inside its field and be one folder name.
    if (strnlen(model.szModelName, sizeof model.szModelName) == sizeof model.szModelName ||
        !CKW53iniReg::IsUsableModelName(model.szModelName)) {
        strWhy.Format("store %d: its %s model %d has no usable name", m_nStoreNo, pszSide, m_nModelNo);
        return plat::Status::Failed(strWhy);
    }
    m_Model = model;
    return {};
}

bool CKW53csvImport::PickFileNo() {
    CFileListDlg dlg(nullptr);
    dlg.m_nMode = 0;
    dlg.m_nStoreNo = m_nStoreNo;
    dlg.m_bOes = m_bOes;
    if (dlg.DoModal() != IDOK) return false;
    m_nFileNo = dlg.m_nSelectFileNo;
    return true;
}

plat::Status CKW53csvImport::CheckImportable(const char** ppszKey) {
    *ppszKey = kReadDataErr;
    const auto reader = kw53csvimport::MakeImportReader(m_Model.szModelName, m_nStoreNo, m_bOes);
    CString strWhy;
    if (!reader->IsLoaded()) {
        strWhy.Format("the definitions of model %s cannot be read: %s", m_Model.szModelName, reader->GetErrorText());
        return plat::Status::Failed(strWhy);
    }
    const int nCount = reader->GetFileValueCount();
    for (int i = 0; i < nCount; ++i) {
        int nFileNo = -1;
        if (reader->GetFileValueFromIndex(i, &nFileNo) && nFileNo == m_nFileNo) return {};
    }
    strWhy.Format("file %d is not in the import list of model %s", m_nFileNo, m_Model.szModelName);
    *ppszKey = kNotImportable;
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53csvImport::BuildMaintePath() {
    if (MakeMaintePath(m_nStoreNo, m_bOes, m_nFileNo, m_szMaintePath)) return {};
    CString strWhy;
    strWhy.Format("the program file of file %d in store %d cannot be named (is the data root's path too long?)",
                  m_nFileNo, m_nStoreNo);
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53csvImport::SelectSourceFile(char* path) {
    path[0] = '\0';
    char szCurrent[kPath] = {};
    const DWORD nCurrent = GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
    const bool bRestore = nCurrent > 0 && nCurrent < sizeof szCurrent;

    const auto reader = kw53csvimport::MakeImportReader(m_Model.szModelName, m_nStoreNo, m_bOes);
    char szFolder[kPath] = {};
    reader->GetImportPath(szFolder);
    if (szFolder[0] != '\0' && (!PathAddBackslashA(szFolder) || !PathIsDirectoryA(szFolder))) szFolder[0] = '\0';
    if (szFolder[0] == '\0' && !SHGetSpecialFolderPathA(nullptr, szFolder, kPersonalFolder, FALSE)) {
        szFolder[0] = '\0';
    }
    CString strFilter;
    strFilter.Format("%s File (*.%s)|*.%s||", "CSV", "CSV", "CSV");

    CFileDialog dlg(TRUE, "CSV", nullptr, kOpenFlags, strFilter, nullptr, 0, TRUE);
    dlg.m_ofn.lpstrInitialDir = szFolder;
    const INT_PTR nAnswer = dlg.DoModal();
    if (bRestore) SetCurrentDirectoryA(szCurrent);
    if (nAnswer != IDOK) return {};

    const CString strPath = dlg.GetPathName();
    if (!plat::CopyRefusing(path, kPath, strPath)) {
        CString strWhy;
        strWhy.Format("the path of the CSV file is longer than %d characters: %s", static_cast<int>(kPath - 1),
                      strPath.GetString());
        return plat::Status::Failed(strWhy);
    }
    char szChosen[kPath] = {};
    plat::CopyRefusing(szChosen, kPath, path);
    PathRemoveFileSpecA(szChosen);
    // Remembering the folder is a convenience: the import does not depend on it.
    reader->SetImportPath(szChosen);
    return {};
}

plat::Status CKW53csvImport::CheckSourceFile(const char* pszCsv) {
    // The user's CSV file is only read: it must be neither the program file
    // nor its backup, which the import writes.
    const CString strCsv = FullPath(pszCsv);
    const CString strTarget = FullPath(m_szMaintePath);
    if (strCsv != strTarget && strCsv != strTarget + ".BAK") return {};
    return plat::Status::Failed(CString("the CSV file ") + pszCsv + " is the program file or its backup");
}

plat::Status CKW53csvImport::IsDataFile(int* pbDataFile) {
    *pbDataFile = 0;
    const auto reader = kw53csvimport::MakeFileReader(m_Model.szModelName, m_nStoreNo, m_bOes);
    // A definition that did not load says 0 for every file: a data file
    // would then be merged record by record instead of replaced.
    if (!reader->IsLoaded()) {
        CString strWhy;
        strWhy.Format("the file definitions of model %s cannot be read: %s", m_Model.szModelName,
                      reader->GetErrorText());
        return plat::Status::Failed(strWhy);
    }
    *pbDataFile = reader->IsDataFile(m_nFileNo) == 1 ? 1 : 0;
    return {};
}

plat::Status CKW53csvImport::CheckBinary() {
    CCsvImportTempFile binary("SEB");
    if (plat::Status status = binary.Make(); !status) return status;
    const char* pszName = PathFindFileNameA(m_szMaintePath);
    int nResult = 0;
    try {
        nResult = m_pArchiveBase->PackBinFile(binary.GetPath(), "", m_nFileNo);
    } catch (const char* pszRefusal) {
        return plat::Status::Failed(CString("the binary check of ") + pszName + " cannot run: " +
                                    (pszRefusal ? pszRefusal : ""));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return plat::Status::Failed(CString("the binary check of ") + pszName + " stopped with an unexpected error");
    }
    if (nResult != 0) return {};
    CString strWhy = CString("the binary check of ") + pszName + " failed";
    const CString strArchive = m_pfnArchiveError ? m_pfnArchiveError(m_pArchiveBase) : CString();
    if (!strArchive.IsEmpty()) strWhy += CString(": ") + strArchive;
    return plat::Status::Failed(strWhy);
}

CString CKW53csvImport::CsvPlaceOfRecord(const CString& strWhy, const CCsvImportLayout& layout, const char* pszCsv) {
    // The converter names the record and the field number it refused
    // ("record 3, field 403"); the user knows the CSV line and field.
    const int nAt = strWhy.Find("record ");
    if (nAt < 0) return CString();
    const char* pszText = strWhy.GetString() + nAt + 7;
    char* pszEnd = nullptr;
    const long nRecord = std::strtol(pszText, &pszEnd, 10);
    if (pszEnd == pszText || std::strncmp(pszEnd, ", field ", 8) != 0) return CString();
    const long nFieldNo = std::strtol(pszEnd + 8, nullptr, 10);
    const long nLine = layout.LineOfRecord(nRecord);
    const int nPlace = layout.PlaceOfField(static_cast<int>(nFieldNo));
    if (nLine <= 0) return CString();
    CString strPlace;
    strPlace.Format(" (record %ld is %s line %ld", nRecord, pszCsv, nLine);
    if (nPlace > 0) strPlace.AppendFormat(" field %d", nPlace);
    return strPlace + ")";
}

int CKW53csvImport::Fail(const char* pszKey, const CString& strWhy) {
    m_strError = strWhy;
    const CString strText = LoadUiText(pszKey) + "\n" + strWhy;
    CmnClsMessageBox(OwnerWindow(), strText, LoadUiText("CRDS_TITLEMSG_DATAREAD"), kUndoStyle);
    return 0;
}

int CKW53csvImport::FailConversion(const char* pszKey, const CString& strWhy) {
    m_strError = strWhy;
    AfxMessageBox(LoadUiText(pszKey) + "\n" + strWhy, MB_ICONEXCLAMATION);
    return 0;
}
