// The text import: construction, the backup of the destination, the range
// question and the dispatch to the merge (CKW53txtImportMerge.cpp).
#include "KW53txt/CKW53txtImport.h"

#include <cstdarg>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "CRangeDlg.h"
#include "ImportText.h"
#include "IntentFolder.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "RecordCheck.h"
#include "frame/LibraryFrame.h"
#include "platform/boundedcopy.h"
#include "platform/intent.h"
#include "platform/modulestate.h"
#include "platform/uidriver.h"
#include "platform/wholefile.h"
#include "platform/winerror.h"
#include "platform/winfile.h"

namespace {

constexpr std::size_t kPath = 261;

// A failure told in printf form, as the import's messages are.
__attribute__((format(printf, 1, 2))) plat::Status Failure(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    CString str;
    str.FormatV(pszFormat, args);
    va_end(args);
    return plat::Status::Failed(str);
}
constexpr char kBackupExt[] = ".BAK";

}  // namespace

CKW53txtImport::CKW53txtImport(int fileNo, int copyWhole, int storeNo, const char* modelName, const char* srcPath,
                               const char* dstPath, int isOes)
    : m_nFileNo(fileNo),
      m_bCopyWhole(copyWhole),
      m_nStoreNo(storeNo),
      m_nBaseFieldCount(0),
      m_nDetailResult(0),
      m_szModelName{},
      m_szSrcPath{},
      m_szDstPath{},
      m_pBaseFields(nullptr),
      m_bOes(isOes != 0 ? 1 : 0) {
    const bool bModel = plat::CopyRefusing(m_szModelName, sizeof m_szModelName, modelName);
    const bool bSource = plat::CopyRefusing(m_szSrcPath, sizeof m_szSrcPath, srcPath);
    const bool bTarget = plat::CopyRefusing(m_szDstPath, sizeof m_szDstPath, dstPath);
    kw53frame::Guarded(
        [&] {
            if (!bModel) m_strRefused = "The model name is longer than 20 characters.";
            if (!bSource) m_strRefused.Format("The source path is longer than 260 characters: %s", srcPath);
            if (!bTarget) m_strRefused.Format("The destination path is longer than 260 characters: %s", dstPath);
        },
        // Without its words the refusal still holds.
        [&](kw53frame::EStop) { m_szDstPath[0] = '\0'; });
}

CKW53txtImport::CKW53txtImport(const CKW53txtImport& other) : m_pBaseFields(nullptr) {
    *this = other;
}

CKW53txtImport& CKW53txtImport::operator=(const CKW53txtImport& other) {
    if (this == &other) return *this;
    BASEFIELDINFO* pCopy = nullptr;
    std::int32_t nCount = 0;
    if (other.m_pBaseFields && other.m_nBaseFieldCount > 0) {
        pCopy = new (std::nothrow) BASEFIELDINFO[static_cast<std::size_t>(other.m_nBaseFieldCount)];
        // Without a copy the table is built again by the next base-range
        // merge; nothing reads it before.
        if (pCopy) {
            std::memcpy(pCopy, other.m_pBaseFields, sizeof(BASEFIELDINFO) * static_cast<std::size_t>(other.m_nBaseFieldCount));
            nCount = other.m_nBaseFieldCount;
        }
    }
    delete[] m_pBaseFields;
    m_pBaseFields = pCopy;
    m_nBaseFieldCount = nCount;
    m_nFileNo = other.m_nFileNo;
    m_bCopyWhole = other.m_bCopyWhole;
    m_nStoreNo = other.m_nStoreNo;
    m_nDetailResult = other.m_nDetailResult;
    std::memcpy(m_szModelName, other.m_szModelName, sizeof m_szModelName);
    std::memcpy(m_szSrcPath, other.m_szSrcPath, sizeof m_szSrcPath);
    std::memcpy(m_szDstPath, other.m_szDstPath, sizeof m_szDstPath);
    m_bOes = other.m_bOes;
    kw53frame::Guarded(
        [&] {
            m_strError = other.m_strError;
            m_strRefused = other.m_strRefused;
            m_digests = other.m_digests;
        },
        [&](kw53frame::EStop) {
            m_strError.Empty();
            m_strRefused = kw53txt::NoMemoryText();
            m_digests = TARGET_DIGESTS();
        });
    return *this;
}

void CKW53txtImport::UseDestinationRead(std::shared_ptr<CKW53txtPgmFileRW> pDestination) {
    m_pDestinationRead = std::move(pDestination);
}

void CKW53txtImport::UseDestinationDigest(PGMFILE_DIGEST digest) {
    m_digests.before = std::move(digest);
    m_digests.bRead = true;
}

void CKW53txtImport::NoteRead(std::string_view bytes) {
    if (m_digests.bRead) return;
    m_digests.before = CPgmFileDigester::Of(bytes);
    m_digests.bRead = true;
}

void CKW53txtImport::NoteWritten(std::string_view bytes) {
    m_digests.after = CPgmFileDigester::Of(bytes);
    m_digests.bWritten = true;
}

CKW53txtImport::~CKW53txtImport() {
    delete[] m_pBaseFields;
}

const CString& CKW53txtImport::GetErrorText() const {
    return m_strError;
}

int CKW53txtImport::GetDetailResult() const {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_nDetailResult;
}

plat::Status CKW53txtImport::Refuse(const CString& strWhy) {
    m_nDetailResult = IMPORT_LAYOUT;
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53txtImport::GetBackupPath(char* pszBackup) const {
    std::memset(pszBackup, 0, kPath);
    if (!m_strRefused.IsEmpty()) return plat::Status::Failed(m_strRefused);
    if (m_szDstPath[0] == '\0') return plat::Status::Failed("No destination program file is given.");
    const std::size_t n = std::strlen(m_szDstPath);
    if (n + sizeof kBackupExt > kPath) {
        CString strWhy;
        strWhy.Format("Cannot back up %s: the backup path would be longer than 260 characters.", m_szDstPath);
        return plat::Status::Failed(strWhy);
    }
    std::memcpy(pszBackup, m_szDstPath, n);
    std::memcpy(pszBackup + n, kBackupExt, sizeof kBackupExt);
    return {};
}

int CKW53txtImport::RunBackupStep(const std::function<plat::Status(const char* pszBackup)>& step) {
    return kw53frame::Guarded(
        [&]() -> int {
            m_strError.Empty();
            char szBackup[kPath];
            plat::Status s = GetBackupPath(szBackup);
            if (s) s = step(szBackup);
            if (!s) m_strError = s.GetWhyText();
            return s ? 1 : 0;
        },
        kw53txt::SayNoMemory(m_strError));
}

// The copy writes beside the backup and renames: an older backup stays
// whole until the new one is complete. The guard is recorded before the
// backup is made, so that a process killed at any point after is undone by
// the next command on the store: the destination gets the backup back.
int CKW53txtImport::ImportCreateBkup() {
    return RunBackupStep([&](const char* pszBackup) -> plat::Status {
        // No backup, no import: a missing destination is refused by name,
        // so that an older backup is never taken for its state.
        const DWORD dwAttributes = GetFileAttributesA(m_szDstPath);
        if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
            return Failure("Cannot back up %s: %s.", m_szDstPath, kw53txt::SystemText(GetLastError()).GetString());
        }
        if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) return Failure("Cannot back up %s: it is a folder.", m_szDstPath);
        // The merge could never write it, and its read-only backup could be
        // neither put back nor removed.
        if (dwAttributes & FILE_ATTRIBUTE_READONLY) {
            return Failure("Cannot import into %s: it is read-only.", m_szDstPath);
        }
        // A backup that is there already was left by an import that did not
        // end: this import's backup replaces it, and the user is told.
        const bool bOlderBackup = GetFileAttributesA(pszBackup) != INVALID_FILE_ATTRIBUTES;
        const std::string strRecordFolder = kw53txt::IntentFolderOf(m_szDstPath);
        const DWORD dwGuard = strRecordFolder.empty() ? ERROR_SUCCESS
                                                      : plat::BeginGuard(strRecordFolder.c_str(), m_szDstPath, pszBackup);
        if (dwGuard == ERROR_ALREADY_EXISTS) {
            return Failure("Cannot import into %s: %s/%s records a change that is not finished yet.", m_szDstPath,
                           strRecordFolder.c_str(), plat::kIntentFileName);
        }
        if (dwGuard != ERROR_SUCCESS) {
            return Failure("Cannot back up %s: the backup cannot be recorded in %s: %s.", m_szDstPath,
                           strRecordFolder.c_str(), kw53txt::SystemText(dwGuard).GetString());
        }
        if (!CopyFileA(m_szDstPath, pszBackup, FALSE)) {
            const plat::Status s = Failure("Cannot back up %s to %s: %s.", m_szDstPath, pszBackup,
                                           kw53txt::SystemText(GetLastError()).GetString());
            EndGuard();
            return s;
        }
        if (bOlderBackup) {
            plat::Notify(CString("replaced ") + pszBackup +
                         ", a backup an earlier import left, by the backup of this import");
        }
        return {};
    });
}

void CKW53txtImport::EndGuard() const {
    const std::string strRecordFolder = kw53txt::IntentFolderOf(m_szDstPath);
    if (!strRecordFolder.empty()) plat::EndGuard(strRecordFolder.c_str(), m_szDstPath);
}

int CKW53txtImport::ImportDeleteBkup() {
    return RunBackupStep([&](const char* pszBackup) -> plat::Status {
        if (!DeleteFileA(pszBackup)) {
            return Failure("Cannot remove the backup %s: %s.", pszBackup,
                           kw53txt::SystemText(GetLastError()).GetString());
        }
        // A record that stays names a backup that is gone: the next command
        // only drops it.
        EndGuard();
        return {};
    });
}

// One rename that replaces: there is no moment without the destination, and
// the backup is gone exactly when the destination holds it.
int CKW53txtImport::ImportRecoverBkup() {
    return RunBackupStep([&](const char* pszBackup) -> plat::Status {
        if (!MoveFileExA(pszBackup, m_szDstPath, MOVEFILE_REPLACE_EXISTING)) {
            return Failure("Cannot restore %s from %s: %s; both files were left as they were.", m_szDstPath,
                           pszBackup, kw53txt::SystemText(GetLastError()).GetString());
        }
        EndGuard();
        return {};
    });
}

int CKW53txtImport::ImportExecute() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    kw53frame::Guarded(
        [&] {
            m_strError.Empty();
            m_nDetailResult = IMPORT_FAILED;
            // What an earlier run read is no longer the destination.
            if (m_digests.bWritten) m_digests = TARGET_DIGESTS();
            if (const plat::Status s = Execute(); !s) m_strError = s.GetWhyText();
        },
        [&](kw53frame::EStop stop) {
            m_nDetailResult = IMPORT_FAILED;
            m_strError = stop == kw53frame::EStop::NoMemory
                             ? kw53txt::NoMemoryText()
                             : "The import stopped on an unexpected error; the program file was not written.";
        });
    return m_nDetailResult == IMPORT_DONE ? 1 : 0;
}

plat::Status CKW53txtImport::Execute() {
    // A refused name would only fail after the user answered.
    if (!m_strRefused.IsEmpty()) return plat::Status::Failed(m_strRefused);
    std::optional<int> range;
    if (plat::Status s = SelectRange(&range); !s) return s;
    if (!range) {
        m_nDetailResult = IMPORT_CANCELLED;
        return {};
    }
    if (plat::Status s = ImportFile(*range, m_szSrcPath, m_szDstPath); !s) return s;
    m_nDetailResult = IMPORT_DONE;
    return {};
}

plat::Status CKW53txtImport::SelectRange(std::optional<int>* pRange) {
    pRange->reset();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CRangeDlg dlg(nullptr);
    dlg.m_bAllOnly = IsRangeAllOnly();
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK) *pRange = dlg.m_nReadAll;
    // A dialog that could not open is no answer of the user's.
    if (nResult == -1) return plat::Status::Failed("The range dialog could not be shown.");
    return {};
}

plat::Status CKW53txtImport::ImportFile(int range, const char* src, const char* dst) {
    if (m_bCopyWhole == 1) {
        // A data file is taken whole, but only a sound one: an empty file
        // or one with shifted records would replace the data as it is.
        CKW53txtPgmFileRW source(src);
        if (plat::Status s = ReadForMerge(source); !s) return s;
        plat::Status records = kw53txt::CheckFrameRecord(source);
        if (records) {
            records = kw53txt::CheckRecords(source, source.m_nRecordLength, source.m_nNumberWidth,
                                            source.m_pBuffer + source.m_nDataOffset);
        }
        if (!records) return Refuse(CString(src) + ": " + records.GetWhyText() + ".");
        // What is replaced is digested as it was (when it can be read).
        if (!m_digests.bRead) {
            std::string strBefore;
            if (plat::ReadWholeFile(dst, &strBefore) == ERROR_SUCCESS) NoteRead(strBefore);
        }
        // The platform's copy writes beside the destination and renames.
        if (CopyFileA(src, dst, FALSE)) {
            NoteWritten(std::string_view(source.m_pBuffer, source.m_nFileSize));
            return {};
        }
        CString strWhy;
        strWhy.Format("Cannot copy %s over %s: %s.", src, dst, kw53txt::SystemText(GetLastError()).GetString());
        return plat::Status::Failed(strWhy);
    }
    return range == 1 ? ReadAllRange(src, dst) : ReadBaseRange(src, dst);
}
