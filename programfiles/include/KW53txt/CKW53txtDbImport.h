// CKW53txtDbImport: takes one program file over from another store of the
// store database.
//
// The user picks the source store in the store selection; that store's
// MAINTE copy of the same file number is merged into this store's program
// file through CKW53txtImport (with its range dialog and its backup: a
// failed merge leaves the destination as it was and no backup behind).
//
// Callers may rely on: 1 only when the merge was done and its backup
// removed; 0 on a cancel (store selection or range dialog) or a failure,
// and GetErrorText then says why (empty for a cancel). After a 0 the
// destination is as it was: a backup that cannot be removed after the
// merge is renamed back over it (only when that fails too does the file
// keep the merged data, and GetErrorText says so). Nothing is shown
// before the model of the destination store is known. No exception leaves
// an operation.
#pragma once

#include <cstdint>
#include <utility>

#include "KW53txt/KW53txtExport.h"
#include "KW53txt/PgmFileDigest.h"
#include "platform/cstring.h"
#include "platform/status.h"

class CKW53iniRegOesFILEINF;

class KW53TXT_API CKW53txtDbImport {
public:
    // Destination: the active store's MAINTE file of fileNo.
    CKW53txtDbImport(int fileNo, int isOes);
    // Destination: dstPath in store storeNo. A path longer than 260
    // characters is kept empty and the import refuses, never cut.
    CKW53txtDbImport(int fileNo, int storeNo, const char* dstPath, int isOes);

    int ImportExecute();

    // Our addition: why the last ImportExecute failed; empty after a
    // success or a cancel.
    const CString& GetErrorText() const;
    // Our addition: what the last ImportExecute read of the destination
    // before the merge changed it, and (after a 1) what the merge left
    // there; the object holds them no longer.
    TARGET_DIGESTS TakeTargetDigests() { return std::move(m_digests); }

private:
    std::int32_t m_bOes;
    std::int32_t m_nFileNo;
    std::int32_t m_nStoreNo;
    std::int32_t m_nModelNo;
    char m_szDstPath[261];
    CString m_strError;
    // Why the constructor could not set the destination; empty when it did.
    CString m_strRefused;
    TARGET_DIGESTS m_digests;

    // The steps of ImportExecute, which turns a failure into GetErrorText;
    // *pbMerged true only when the merge was done (a cancel is no failure).
    plat::Status Execute(bool* pbMerged);
    // The source store's program file into a 261-byte buffer; empty for a
    // cancel.
    plat::Status SelectSourceFile(char* srcPath);
    // The model name of the destination's model into a 21-byte buffer.
    plat::Status LookUpModelName(char* pszModelName);
    // Whether the file is a data file of the model.
    plat::Status LookUpDataFile(const char* pszModelName, int* pbDataFile);
    plat::Status AnswerDataFile(const CKW53iniRegOesFILEINF& info, const char* pszModelName, int* pbDataFile);
    // The merge between its backup and the removal or restore of it.
    plat::Status MergeWithBackup(const char* pszModelName, int bDataFile, const char* pszSrcPath, bool* pbMerged);
};
