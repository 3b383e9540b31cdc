/*
 * Imports one program file from a store the user picks into a destination file, with a backup that
 * undoes a failed merge. The constructors settle store, model number and destination path, and
 * keep any reason against the import as a refusal text instead of failing. ImportExecute then runs
 * Execute under a guard: refusal check, model name, source choice, data file question, merge. Each
 * step hands back a status, and the first failure ends the run and becomes the error text. The
 * refusal text outlasts a run, while error text and digests start afresh with each one.
 */
#include "KW53txt/CKW53txtDbImport.h"

#include <cstring>
#include <new>

#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbStore.h"
#include "KW53brc/CSelectStore.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53rdl/CUserNo.h"
#include "KW53txt/CKW53txtImport.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "frame/Guarded.h"
#include "platform/boundedcopy.h"
#include "platform/status.h"

namespace {

// These two sizes are also what SelectSourceFile and LookUpModelName clear through a bare pointer,
// so a buffer passed to them must be declared with the same constant.
constexpr std::size_t kPath = 261;
constexpr std::size_t kModelName = KW53_MODEL_NAME_MAX + 1;

// The word goes into the messages below, as in "Store 7 has no register model."
const char* SideName(int bOes) {
    return bOes ? "order-entry" : "register";
}

// The MAINTE path of fileNo in a store, made by the location object of the
// side; 1 when the file exists. The path is made either way (empty when it
// does not fit).
int MainteFullPath(int bOes, int nStoreNo, int nFileNo, char* pszPath) {
    if (bOes) return CKW53txtOesPgmFile(nStoreNo).CreateMainteFullPath(nFileNo, pszPath);
    return CKW53txtPgmFile(nStoreNo).CreateMainteFullPath(nFileNo, pszPath);
}

// The store's model number of the side into *pnModelNo (0 when the store
// cannot be read).
plat::Status ReadModelNo(int nStoreNo, int bOes, int* pnModelNo) {
    *pnModelNo = 0;
    CKW53edbStore store;
    STORE_EDB record{};
    if (store.GetStoreFromStoreNo(nStoreNo, &record) != 1) {
        CString strWhy = store.GetErrorText();
        if (strWhy.IsEmpty()) strWhy.Format("Store %d cannot be found.", nStoreNo);
        return plat::Status::Failed(strWhy);
    }
    *pnModelNo = bOes ? record.nOesModelNo : record.nRegModelNo;
    // A model number below 1 is still a success here; LookUpModelName refuses it when the import
    // runs.
    return {};
}

}  // namespace

// Takes the user's active store as the target, so the destination is that store's own MAINTE file.
CKW53txtDbImport::CKW53txtDbImport(int fileNo, int isOes)
    : m_bOes(isOes != 0 ? 1 : 0), m_nFileNo(fileNo), m_nStoreNo(0), m_nModelNo(0), m_szDstPath{} {
    kw53frame::Guarded(
        [&] {
            CUserNo user;
            int nStoreNo = 0;
            if (user.GetActiveStoreNo(&nStoreNo) != 1 || nStoreNo < 1) {
                m_strRefused = user.GetErrorText();
                if (m_strRefused.IsEmpty()) m_strRefused = "No store is active.";
                return;
            }
            m_nStoreNo = nStoreNo;
            if (const plat::Status status = ReadModelNo(m_nStoreNo, m_bOes, &m_nModelNo); !status) {
                // No return here: the destination path is still made, and this first reason is
                // kept over a later one about the path.
                m_strRefused = status.GetWhyText();
            }
            // The result is ignored on purpose, because a destination file that does not exist yet
            // is no refusal at this point; only an empty path is.
            MainteFullPath(m_bOes, m_nStoreNo, m_nFileNo, m_szDstPath);
            if (m_szDstPath[0] == '\0' && m_strRefused.IsEmpty()) {
                m_strRefused.Format("The path of program file %d of store %d cannot be made.", m_nFileNo, m_nStoreNo);
            }
        },
        [&](kw53frame::EStop) {
            // A stop may come after the path was made, so it is emptied along with setting the
            // refusal.
            m_szDstPath[0] = '\0';
            m_strRefused = "Not enough memory.";
        });
}

// Takes the destination as given; storeNo serves for the model and its definitions, and is not
// compared with the path.
CKW53txtDbImport::CKW53txtDbImport(int fileNo, int storeNo, const char* dstPath, int isOes)
    : m_bOes(isOes != 0 ? 1 : 0), m_nFileNo(fileNo), m_nStoreNo(storeNo), m_nModelNo(0), m_szDstPath{} {
    kw53frame::Guarded(
        [&] {
            // A null path counts as an empty one and is refused the same way.
            const std::size_t n = dstPath ? std::strlen(dstPath) : 0;
            if (n == 0) {
                m_strRefused = "No destination program file is given.";
            } else if (!plat::CopyRefusing(m_szDstPath, dstPath)) {
                m_strRefused.Format("The destination path is longer than 260 characters: %s", dstPath);
            }
            const plat::Status status = ReadModelNo(m_nStoreNo, m_bOes, &m_nModelNo);
            // A complaint about the path wins over one about the store. The status text is taken
            // even on success, so it has to be empty then: any text left here makes Execute
            // refuse.
            if (m_strRefused.IsEmpty()) m_strRefused = status.GetWhyText();
        },
        [&](kw53frame::EStop) {
            m_szDstPath[0] = '\0';
            m_strRefused = "Not enough memory.";
        });
}

// Belongs to the last ImportExecute; a refusal found by a constructor shows up here only after a
// run.
const CString& CKW53txtDbImport::GetErrorText() const {
    return m_strError;
}

// Gives 1 only when the merge was made and its backup removed. A 0 with an empty error text means
// the user cancelled; a 0 with a text is a failure.
int CKW53txtDbImport::ImportExecute() {
    return kw53frame::Guarded(
        [&]() -> int {
            m_strError.Empty();
            // Cleared first, so that a run ending before the merge does not show the digests of an
            // earlier one.
            m_digests = TARGET_DIGESTS();
            bool bMerged = false;
            if (const plat::Status s = Execute(&bMerged); !s) m_strError = s.GetWhyText();
            return bMerged ? 1 : 0;
        },
        kw53frame::SayStop(m_strError, "Not enough memory.", "Not enough memory."));
}

plat::Status CKW53txtDbImport::Execute(bool* pbMerged) {
    if (!m_strRefused.IsEmpty()) return plat::Status::Failed(m_strRefused);
    char szModelName[kModelName] = {};
    if (plat::Status s = LookUpModelName(szModelName); !s) return s;
    char szSrcPath[kPath] = {};
    if (plat::Status s = SelectSourceFile(szSrcPath); !s) return s;
    // A good status with an empty path is the user's cancel: the run ends without an error and
    // *pbMerged stays false.
    if (szSrcPath[0] == '\0') return {};
    int bDataFile = 0;
    if (plat::Status s = LookUpDataFile(szModelName, &bDataFile); !s) return s;
    return MergeWithBackup(szModelName, bDataFile, szSrcPath, pbMerged);
}

plat::Status CKW53txtDbImport::LookUpModelName(char* pszModelName) {
    std::memset(pszModelName, 0, kModelName);
    CString strWhy;
    if (m_nModelNo < 1) {
        strWhy.Format("Store %d has no %s model.", m_nStoreNo, SideName(m_bOes));
        return plat::Status::Failed(strWhy);
    }
    MODEL_EDB model;
    std::memset(&model, 0, sizeof model);
    CKW53edbModel regModels;
    CKW53edbOesModel oesModels;
    // Both model tables are constructed, but only the one of this side is used, through their
    // common base.
    CKW53edbModelBase& models = m_bOes ? static_cast<CKW53edbModelBase&>(oesModels) : regModels;
    models.InitMemberVariable();
    if (models.GetModelFromModelNo(m_nModelNo, &model) != 1) {
        strWhy = models.GetErrorText();
        if (strWhy.IsEmpty()) strWhy.Format("The %s model %d cannot be found.", SideName(m_bOes), m_nModelNo);
        return plat::Status::Failed(strWhy);
    }
    // The name is the key of every definition the merge reads: it is
    // taken only whole and zero-terminated.
    const std::size_t n = strnlen(model.szModelName, sizeof model.szModelName);
    // The longest name accepted has KW53_MODEL_NAME_MAX characters, which is kModelName less one;
    // the byte left over is the zero set by the memset above.
    if (n == 0 || n >= kModelName) {
        strWhy.Format("The %s model %d has no usable name.", SideName(m_bOes), m_nModelNo);
        return plat::Status::Failed(strWhy);
    }
    std::memcpy(pszModelName, model.szModelName, n);
    return {};
}

// Three outcomes: a path with success, an empty path with success when the user cancelled, and an
// empty path with a failure.
plat::Status CKW53txtDbImport::SelectSourceFile(char* srcPath) {
    std::memset(srcPath, 0, kPath);
    CSelectStore select;
    int nFirst = 0;
    int nChosen = 0;
    CString strWhy;
    if (select.SelectStore(nFirst, nChosen, m_nModelNo, 1, 1, m_bOes, 1) == 1) {
        const int nResult = MainteFullPath(m_bOes, nChosen, m_nFileNo, srcPath);
        // The empty path is tested first, since the message about a missing file would otherwise
        // print empty brackets.
        if (srcPath[0] == '\0') {
            strWhy.Format("The path of program file %d of store %d cannot be made.", m_nFileNo, nChosen);
        } else if (nResult != 1) {
            strWhy.Format("Store %d has no program file %d (%s).", nChosen, m_nFileNo, srcPath);
        }
    } else {
        // Empty when the user cancelled.
        strWhy = select.GetErrorText();
    }
    // Reached after a choice, a cancel and an error alike, once the error text has been read.
    select.CloseSSBar();
    if (strWhy.IsEmpty()) return {};
    // The path of a missing file was still made, so it is dropped before the failure is returned.
    srcPath[0] = '\0';
    return plat::Status::Failed(strWhy);
}

plat::Status CKW53txtDbImport::LookUpDataFile(const char* pszModelName, int* pbDataFile) {
    *pbDataFile = 0;
    // The temporary definitions object lives until AnswerDataFile returns, which is long enough
    // for the reference it takes.
    if (m_bOes) return AnswerDataFile(CKW53iniOesFILEINF(pszModelName, m_nStoreNo, 1), pszModelName, pbDataFile);
    return AnswerDataFile(CKW53iniFILEINF(pszModelName, m_nStoreNo, 0), pszModelName, pbDataFile);
}

plat::Status CKW53txtDbImport::AnswerDataFile(const CKW53iniRegOesFILEINF& info, const char* pszModelName,
                                              int* pbDataFile) {
    // Not knowing whether the file is a data file, the merge cannot know
    // whether to take it whole or record by record.
    if (!info.IsLoaded()) {
        CString strWhy;
        strWhy.Format("The definitions of model %s could not be read: %s", pszModelName, info.GetErrorText());
        return plat::Status::Failed(strWhy);
    }
    *pbDataFile = info.IsDataFile(m_nFileNo) == 1 ? 1 : 0;
    return {};
}

// The backup order of every import: a merge that fails is undone from the
// backup, and no backup outlives the merge.
plat::Status CKW53txtDbImport::MergeWithBackup(const char* pszModelName, int bDataFile, const char* pszSrcPath,
                                               bool* pbMerged) {
    CKW53txtImport import(m_nFileNo, bDataFile, m_nStoreNo, pszModelName, pszSrcPath, m_szDstPath, m_bOes);
    // Without a backup the merge is not started, as it could not be undone.
    if (import.ImportCreateBkup() != 1) return plat::Status::Failed(import.GetErrorText());
    const int nMerged = import.ImportExecute();
    // Taken whatever the merge returned, because the import object that holds them ends with this
    // method.
    m_digests = import.TakeTargetDigests();
    if (nMerged == 1) {
        if (import.ImportDeleteBkup() == 1) {
            *pbMerged = true;
            return {};
        }
        // Undone below: what the merge wrote is not the file's.
        m_digests.after = PGMFILE_DIGEST();
        m_digests.bWritten = false;
        // A backup left beside the file would be taken for its last state:
        // the merge is undone instead, which removes the backup with it.
        const CString strDelete = import.GetErrorText();
        // The text about the deletion is saved before this call, since the same object reports a
        // failed recovery too.
        if (import.ImportRecoverBkup() == 1) {
            return plat::Status::Failed(strDelete + " The import was undone; the program file is as it was.");
        }
        return plat::Status::Failed(strDelete + " The program file holds the imported data. " + import.GetErrorText());
    }
    if (import.GetDetailResult() == CKW53txtImport::IMPORT_CANCELLED) {
        // Nothing was written: the backup equals the file, either way out.
        if (import.ImportDeleteBkup() != 1 && import.ImportRecoverBkup() != 1) {
            return plat::Status::Failed(import.GetErrorText());
        }
        // *pbMerged is left false, so ImportExecute gives 0 without an error text.
        return {};
    }
    // The merge's own reason is read before the recovery is tried; a recovery that fails adds its
    // reason behind it.
    CString strWhy = import.GetErrorText();
    if (import.ImportRecoverBkup() != 1) strWhy += CString(" ") + import.GetErrorText();
    return plat::Status::Failed(strWhy);
}
